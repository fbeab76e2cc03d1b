#include "JsonArray.h"
#include "JsonObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// One writer for every object: keys with their commas, values of every kind, nested
// objects and arrays, compact as JSON Lines are.
TEST(JsonObjectTest, WritesKeysValuesAndNesting)
{
    std::string out;
    {
        CJsonObject object(out);
        object.Number("schema", 1);
        object.Text("name", "p/A\n");
        object.Path("path", "a\xff.class");
        object.Bool("yes", true);
        object.Bool("no", false);
        object.Null("none");
        const std::vector<std::string> names = {"java/lang/Object", "x"};
        const std::function<bool()> goOn = [] { return true; };
        CJsonSpill spill(goOn);
        object.Texts("dotted", names, spill, true);
        object.Texts("empty", std::vector<std::string>{}, spill);
        CJsonObject inner(object.Key("inner"));
        inner.Number("n", 18446744073709551615ull);
    }
    EXPECT_EQ(out, R"({"schema":1,"name":"p/A\n","path":"a\\xff.class","yes":true,"no":false,"none":null,)"
                   R"("dotted":["java.lang.Object","x"],"empty":[],"inner":{"n":18446744073709551615}})");
}

// An array written an element at a time, and one that stops where spill() says.
TEST(JsonObjectTest, ArraysStreamAndStop)
{
    std::string out;
    {
        CJsonArray array(out);
        for (int i = 0; i < 3; ++i)
            CJsonObject::AppendNumber(array.Next(), static_cast<std::uint64_t>(i));
    }
    EXPECT_EQ(out, "[0,1,2]");

    out.clear();
    int budget = 2;
    const std::function<bool()> twice = [&] { return budget-- > 0; };
    CJsonSpill spill(twice);
    CJsonObject::Array(out, std::vector<int>{1, 2, 3}, spill,
                       [&](int value) { CJsonObject::AppendNumber(out, static_cast<std::uint64_t>(value)); });
    EXPECT_EQ(out, "[1,2]");
    EXPECT_FALSE(spill.Ok());
}

} // namespace
