#pragma once

#include "AccessFlags.h"

#include <cstdint>
#include <span>
#include <string>

// The Java words of the access flags, each table in the order its text writes
// them (which is not the order of the bits). Every word ends in a blank.

// Any flags, as the member list writes them (the first words of AccessFlagsText).
inline constexpr SFlagWord kModifierWords[] = {
    {accPublic, "public "},     {accPrivate, "private "},     {accProtected, "protected "},
    {accStatic, "static "},     {accFinal, "final "},         {accSynchronized, "synchronized "},
    {accNative, "native "},     {accAbstract, "abstract "},   {accVolatile, "volatile "},
    {accTransient, "transient "}, {accInterface, "interface "},
};

// javap's words for each kind of declaration.
inline constexpr SFlagWord kClassModifierWords[] = {{accPublic, "public "}, {accFinal, "final "},
                                                    {accAbstract, "abstract "}};
inline constexpr SFlagWord kFieldModifierWords[] = {
    {accPublic, "public "}, {accPrivate, "private "}, {accProtected, "protected "}, {accStatic, "static "},
    {accFinal, "final "},   {accVolatile, "volatile "}, {accTransient, "transient "},
};
inline constexpr SFlagWord kMethodModifierWords[] = {
    {accPublic, "public "}, {accPrivate, "private "},         {accProtected, "protected "},
    {accStatic, "static "}, {accFinal, "final "},             {accSynchronized, "synchronized "},
    {accNative, "native "}, {accAbstract, "abstract "},       {accStrict, "strictfp "},
};

// An inner class's flags as Java source writes them, before its kind.
inline constexpr SFlagWord kInnerClassWords[] = {
    {accPublic, "public "}, {accPrivate, "private "},   {accProtected, "protected "}, {accStatic, "static "},
    {accFinal, "final "},   {accAbstract, "abstract "}, {accSynthetic, "synthetic "},
};

// An inner class's flags as javap -v writes them in an InnerClasses table.
inline constexpr SFlagWord kJavapInnerClassWords[] = {
    {accPublic, "public "}, {accPrivate, "private "},   {accProtected, "protected "},
    {accStatic, "static "}, {accAbstract, "abstract "}, {accFinal, "final "},
};

// Appends the word of every bit of flags that words names, in its order.
inline void AppendFlagWords(std::string& out, std::uint32_t flags, std::span<const SFlagWord> words)
{
    for (const SFlagWord& word : words)
        if (flags & word.bit)
            out += word.word;
}
