// The small records of the UI utility: the stored date and editor camera
// with their defaults for missing keys, and the name-filtered instance
// callback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/BinaryCollectionArray.h"
#include "foundation/support/LogCapture.h"
#include "shell/utility/UtilityDate.h"
#include "shell/utility/UtilityEditorCameraData.h"
#include "shell/utility/UtilityInstanceCallback.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using BinaryCollection = TambleEngine::BinaryCollectionArray;
using TambleEngine::Json;
constexpr auto edit = SerializeAttribute::Flag::Edit;

// A plain copy of the five values, so that an expected date can be written as a braced list.
struct DateFields {
  int year, month, day, hour, minute;
};

DateFields Fields(const Utility::Date& d) { return {d.year, d.month, d.day, d.hour, d.minute}; }

// Uses EXPECT, not ASSERT, so one run reports all the fields that differ.
void ExpectDate(const Utility::Date& d, DateFields f) {
  EXPECT_EQ(d.year, f.year);
  EXPECT_EQ(d.month, f.month);
  EXPECT_EQ(d.day, f.day);
  EXPECT_EQ(d.hour, f.hour);
  EXPECT_EQ(d.minute, f.minute);
}

TEST(UtilityDateTest, SerialisesItsFiveFieldsInOrderAndReadsThemBack) {
  BinaryCollection collection;
  Utility::Date date;
  // These values all differ from the defaults, so a field that was not read back would show.
  date.year = 2024;
  date.month = 2;
  date.day = 29;
  date.hour = 0;
  date.minute = 7;
  const Json token = date.Serialize(collection, edit);
  // Comparing the text fixes the key order too: year comes first, where alphabetical order would
  // start with day.
  EXPECT_EQ(token.dump(), R"({"year":2024,"month":2,"day":29,"hour":0,"minute":7})");
  Utility::Date read;
  read.Deserialize(Json::parse(token.dump()), collection, edit);
  ExpectDate(read, Fields(date));
}

TEST(UtilityDateTest, MissingKeysKeepTheUnsetDefaults) {
  BinaryCollection collection;
  Utility::Date fresh;
  // The unset date lies far in the future, with an hour of 24 that no clock time reaches, so it
  // compares later than ordinary dates.
  ExpectDate(fresh, {9999, 12, 31, 24, 59});
  Utility::Date date;
  date.Deserialize(Json::parse(R"({"year": 2021})"), collection, edit);
  ExpectDate(date, {2021, 12, 31, 24, 59});
  // Reads into the same object again. The year stays 2021 instead of returning to 9999, so a
  // missing key keeps the present value, and the order of the keys does not matter.
  date.Deserialize(Json::parse(R"({"minute": 3, "hour": 11})"), collection, edit);
  ExpectDate(date, {2021, 12, 31, 11, 3});
}

Utility::Date MakeDate(int year, int month, int day, int hour, int minute) {
  Utility::Date date;
  date.year = year;
  date.month = month;
  date.day = day;
  date.hour = hour;
  date.minute = minute;
  return date;
}

TEST(UtilityDateTest, TheNewestDateIsTheLaterOneToTheMinuteAndNoneWhenEqual) {
  const Utility::Date base = MakeDate(2021, 3, 5, 14, 7);
  // Each other date is later than the base at the named field, often with smaller values after it.
  // 15:00 beats 14:07 although its minute is lower, so the fields must be compared from the year
  // down.
  const struct {
    const char* name;
    Utility::Date other;
  } later[] = {{"a minute", MakeDate(2021, 3, 5, 14, 8)}, {"an hour", MakeDate(2021, 3, 5, 15, 0)},
               {"a day", MakeDate(2021, 3, 6, 0, 0)},     {"a month", MakeDate(2021, 4, 1, 0, 0)},
               {"a year", MakeDate(2022, 1, 1, 0, 0)},    {"the never-set default", Utility::Date()}};
  for (const auto& c : later) {
    // Both argument orders are tried, so an answer that merely returned the first or second date
    // would fail.
    for (const auto& [first, second] : {std::pair{base, c.other}, std::pair{c.other, base}}) {
      const auto newest = Utility::Date::GetNewestDate(first, second);
      // Stops the test before the dereference below when there is no value.
      ASSERT_TRUE(newest.has_value()) << c.name;
      ExpectDate(*newest, Fields(c.other));
    }
  }
  // The earlier fields outweigh the later ones: 14:59 on the 5th is older than 0:00 on the 6th.
  ExpectDate(*Utility::Date::GetNewestDate(MakeDate(2021, 3, 5, 23, 59), MakeDate(2021, 3, 6, 0, 0)),
             {2021, 3, 6, 0, 0});
  // Equal dates have no newest one, and callers have to handle the empty result.
  EXPECT_FALSE(Utility::Date::GetNewestDate(base, MakeDate(2021, 3, 5, 14, 7)).has_value());
}

