/*
 * Builds the input the archive tests share. Fixture bytes go into JarEntries, and MakeJar writes
 * those entries as an archive in the test's own folder. JarClassEntries repeats the class names of
 * JarEntries in the same order, so the two lists have to be changed together.
 */
#pragma once

#include "Fixtures.h"
#include "ScratchFolder.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// A committed class file from tests/fixtures.
inline std::vector<std::uint8_t> Fixture(const std::string& name)
{
    return ReadFixture(name);
}

// Classes in packages among other entries and folders, not in name order.
inline std::vector<CZipMaker::Entry> JarEntries()
{
    return {
        {"META-INF/MANIFEST.MF", {'M', 'a', 'n', 'i', 'f', 'e', 's', 't', '\n'}},
        {"org/", {}},
        {"org/example/", {}},
        {"org/example/Simple.class", Fixture("Simple.class")},
        {"org/example/shapes/Shape.class", Fixture("Shape.class"), false},
        {"org/example/notes.txt", {'n', 'o', 't', 'e'}},
        {"a/Outer$Inner.class", Fixture("Outer$Inner.class")},
        {"module-info.class", Fixture("module-info.class")},
    };
}

inline std::vector<std::string> JarClassEntries()
{
    return {"org/example/Simple.class", "org/example/shapes/Shape.class", "a/Outer$Inner.class",
            "module-info.class"};
}

// A fresh folder per test, removed afterwards.
class CTempDirTest : public ::testing::Test
{
protected:
    std::filesystem::path MakeJar(const std::string& fileName)
    {
        const auto path = m_dir / fileName;
        CZipMaker::Write(path, JarEntries());
        return path;
    }

    // Must stay declared before m_dir, which is initialized from it; members are set up in
    // declaration order. googletest makes a new fixture object for each test.
    CScratchFolder m_scratch{"archive"};
    const std::filesystem::path m_dir = m_scratch.Path();
};
