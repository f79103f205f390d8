/*
 * Reads JSON text and C++ values into MultiTypeValue and checks what they convert to, print as,
 * compare equal to and hash to. Parse is the way in for JSON and the builders for containers made
 * in code, while AssertionOf turns a refused access into its text so that it can be compared.
 * Equality and hash are tested together, since values that compare equal have to hash alike to
 * work as keys. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "foundation/ReleaseAssert.h"
#include "online/MultiTypeBuilders.h"
#include "online/MultiTypeDictionary.h"
#include "online/MultiTypeList.h"
#include "online/MultiTypeValue.h"

namespace {

// Catches only the assertion type, so another exception passes through and fails the test. The
// fallback text matches none of the expected ones, so an access that wrongly succeeds fails too.
template <class Action>
std::string AssertionOf(Action&& action) {
  try {
    action();
  } catch (const ReleaseAssert::AssertionException& error) {
    return error.what();
  }
  return "(no assertion)";
}

MultiTypeValue Parse(const char* text) { return MultiTypeValue::FromJson(nlohmann::ordered_json::parse(text)); }

}  // namespace

TEST(MultiTypeValue, JsonNumbersReadAsWideTypesAndConvertByTheTable) {
  const MultiTypeValue reply =
      Parse(R"({"a": 5, "r": 2.9, "n": -2.9, "t": true, "z": null, "big": 4294967297, "neg": -7})");
  const MultiTypeDictionary& members = reply.AsDictionary();
  EXPECT_EQ(members.GetInt("a"), 5);
  EXPECT_EQ(members.GetFloat("a"), 5.0f);
  // Fractions are cut toward zero: 2.9 gives 2 and -2.9 gives -2, where rounding down would give
  // -3.
  EXPECT_EQ(members.GetInt("r"), 2);
  EXPECT_EQ(members.GetLong("n"), -2);
  EXPECT_EQ(members.GetInt("n"), -2);
  EXPECT_TRUE(members.GetBool("t"));
  EXPECT_EQ(members.GetInt("t"), 1);
  EXPECT_TRUE(members.Item("z").IsNull());
  // 4294967297 is 2^32 + 1, so the narrowing leaves 1 and raises no assertion.
  EXPECT_EQ(members.GetInt("big"), 1);  // the low 32 bits
  EXPECT_EQ(members.GetLong("big"), 4294967297);
  EXPECT_EQ(members.GetInt("neg"), -7);
  EXPECT_EQ(members.GetLong("neg"), -7);
  EXPECT_EQ(MultiTypeValue(std::int32_t{-7}).AsLong(), -7);
  // Held as a 64-bit int: equal to the same 64-bit value, and its plain form is an integer.
  EXPECT_TRUE(members.Item("a").Serialise().is_number_integer());
  EXPECT_EQ(members.Item("a"), MultiTypeValue(std::int64_t{5}));
}

TEST(MultiTypeValue, WrongKindsAndMissingMembersFailWithTheirTexts) {
  const MultiTypeValue text("x");
  const MultiTypeList list(std::vector<MultiTypeValue>{1, 2});
  const MultiTypeDictionary empty;
  EXPECT_EQ(AssertionOf([&] { (void)text.AsInt(); }), "Value is not a number.");
  EXPECT_EQ(AssertionOf([&] { (void)MultiTypeValue(3).AsString(); }), "Value is not a string.");
  EXPECT_EQ(AssertionOf([&] { (void)text.AsList(); }), "Value is not a list.");
  EXPECT_EQ(AssertionOf([&] { (void)text.AsDictionary(); }), "Value is not a dictionary.");
  EXPECT_EQ(AssertionOf([&] { (void)text.AsDateTime(); }), "Value is not a System.DateTime");
  EXPECT_EQ(AssertionOf([&] { (void)empty.Item("x"); }), "Dictionary does not contain key 'x'.");
  // Two items make 0 and 1 the valid indexes, so -1 and 2 are the nearest misses on either side.
  EXPECT_EQ(AssertionOf([&] { (void)list.Item(-1); }), "Index out of bounds!");
  EXPECT_EQ(AssertionOf([&] { (void)list.Item(2); }), "Index out of bounds!");
  EXPECT_EQ(list.GetInt(1), 2);
  MultiTypeDictionaryBuilder builder;
  builder.Add("x", 1);
  EXPECT_EQ(AssertionOf([&] { builder.Add("x", 2); }), "Dictionary already contains the key 'x'");
  // The refused second Add has changed nothing: the builder is still usable and holds the first
  // value.
  EXPECT_EQ(builder.Build().GetInt("x"), 1);
}

TEST(MultiTypeValue, ToJsonWrapsThePlainForm) {
  const MultiTypeDictionary rank = MultiTypeDictionaryBuilder()
                                       .Add("level", 3)
                                       .Add("name", "Gold")
                                       .Add("tiers", MultiTypeListBuilder().Add(1.5).Add(false).Build())
                                       .Build();
  // The name becomes the one member of an outer object. Inside it the members keep the order in
  // which they were added.
  const auto json = MultiTypeValue(rank).ToJson("rank");
  EXPECT_EQ(json.dump(), R"({"rank":{"level":3,"name":"Gold","tiers":[1.5,false]}})");
}

TEST(MultiTypeValue, NumbersCompareAndHashByValue) {
  struct Case {
    MultiTypeValue a, b;
    bool equal;
  };
  // Numbers compare by value whatever their kind, with true as 1 and false as 0, but a number
  // never equals a text. 9007199254740993 is 2^53 + 1, which a double cannot hold: turning it into
  // one would round it to the other side's value and make the pair wrongly equal.
  const Case cases[] = {
      {std::int32_t{1}, std::int64_t{1}, true},
      {std::int32_t{1}, 1.0, true},
      {std::int64_t{1}, 1.0f, true},
      {true, std::int32_t{1}, true},
      {false, 0.0, true},
      {std::int32_t{1}, 1.5, false},
      {1.5f, 1.5, true},
      {true, 2, false},
      {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), false},
      {std::int64_t{9007199254740993}, 9007199254740992.0, false},
      {1, "1", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a.Serialise().dump() << " vs " << c.b.Serialise().dump();
    // The two sides may hold different kinds, so the comparison is tried both ways round.
    EXPECT_EQ(c.b == c.a, c.equal);
    // Unequal values may share a hash, so hashes are compared only for the equal pairs.
    if (c.equal) {
      EXPECT_EQ(c.a.GetHashCode(), c.b.GetHashCode()) << c.a.Serialise().dump();
    }
  }
}

TEST(MultiTypeValue, ContainersCompareAndHashByContent) {
  const MultiTypeDictionary ab = MultiTypeDictionaryBuilder().Add("a", 1).Add("b", "x").Build();
  // Differs from ab in two ways that must not count: the order of adding, and a double 1.0 in
  // place of the int 1.
  const MultiTypeDictionary ba = MultiTypeDictionaryBuilder().Add("b", "x").Add("a", 1.0).Build();
  const MultiTypeDictionary other = MultiTypeDictionaryBuilder().Add("a", 1).Add("b", "y").Build();
  EXPECT_EQ(ab, ba);
  EXPECT_EQ(ab.GetHashCode(), ba.GetHashCode());
  EXPECT_NE(ab, other);
  const MultiTypeList ordered = MultiTypeListBuilder().Add(1).Add(2).Build();
  const MultiTypeList reversed = MultiTypeListBuilder().Add(2).Add(1).Build();
  EXPECT_NE(ordered, reversed);
  // Contains goes by the same value equality: a 64-bit 2 finds the int 2, and 2.5 is not cut down
  // to match it.
  EXPECT_TRUE(ordered.Contains(std::int64_t{2}));
  EXPECT_FALSE(ordered.Contains(2.5));
  EXPECT_EQ(MultiTypeValue(ordered), Parse("[1, 2]"));
  EXPECT_EQ(MultiTypeValue(ordered).GetHashCode(), Parse("[1, 2.0]").GetHashCode());
}

// An ISO 8601 date-time text is read as a DateTime that still reads and
// writes as the text it came from; other texts stay texts.
TEST(MultiTypeValue, IsoDateTimeTextsAreReadAsDateTimesAndKeepTheirText) {
  using namespace std::chrono;
  const MultiTypeValue reply = Parse(R"({"completed": "2024-05-01T10:00:00", "odd": "2024-05-01T10:00:00.500Z",
                                         "zoned": "2024-05-01T12:00:00+02:00"})");
  const MultiTypeValue::DateTimeValue ten(sys_days(2024y / 5 / 1) + 10h);
  EXPECT_TRUE(reply.Item("completed").IsDateTime());
  EXPECT_EQ(reply.Item("completed").AsDateTime(), ten);
  EXPECT_EQ(reply.Item("odd").AsDateTime(), ten + 500ms);
  // 12:00 at two hours ahead of UTC is 10:00 UTC, the same moment as the first member, although
  // its text below still reads 12:00 with the offset.
  EXPECT_EQ(reply.Item("zoned").AsDateTime(), ten) << "the zone is taken off: UTC";
  EXPECT_EQ(reply.AsDictionary().GetString("completed"), "2024-05-01T10:00:00");
  EXPECT_EQ(reply.AsDictionary().GetString("odd"), "2024-05-01T10:00:00.500Z");
  EXPECT_EQ(
      reply.Serialise().dump(),
      R"({"completed":"2024-05-01T10:00:00","odd":"2024-05-01T10:00:00.500Z","zoned":"2024-05-01T12:00:00+02:00"})");
  // Near misses: no time, month 13, 30 February, no seconds, text after the time, and a date-time
  // inside a longer path. The whole text has to be a valid date-time.
  for (const char* text :
       {R"("2024-05-01")", R"("2024-13-01T10:00:00")", R"("2024-02-30T10:00:00")", R"("2024-05-01T10:00")",
        R"("2024-05-01T10:00:00 later")", R"("levels/x/2024-05-01T10:00:00")"})
    EXPECT_TRUE(Parse(text).IsString()) << text;

  // A date-time made in code has no source text to give back, so one is written in whole seconds:
  // 1.5 seconds past ten reads 10:00:01, with the half cut off.
  const MultiTypeValue when(MultiTypeValue::DateTimeValue(sys_days(2024y / 5 / 1) + 10h + 1500ms));
  EXPECT_TRUE(when.IsDateTime());
  EXPECT_EQ(when.AsString(), "2024-05-01T10:00:01");
  EXPECT_NE(when, MultiTypeValue("2024-05-01T10:00:01"));
}

TEST(MultiTypeValue, ToStringListUsesDefaultTexts) {
  // The bools come out capitalised, unlike in JSON, and the text comes without quotes.
  const auto texts = Parse(R"([true, false, 7, 2.5, "a b"])").AsList().ToStringList();
  EXPECT_EQ(texts, (std::vector<std::string>{"True", "False", "7", "2.5", "a b"}));
}
