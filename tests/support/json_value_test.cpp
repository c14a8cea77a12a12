// The reader the tests use on the game's output: if it accepted what is not JSON, or read a
// field wrongly, every test built on it would prove nothing.
#include "tests/support/json_value.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace trastes::testing {
namespace {

// The same four fields come in two orders and with different spacing, and both texts must answer
// alike. Only keys() may tell them apart, since it follows the order of the text.
TEST(JsonValue, ReadsAnEventByNameWhateverTheOrderOfItsFields) {
  const JsonValue a = JsonValue::parse(R"({"frame":3,"event":"hit","lane":2,"y":712.5})");
  const JsonValue b = JsonValue::parse(R"( { "y" : 712.5, "lane":2 ,"event":"hit","frame":3 } )");
  for (const JsonValue* e : {&a, &b}) {
    EXPECT_EQ((*e)["event"].string(), "hit");
    EXPECT_EQ((*e)["frame"].integer(), 3);
    EXPECT_EQ((*e)["lane"].number(), 2);
    EXPECT_EQ((*e)["y"].number(), 712.5);
    EXPECT_EQ(e->size(), 4u);
    EXPECT_TRUE(e->has("lane"));
    EXPECT_FALSE(e->has("hits"));
  }
  EXPECT_EQ(b.keys(), (std::vector<std::string>{"y", "lane", "event", "frame"}));
}

TEST(JsonValue, ReadsEveryKindOfValue) {
  const JsonValue v = JsonValue::parse(
      R"({"list":[1,-0.25,2e3,1E-2,0],"nested":{"inner":{"s":""}},"t":true,"f":false,)"
      R"("n":null,"empty":[],"none":{}})");
  const JsonValue& list = v["list"];
  ASSERT_EQ(list.size(), 5u);
  EXPECT_EQ(list[0].number(), 1);
  EXPECT_EQ(list[1].number(), -0.25);
  EXPECT_EQ(list[2].number(), 2000);
  // Exact comparison is sound here: "1E-2" and the literal 0.01 both convert to the double nearest
  // to one hundredth.
  EXPECT_EQ(list[3].number(), 0.01);
  EXPECT_EQ(list[4].number(), 0);
  EXPECT_EQ(v["nested"]["inner"]["s"].string(), "");
  EXPECT_TRUE(v["t"].boolean());
  EXPECT_FALSE(v["f"].boolean());
  EXPECT_TRUE(v["n"].is_null());
  EXPECT_EQ(v["empty"].size(), 0u);
  EXPECT_EQ(v["none"].size(), 0u);
  // text() gives the source as written, so 2e3 and 1E-2 keep their spelling.
  EXPECT_EQ(v["list"].text(), "[1,-0.25,2e3,1E-2,0]");
}

TEST(JsonValue, DecodesEscapes) {
  const struct {
    const char* json;
    std::string text;
  } cases[] = {
      {R"("a\"b\\c\/d")", "a\"b\\c/d"},
      {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
      {R"("\ud83c\udfb8")", "\xF0\x9F\x8E\xB8"},  // a surrogate pair: one code point
      {"\"Canci\xC3\xB3n\"", "Canci\xC3\xB3n"},   // UTF-8 passes through
  };
  for (const auto& c : cases) EXPECT_EQ(JsonValue::parse(c.json).string(), c.text) << c.json;
}

TEST(JsonValue, RefusesWhatIsNotExactlyOneJsonValue) {
  // The inputs reach different checks: "{\"a\":1}}" fails on text after the value, "1e999" is good
  // grammar but too large for a double, and "\"tab\there\"" holds a real tab byte, which a JSON
  // string must escape.
  for (const char* bad : {
           "",
           "   ",
           "{",
           "{\"a\":1",
           "{\"a\":1}}",
           "{\"a\":1} x",
           "{\"a\":1}{\"b\":2}",
           "{\"a\" 1}",
           "{a:1}",
           "{\"a\":1,}",
           "[1,]",
           "[1 2]",
           "{\"a\":1,\"a\":2}",
           "01",
           "-",
           "1.",
           ".5",
           "1e",
           "+1",
           "1e999",
           "NaN",
           "tru",
           "nul",
           "'a'",
           "\"open",
           "\"tab\there\"",
           "\"\\x\"",
           "\"\\u12\"",
           "\"\\ud83c\"",
           "\"\\udfb8\"",
       }) {
    EXPECT_THROW(JsonValue::parse(bad), std::runtime_error) << "accepted: " << bad;
  }
}

TEST(JsonValue, AskingForWhatIsNotThereThrows) {
  const JsonValue v = JsonValue::parse(R"({"n":1.5,"s":"x","a":[true]})");
  EXPECT_THROW(v["missing"], std::runtime_error);
  EXPECT_THROW(v["n"].string(), std::runtime_error);
  EXPECT_THROW(v["n"].integer(), std::runtime_error) << "1.5 is no whole number";
  EXPECT_THROW(v["s"].number(), std::runtime_error);
  // The first lookup succeeds and gives a string; it is the second, by name on that string, that
  // must throw.
  EXPECT_THROW(v["s"]["x"], std::runtime_error);
  EXPECT_THROW(v["s"].has("x"), std::runtime_error);
  EXPECT_THROW(v["s"].size(), std::runtime_error);
  EXPECT_THROW(v["a"][1], std::runtime_error);
  EXPECT_THROW(v["a"][0].number(), std::runtime_error);
  // The literal 0 selects the index overload, because converting it to std::size_t ranks above
  // building a string_view.
  EXPECT_THROW(v[0], std::runtime_error) << "an object is not an array";
  EXPECT_THROW(v["a"]["0"], std::runtime_error) << "an array is not an object";
  EXPECT_FALSE(v["n"].is_null());
}

TEST(JsonValue, NestingHasALimit) {
  const std::string deep = std::string(1000, '[') + std::string(1000, ']');
  // Refused at the 66th bracket, so the reader never recurses through all 1000 levels.
  EXPECT_THROW(JsonValue::parse(deep), std::runtime_error);
  const std::string shallow = std::string(20, '[') + std::string(20, ']');
  // The size is 1 because the outermost array holds just the next one.
  EXPECT_EQ(JsonValue::parse(shallow).size(), 1u);
}

}  // namespace
}  // namespace trastes::testing