TEST(UtilityEditorCameraDataTest, AFreshCameraIsUnsetAndRoundTrips) {
  BinaryCollection collection;
  Utility::EditorCameraData fresh;
  const Json token = fresh.Serialize(collection, edit);
  // An unset size is stored as the lowest float. It shows more digits in the text because it is
  // written as a double, and reading it back as float restores the same value.
  EXPECT_EQ(token.dump(), R"({"cameraPos":{"x":0.0,"y":0.0,"z":0.0},"orthoSize":-3.4028234663852886e+38})");
  EXPECT_FLOAT_EQ(token["orthoSize"].get<float>(), -3.4028235e38f);

  Utility::EditorCameraData camera;
  camera.CameraPos({1.5f, -2.0f, -10.0f});
  camera.OrthographicSize(7.25f);
  Utility::EditorCameraData read;
  read.Deserialize(Json::parse(camera.Serialize(collection, edit).dump()), collection, edit);
  // Exact comparison works here because these numbers have exact binary forms.
  EXPECT_EQ(read.CameraPos(), (Platform::UI::Vector3{1.5f, -2.0f, -10.0f}));
  EXPECT_EQ(read.OrthographicSize(), 7.25f);
}

TEST(UtilityEditorCameraDataTest, MissingEntriesReadAsZeroOrKeepTheirValue) {
  BinaryCollection collection;
  Utility::EditorCameraData camera;
  camera.CameraPos({4.0f, 5.0f, 6.0f});
  camera.OrthographicSize(3.0f);
  // A position that is present but incomplete replaces the old one as a whole: x and z become 0
  // and do not stay 4 and 6. The missing size keeps its 3.
  camera.Deserialize(Json::parse(R"({"cameraPos": {"y": 2}})"), collection, edit);
  EXPECT_EQ(camera.CameraPos(), (Platform::UI::Vector3{0.0f, 2.0f, 0.0f}));
  EXPECT_EQ(camera.OrthographicSize(), 3.0f);

  // Capturing starts after the first read, so the count below covers the second read alone.
  TestSupport::LogCapture log;
  // With the position missing altogether the old one is kept and one warning is logged.
  camera.Deserialize(Json::parse(R"({"orthoSize": 9})"), collection, edit);
  EXPECT_EQ(camera.CameraPos(), (Platform::UI::Vector3{0.0f, 2.0f, 0.0f}));
  EXPECT_EQ(camera.OrthographicSize(), 9.0f);
  // Has to be an ASSERT, because reading the last entry of an empty log would be undefined.
  ASSERT_EQ(log.Count(TambleEngine::Debug::LogType::Warning), 1u);
  EXPECT_NE(log.Entries().back().message.find("Utility+EditorCameraData.Deserialize: No camera position stored"),
            std::string::npos);
}

// This and FakeInstance offer just the two calls the callback needs to reach a name, so no engine
// object is involved.
struct FakeObject {
  std::string name;
  const std::string& GetName() const { return name; }
};
struct FakeInstance {
  FakeObject* object = nullptr;
  FakeObject* GetGameObject() const { return object; }
};

TEST(UtilityInstanceCallbackTest, FiresInOrderForNamesContainingTheFilterAnywhere) {
  struct Case {
    const char* filter;
    const char* objectName;
    bool fires;
  };
  // The filter may match anywhere in the name, as in "GoldCoin_3", but case counts. An empty
  // filter accepts any name.
  for (const Case& c : {Case{"", "Anything", true}, Case{"Coin", "GoldCoin_3", true}, Case{"Coin", "Coin", true},
                        Case{"Coin", "coin", false}, Case{"Coin", "Player", false}}) {
    std::vector<std::string> calls;
    FakeObject object{c.objectName};
    FakeInstance instance{&object};
    // This form receives the instance; the one further down takes an action without arguments.
    // Both append to the same list, which makes their order visible.
    Utility::InstanceCallback<FakeInstance> withInstance(
        [&](FakeInstance& seen) { calls.push_back("instance " + seen.object->name); }, c.filter, false);
    // The extra action runs before the callback itself, and not at all when the filter rejects the
    // name.
    withInstance.Invoke(instance, [&] { calls.push_back("success"); });
    Utility::InstanceCallback<FakeInstance> plain(Utility::ActionDelegate([&] { calls.push_back("plain"); }), c.filter,
                                                  true);
    plain.Invoke(instance);
    // "success" is expected once, because the second Invoke passes no such action.
    const std::vector<std::string> expected =
        c.fires ? std::vector<std::string>{"success", "instance " + std::string(c.objectName), "plain"}
                : std::vector<std::string>{};
    EXPECT_EQ(calls, expected) << c.filter << " / " << c.objectName;
  }
}

TEST(UtilityInstanceCallbackTest, AnInstanceWithoutObjectPassesOnlyAnEmptyFilter) {
  // Its object pointer is null, so there is no name to compare with the filter.
  FakeInstance bare;
  int fired = 0;
  Utility::InstanceCallback<FakeInstance>(Utility::ActionDelegate([&] { ++fired; }), "", false).Invoke(bare);
  Utility::InstanceCallback<FakeInstance>(Utility::ActionDelegate([&] { ++fired; }), "x", false).Invoke(bare);
  // The empty filter accounts for the one call; "x" cannot match without a name and must not fail
  // either.
  EXPECT_EQ(fired, 1);
}

}  // namespace
