#pragma once

#include <cstdint>
#include <string_view>

// The access_flags bits of the class file format. A bit means one thing on a
// class, another on a field or method, and another on a module's directive, so
// several names share a value.
enum AccessFlag : std::uint16_t {
    accPublic = 0x0001,
    accPrivate = 0x0002,
    accProtected = 0x0004,
    accStatic = 0x0008,
    accFinal = 0x0010,
    accSuper = 0x0020,         // a class
    accSynchronized = 0x0020,  // a method
    accOpen = 0x0020,          // a module
    accTransitive = 0x0020,    // a module's requires
    accVolatile = 0x0040,      // a field
    accBridge = 0x0040,        // a method
    accStaticPhase = 0x0040,   // a module's requires
    accTransient = 0x0080,     // a field
    accVarargs = 0x0080,       // a method
    accNative = 0x0100,
    accInterface = 0x0200,
    accAbstract = 0x0400,
    accStrict = 0x0800,
    accSynthetic = 0x1000,
    accAnnotation = 0x2000,
    accEnum = 0x4000,
    accModule = 0x8000,        // a class
    accMandated = 0x8000,      // a module's directive, a parameter
};

// One bit and a word for it.
struct SFlagWord {
    std::uint16_t bit;
    std::string_view word;
};

// The format's names of the bits each kind of flags may hold, in the order of their values.
inline constexpr SFlagWord kClassFlagNames[] = {
    {accPublic, "ACC_PUBLIC"},       {accFinal, "ACC_FINAL"},         {accSuper, "ACC_SUPER"},
    {accInterface, "ACC_INTERFACE"}, {accAbstract, "ACC_ABSTRACT"},   {accSynthetic, "ACC_SYNTHETIC"},
    {accAnnotation, "ACC_ANNOTATION"}, {accEnum, "ACC_ENUM"},         {accModule, "ACC_MODULE"},
};
inline constexpr SFlagWord kFieldFlagNames[] = {
    {accPublic, "ACC_PUBLIC"}, {accPrivate, "ACC_PRIVATE"},     {accProtected, "ACC_PROTECTED"},
    {accStatic, "ACC_STATIC"}, {accFinal, "ACC_FINAL"},         {accVolatile, "ACC_VOLATILE"},
    {accTransient, "ACC_TRANSIENT"}, {accSynthetic, "ACC_SYNTHETIC"}, {accEnum, "ACC_ENUM"},
};
inline constexpr SFlagWord kMethodFlagNames[] = {
    {accPublic, "ACC_PUBLIC"},     {accPrivate, "ACC_PRIVATE"},   {accProtected, "ACC_PROTECTED"},
    {accStatic, "ACC_STATIC"},     {accFinal, "ACC_FINAL"},       {accSynchronized, "ACC_SYNCHRONIZED"},
    {accBridge, "ACC_BRIDGE"},     {accVarargs, "ACC_VARARGS"},   {accNative, "ACC_NATIVE"},
    {accAbstract, "ACC_ABSTRACT"}, {accStrict, "ACC_STRICT"},     {accSynthetic, "ACC_SYNTHETIC"},
};

// A module's flags and its directives' flags, in the order javap writes their names.
inline constexpr SFlagWord kModuleFlagNames[] = {
    {accOpen, "ACC_OPEN"}, {accMandated, "ACC_MANDATED"}, {accSynthetic, "ACC_SYNTHETIC"},
};
inline constexpr SFlagWord kRequiresFlagNames[] = {
    {accTransitive, "ACC_TRANSITIVE"}, {accStaticPhase, "ACC_STATIC_PHASE"},
    {accSynthetic, "ACC_SYNTHETIC"},   {accMandated, "ACC_MANDATED"},
};
inline constexpr SFlagWord kPackageDirectiveFlagNames[] = {
    {accMandated, "ACC_MANDATED"}, {accSynthetic, "ACC_SYNTHETIC"},
};
