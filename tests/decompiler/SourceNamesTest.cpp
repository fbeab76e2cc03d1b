// Names as source writes them: locals named from their types when the class file names none,
// a local class by its simple name.
#include "ClassAttributes.h"
#include "SourceNames.h"

#include <gtest/gtest.h>

TEST(SourceNamesTest, LocalsAreNamedFromTheirTypes)
{
    const struct {
        const char* descriptor;
        const char* name;
    } kCases[] = {
        {"I", "i"},
        {"Z", "flag"},
        {"J", "l"},
        {"Ljava/lang/String;", "string"},
        {"Ljava/util/List;", "list"},
        {"Ljava/util/Map$Entry;", "entry"},
        {"Lp/Outer$1Item;", "item"},
        {"Lp/Outer$1;", "object"},
        {"Ljava/lang/Class;", "object"},  // "class" is a keyword
        {"[I", "ints"},
        {"[Ljava/lang/String;", "strings"},
        {"[[D", "doubless"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(CSourceNames::LocalName(c.descriptor), c.name) << c.descriptor;
}

TEST(SourceNamesTest, ALocalClassGoesByItsSimpleName)
{
    SClassAttributes attributes;
    attributes.innerClasses.push_back({"p/Outer$1Item", "", "Item", 0});
    attributes.innerClasses.push_back({"p/Outer$1Item$Part", "p/Outer$1Item", "Part", 0});
    attributes.innerClasses.push_back({"p/Outer$1", "", "", 0});
    CSourceNames names;
    names.Learn(attributes);
    EXPECT_TRUE(names.IsLocal("p/Outer$1Item"));
    EXPECT_FALSE(names.IsLocal("p/Outer$1"));
    EXPECT_TRUE(names.IsUnnameable("p/Outer$1"));
    EXPECT_EQ(names.ClassName("p/Outer$1Item"), "Item");
    EXPECT_EQ(names.ClassName("p/Outer$1Item$Part"), "Item.Part");
    EXPECT_EQ(names.TypeName("[Lp/Outer$1Item;"), "Item[]");
}
