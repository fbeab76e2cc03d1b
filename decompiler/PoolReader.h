#pragma once

#include "ConstantPool.h"

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CAttributeIndex;

// A field or method reference: the class that holds it and its name and type, as stored.
struct SMemberRef {
    std::string_view owner;       // slashed: java/lang/String, or an array descriptor
    std::string_view name;
    std::string_view descriptor;
    bool isInterface = false;     // an InterfaceMethodref
};

// A constant that ldc loads.
struct SLoadable {
    enum Kind : std::uint8_t { kindInteger, kindFloat, kindLong, kindDouble, kindString, kindClass, kindOther };
    Kind kind = kindOther;
    std::uint64_t bits = 0;  // the integer, or the IEEE bits
    std::string_view text;   // kindString: the text; kindClass: the name as stored
};

// One bootstrap method: its MethodHandle and its static arguments (pool indexes).
struct SBootstrap {
    std::uint16_t handle = 0;
    std::vector<std::uint16_t> arguments;
};

// A MethodHandle entry: its kind (1 getField ... 9 invokeInterface) and the member it names.
struct SMethodHandle {
    std::uint8_t kind = 0;
    SMemberRef member;
};

// The pool entries code refers to, as the decompiler takes them: each built from
// the pool's own typed reads, which check the entry's tag and bounds; false means
// the entry is missing or of another kind. The class's bootstrap methods beside them.
class CPoolReader
{
public:
    // image is the class file's bytes, for the BootstrapMethods attribute index locates.
    CPoolReader(std::span<const std::uint8_t> image, const CAttributeIndex& index);

    bool ClassName(long index, std::string_view& name) const;
    bool Member(long index, SMemberRef& out) const;
    bool Loadable(long index, SLoadable& out) const;
    bool Utf8(long index, std::string_view& text) const;
    // An InvokeDynamic entry: which bootstrap method, and the call's name and descriptor.
    bool InvokeDynamic(long index, std::uint16_t& bootstrap, std::string_view& name,
                       std::string_view& descriptor) const;
    bool MethodHandle(long index, SMethodHandle& out) const;
    // A Dynamic entry (a constant a bootstrap method makes): which bootstrap method, and its name and type.
    bool Dynamic(long index, std::uint16_t& bootstrap, std::string_view& name, std::string_view& descriptor) const;
    bool MethodType(long index, std::string_view& descriptor) const;
    // Bootstrap method i of the class's BootstrapMethods attribute; null when absent.
    const SBootstrap* Bootstrap(std::size_t i) const { return i < m_bootstraps.size() ? &m_bootstraps[i] : nullptr; }
    // A text made while decompiling, kept as long as the reader so that views of it stay valid.
    std::string_view Keep(std::string text) const { return m_kept.emplace_front(std::move(text)); }

private:
    bool NameAndType(long index, std::string_view& name, std::string_view& descriptor) const;

    const CConstantPool& m_pool;
    std::vector<SBootstrap> m_bootstraps;
    mutable std::forward_list<std::string> m_kept;
};
