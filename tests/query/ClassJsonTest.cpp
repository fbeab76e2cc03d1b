/*
 * Checks, path by path, which release number CClassJson::Release reads from the path of a class,
 * with 0 for none.
 */
#include "ClassJson.h"

#include <gtest/gtest.h>

namespace {

// release is N only for an entry under META-INF/versions/N/ of an archive.
TEST(ClassJson, ReleaseOfAnEntryPath)
{
    // In the last row 17 stands before the final "!/", so it gives A.class no release.
    const struct {
        const char* path;
        unsigned release;
    } kRows[] = {
        {"app.jar!/META-INF/versions/11/org/A.class", 11},
        {"app.jar!/META-INF/versions/9/A.class", 9},
        {"app.jar!/org/A.class", 0},
        {"app.jar!/META-INF/versions/A.class", 0},
        {"app.jar!/META-INF/versions/11x/A.class", 0},
        {"META-INF/versions/11/A.class", 0},
        {"outer.jar!/META-INF/versions/17/inner!/A.class", 0},
    };
    for (const auto& row : kRows)
        EXPECT_EQ(CClassJson::Release(row.path), row.release) << row.path;
}

} // namespace
