/*
 * Runs the expression code on items held in memory, with no server or client involved. Expression
 * text is first parsed together with its name and value placeholders, and the parsed form is then
 * evaluated against an item, applied to it or used to project it. Malformed or oversized input is
 * expected to fail with ValidationError in the parse or check step, before an item is touched.
 */
#include "platform/cloud/local/Expressions.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform::Cloud::Local;

// The digits stay text under the type tag "N", so a value such as 100000000000000000000, too big
// for a 64-bit integer, reaches the comparison unrounded.
Value N(const char* n) { return Value{{"N", n}}; }

TEST(Expressions, ConditionsCompareTypedValues) {
  const Item item = {{"name", TextValue("Ann")},
                     {"score", N("12.5")},
                     {"big", N("100000000000000000000")},
                     {"map", Value{{"M", {{"a b", N("3")}, {"list", Value{{"L", {TextValue("x")}}}}}}}},
                     {"off", Value{{"BOOL", false}}}};
  const Names names = {{"#ab", "a b"}, {"#n", "name"}};
  const Values values = {{":ann", TextValue("Ann")}, {":an", TextValue("An")},
                         {":ten", N("10")},          {":twelve", N("12.50")},
                         {":three", N("3")},         {":false", Value{{"BOOL", false}}},
                         {":x", TextValue("x")},     {":huge", N("99999999999999900000")}};
  struct Case {
    const char* condition;
    bool expected;
  };
  // BETWEEN includes its ends: 12.5 lies between 10 and 12.50. As plain text big would sort below
  // :huge, since '1' comes before '9', so that row needs a numeric comparison. size(map) is 2, not
  // 3.
  const Case cases[] = {
      {"#n = :ann", true},
      {"#n <> :ann", false},
      {"#n > :an", true},
      {"score > :ten", true},
      {"score = :twelve", true},  // numbers are equal by value
      {"score >= :twelve AND score <= :twelve", true},
      {"score BETWEEN :ten AND :twelve", true},
      {"big > :huge", true},
      {"map.#ab = :three", true},
      {"map.list[0] = :x", true},
      {"map.list[1] = :x", false},
      {"off = :false", true},
      {"score < :ann", false},  // no order between a number and a text
      {"attribute_exists(map.#ab) AND attribute_not_exists(missing)", true},
      {"NOT attribute_exists(score)", false},
      {"missing = :ten OR (begins_with(#n, :an) AND contains(map.list, :x))", true},
      {"#n IN (:an, :x, :ann)", true},
      {"size(map) = :three", false},
      {"attribute_type(off, :an)", false},
      {"not (score > :ten) or #n = :ann", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Evaluate(ParseCondition(c.condition, names, values), item), c.expected) << c.condition;
  }
}

TEST(Expressions, UpdatesReadTheItemAsItWasAndBuildMissingMaps) {
  Item item = {{"count", N("1")}, {"list", Value{{"L", {N("1")}}}}};
  const Values values = {{":one", N("1")}, {":more", Value{{"L", {N("2")}}}}, {":half", N("0.5")}};
  // Right-hand sides see the old count of 1, so a becomes 2 and count 0.5. ADD on the absent path
  // creates deep and inner, then starts value at 1.
  Apply(ParseUpdate("SET a = count + :one, count = count - :half, list = list_append(list, :more) "
                    "ADD deep.inner.value :one",
                    {}, values),
        item);
  EXPECT_EQ(item.at("a"), N("2"));
  EXPECT_EQ(item.at("count"), N("0.5"));
  EXPECT_EQ(item.at("list"), (Value{{"L", {N("1"), N("2")}}}));
  EXPECT_EQ(item.at("deep"), (Value{{"M", {{"inner", Value{{"M", {{"value", N("1")}}}}}}}}));
  // Removing the last entry leaves deep as an empty map, and removing list[0] moves the 2 down to
  // the front.
  Apply(ParseUpdate("REMOVE deep.inner, list[0]", {}, {}), item);
  EXPECT_EQ(item.at("deep"), (Value{{"M", Value::object()}}));
  EXPECT_EQ(item.at("list"), (Value{{"L", {N("2")}}}));
}

TEST(Expressions, ProjectionsNameTopLevelAndNestedPaths) {
  const Item item = {{"a", N("1")}, {"b", Value{{"M", {{"c", N("2")}, {"d", N("3")}}}}}};
  EXPECT_EQ(Project(item, ParseProjection("#x, b.c, missing", {{"#x", "a"}})),
            (Item{{"a", N("1")}, {"b", Value{{"M", {{"c", N("2")}}}}}}));
  EXPECT_THROW(ParseProjection("a,", {}), ValidationError);
  EXPECT_THROW(ParseProjection("#undefined", {}), ValidationError);
}

TEST(Expressions, HostileShapesAreRefusedNotRecursedInto) {
  const Values values = {{":v", N("1")}};
  // A hundred levels each of parentheses, NOT and nested calls must end in an error, not in
  // equally deep recursion.
  std::string deepParentheses(100, '(');
  deepParentheses += "a = :v" + std::string(100, ')');
  std::string manyNots;
  for (int i = 0; i < 100; ++i) manyNots += "NOT ";
  manyNots += "a = :v";
  std::string nestedDefaults = "SET a = ";
  for (int i = 0; i < 100; ++i) nestedDefaults += "if_not_exists(a, ";
  nestedDefaults += ":v" + std::string(100, ')');
  std::string deepPath = "a";
  for (int i = 0; i < 40; ++i) deepPath += ".b";
  EXPECT_THROW(ParseCondition(deepParentheses, {}, values), ValidationError);
  EXPECT_THROW(ParseCondition(manyNots, {}, values), ValidationError);
  EXPECT_THROW(ParseUpdate(nestedDefaults, {}, values), ValidationError);
  EXPECT_THROW(ParseProjection(deepPath, {}), ValidationError);
  // The condition itself is valid; the 5000 trailing spaces alone make it too long.
  EXPECT_THROW(ParseCondition("a = :v" + std::string(5000, ' '), {}, values), ValidationError);

  Value deep = N("1");
  for (int i = 0; i < 40; ++i) deep = Value{{"L", {deep}}};
  EXPECT_THROW(CheckValue(deep), ValidationError);
}

}  // namespace
