// The JSON text the page parses for its layout: commas, nesting and escapes.
#include "json_writer.h"

#include <gtest/gtest.h>

namespace rvfit {
namespace {

TEST(JsonWriter, NestsObjectsAndArraysWithCommasOnlyBetweenValues)
{
    TJsonWriter json;
    json.BeginObject()
        .Member("width", 1024)
        .Key("empty").BeginArray().EndArray()
        .Key("rows").BeginArray();
    json.BeginObject().Member("name", "Button1").Member("visible", true).EndObject();
    json.BeginObject().EndObject().Number(-3);
    json.EndArray().Member("colour", std::uint32_t{0xff808080u}).EndObject();
    EXPECT_EQ(json.Text(),
              R"({"width":1024,"empty":[],"rows":[{"name":"Button1","visible":true},{},-3],"colour":4286611584})");
}

TEST(JsonWriter, EscapesQuotesBackslashesAndControlCharactersAndKeepsUtf8)
{
    const struct {
        const char* Text;
        const char* Json;
    } cases[] = {
        {"Oberfäche", "\"Oberfäche\""},
        {"M☉ χ²", "\"M☉ χ²\""},
        {"\"!!\"", R"("\"!!\"")"},
        {"a\\b", R"("a\\b")"},
        {"Zeile\nzwei\t.", R"("Zeile\u000azwei\u0009.")"},
        {"", R"("")"},
    };
    for (const auto& c : cases) {
        TJsonWriter json;
        json.String(c.Text);
        EXPECT_EQ(json.Text(), c.Json) << c.Text;
    }
}

} // namespace
} // namespace rvfit
