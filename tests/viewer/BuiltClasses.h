#pragma once

#include "ClassBuilder.h"
#include "ZipWriter.h"

#include <QByteArray>
#include <QString>
#include <string_view>
#include <vector>

// Classes built for the window's tests of following and finding, and a jar of them.

inline QByteArray Bytes(const std::vector<std::uint8_t>& image)
{
    return QByteArray(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
}

// A class of the given names; empty superName: none.
inline QByteArray BuiltClass(std::string_view thisName, std::string_view superName,
                             std::vector<std::string_view> interfaces = {}, std::uint16_t access = 0x0021)
{
    CClassBuilder builder;
    builder.This(builder.Class(thisName)).Access(access);
    builder.Super(superName.empty() ? 0 : builder.Class(superName));
    for (const std::string_view name : interfaces)
        builder.Interface(builder.Class(name));
    return Bytes(builder.Build());
}

inline const QString kDerived = QStringLiteral("org/example/Derived.class");
inline const QString kBase = QStringLiteral("org/example/Base.class");
inline const QString kApi = QStringLiteral("org/example/Api.class");

// Derived extends Base implements Api and a Missing interface the jar does not hold; Base extends Object.
inline void WriteFollowJar(const QString& path)
{
    WriteZip(path, {{kDerived, BuiltClass("org/example/Derived", "org/example/Base",
                                          {"org/example/Api", "org/example/Missing"})},
                    {kBase, BuiltClass("org/example/Base", "java/lang/Object", {"java/lang/Runnable"})},
                    {kApi, BuiltClass("org/example/Api", "java/lang/Object", {}, 0x0601)}});
}
