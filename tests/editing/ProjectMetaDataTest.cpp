/*
 * Checks that a project's metadata record survives the trip to its stored form, a JSON text plus
 * one byte buffer with the JPEG thumbnails, and back through the constructor that parses both. The
 * storage tests fill a record, pass it to SaveOf and look at the result as parsed JSON, as raw
 * bytes or through a second record built from it. Saving also changes the record: it overwrites
 * the last edited date from a replaceable clock, so a date has to be compared after the save. The
 * other tests cover defaults, genre parsing, reserved names, keyword bits and the UI's date sort.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "editing/ProjectMetaData.h"
#include "foundation/support/LogCapture.h"
#include "shell/utility/UtilityTemplates.h"
#include "support/ProjectStoreFixture.h"

using namespace EditingTest;
using TambleEngine::Json;
using TambleEngine::ProjectMetaData;
using TestSupport::LogCapture;
using LogType = TambleEngine::Debug::LogType;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Both halves of one save. They belong together, because the JSON holds the offsets and lengths
// that cut the byte buffer into pictures.
struct Stored {
  std::string json;
  Bytes bytes;
  Json Document() const { return Json::parse(json); }
  // The published thumbnail's JPEG: everything after the local one's.
  Bytes PublishedJpeg() const {
    // With a local length of 700 the published JPEG starts at bytes[700]. This needs a document
    // with a "thumbnail" entry, so it doesn't work for a record saved without a local picture.
    const std::ptrdiff_t localLength = Document()["thumbnail"]["encodedTextureData"]["length"].get<int>();
    return Bytes(bytes.begin() + localLength, bytes.end());
  }
};

// Takes a non-const record because Save writes the new edit date into it.
Stored SaveOf(ProjectMetaData& record) {
  Stored stored;
  record.Save(stored.json, stored.bytes);
  return stored;
}

// Runs with the local time zone set to UTC, so a fixed instant has a known
// local date.
class UtcZone {
public:
  UtcZone() {
    // Copied into a string at once, since the pointer from getenv may stop being valid after the
    // setenv below.
    if (const char* zone = std::getenv("TZ")) previous = zone;
    setenv("TZ", "UTC", 1);
    // Makes the C library read TZ again; changing the variable alone need not affect later local
    // time conversions.
    tzset();
  }
  ~UtcZone() {
    if (previous) {
      setenv("TZ", previous->c_str(), 1);
    } else {
      // A variable that was unset before must be removed, because an empty TZ is a different
      // setting from none.
      unsetenv("TZ");
    }
    tzset();
  }

private:
  std::optional<std::string> previous;
};

std::chrono::system_clock::time_point Utc(int year, int month, int day, int hour, int minute, int second) {
  std::tm parts{};
  // std::tm counts years from 1900 and months from 0, so March 2026 becomes tm_year 126 and tm_mon
  // 2.
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  // timegm reads the parts as UTC whatever TZ says, where mktime would apply the local zone.
  return std::chrono::system_clock::from_time_t(timegm(&parts));
}

class ProjectMetaDataTest : public ProjectStoreFixture {
protected:
  // A record with two pictures of its own.
  static void GivePictures(ProjectMetaData& record, const std::string& referenceName, int width, int height) {
    record.referenceName = referenceName;
    record.localThumbnail = Picture(width, height, 3);
    // Half the size of the local one (32x16 gives 16x8), so the two pictures can't be taken for
    // each other.
    record.publishedThumbnail = Picture(width / 2, height / 2, 4);
  }
};

}  // namespace

TEST_F(ProjectMetaDataTest, ANewRecordHasTheDefaultsAndACopyOfTheDefaultThumbnail) {
  ProjectMetaData first;
  ProjectMetaData second;
  EXPECT_EQ(first.name, "My Project");
  EXPECT_EQ(first.eventID, 1);
  EXPECT_TRUE(first.visible);
  EXPECT_EQ(first.projectType, ProjectMetaData::ProjectType::CLASSIC);
  EXPECT_EQ(first.genre, ProjectMetaData::Genre::Platformer);
  EXPECT_EQ(first.keyword, 0u);
  EXPECT_EQ(first.publishedThumbnail, nullptr);
  ASSERT_NE(first.localThumbnail, nullptr);
  EXPECT_EQ(first.localThumbnail->Width(), defaultWidth);
  // Compares the pointers: if two records shared one texture, drawing into one thumbnail would
  // change the other record's too.
  EXPECT_NE(first.localThumbnail, second.localThumbnail);
}

TEST_F(ProjectMetaDataTest, ASavedRecordReadsBackWithTheSameFields) {
  ProjectMetaData record;
  record.referenceName = "B7";
  record.name = "Lava Run";
  // The quotes have to be escaped in the JSON and come back unescaped.
  record.levelDescription = "Jump \"fast\"";
  record.visible = false;
  record.projectType = ProjectMetaData::ProjectType::ADVANCED;
  record.genre = ProjectMetaData::Genre::Racing;
  record.appVersion = "1.4.2";
  record.keyword = 5;
  record.eventID = 42;
  record.localThumbnail = Picture(40, 30, 1);
  record.publishedThumbnail = Picture(20, 10, 2);
  record.EditorCameraData().CameraPos({1.5f, -2, -10});
  // The camera values have exact binary forms, so the float comparisons below need no tolerance.
  record.EditorCameraData().OrthographicSize(7.25f);
  const Stored stored = SaveOf(record);

  ProjectMetaData read(stored.json, stored.bytes);
  EXPECT_EQ(read.referenceName, "B7");
  EXPECT_EQ(read.name, "Lava Run");
  EXPECT_EQ(read.levelDescription, "Jump \"fast\"");
  EXPECT_FALSE(read.visible);
  EXPECT_EQ(read.projectType, ProjectMetaData::ProjectType::ADVANCED);
  EXPECT_EQ(read.genre, ProjectMetaData::Genre::Racing);
  EXPECT_EQ(read.appVersion, "1.4.2");
  EXPECT_EQ(read.keyword, 5u);
  EXPECT_EQ(read.eventID, 42);
  ASSERT_NE(read.localThumbnail, nullptr);
  ASSERT_NE(read.publishedThumbnail, nullptr);
  EXPECT_EQ(read.localThumbnail->Width(), 40);
  EXPECT_EQ(read.localThumbnail->Height(), 30);
  EXPECT_EQ(read.publishedThumbnail->Width(), 20);
  EXPECT_EQ(read.EditorCameraData().CameraPos(), (Platform::UI::Vector3{1.5f, -2, -10}));
  EXPECT_EQ(read.EditorCameraData().OrthographicSize(), 7.25f);
  const auto& date = read.LastEditedDate();
  // Save has already replaced the date in the source record, so this is the date that went into
  // the document.
  const auto& saved = record.LastEditedDate();
  EXPECT_EQ(std::vector<int>({date.year, date.month, date.day, date.hour, date.minute}),
            std::vector<int>({saved.year, saved.month, saved.day, saved.hour, saved.minute}));
}

TEST_F(ProjectMetaDataTest, TheDocumentKeepsItsKeyOrderAndTheBlobsHoldBothJpegsBackToBack) {
  ProjectMetaData record;
  GivePictures(record, "B1", 32, 16);
  const Stored stored = SaveOf(record);
  const Json document = stored.Document();

  std::vector<std::string> keys;
  // Walks the keys in document order. The expected list isn't alphabetical, so a Json type that
  // sorted its keys would fail by putting "appVersion" first.
  for (const auto& [key, value] : document.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"genre", "referenceName", "name", "visible", "projectType", "appVersion",
                                            "keyword", "levelDescription", "eventID", "thumbnail", "publishThumbnail",
                                            "lastEditedDate", "editorCameraData"}));
  // The genre is written as its number in a string, not as a bare number or a name.
  EXPECT_EQ(document["genre"], "0");
  EXPECT_EQ(document["thumbnail"]["encode"], 2);

  const Json& local = document["thumbnail"]["encodedTextureData"];
  const Json& published = document["publishThumbnail"]["encodedTextureData"];
  EXPECT_EQ(local["index"], 0);
  // The published picture begins where the local one ends: lengths of 700 and 300 give index 700
  // and 1000 bytes in total, with no gap between them.
  EXPECT_EQ(published["index"], local["length"]);
  const std::size_t localLength = local["length"];
  const std::size_t publishedLength = published["length"];
  ASSERT_EQ(stored.bytes.size(), localLength + publishedLength);
  // Each blob is a whole JPEG file: start and end markers.
  for (const std::size_t start : {std::size_t{0}, localLength}) {
    EXPECT_EQ(stored.bytes[start], 0xFF);
    EXPECT_EQ(stored.bytes[start + 1], 0xD8);
  }
  // The end marker right before the second start marker shows that the local length covers its
  // JPEG up to the last byte.
  EXPECT_EQ(stored.bytes[localLength - 2], 0xFF);
  EXPECT_EQ(stored.bytes[localLength - 1], 0xD9);
}

TEST_F(ProjectMetaDataTest, MissingThumbnailsAreLeftOutOrReplacedByTheDefault) {
  ProjectMetaData record;
  record.referenceName = "B2";
  // Removes the default picture the constructor made. The published one is already null on a new
  // record, so both kinds of missing picture are saved at once: the local one is dropped with an
  // error, the published one becomes the default.
  record.localThumbnail = nullptr;
  LogCapture log;
  const Json document = SaveOf(record).Document();
  EXPECT_FALSE(document.contains("thumbnail"));
  EXPECT_TRUE(log.Contains("TambleEngine.ProjectMetaData: The thumbnail wasn't assigned, so couldn't save it.",
                           LogType::Error));
  EXPECT_EQ(document["publishThumbnail"]["width"], defaultWidth);
  EXPECT_EQ(document["publishThumbnail"]["height"], defaultHeight);
}

TEST_F(ProjectMetaDataTest, ASaveStampsTheClocksCurrentMinute) {
  UtcZone utc;
  // The 59 seconds are cut off, not rounded up: 05:06:59 is stored as minute 6.
  ProjectMetaData::SetClock([] { return Utc(2026, 3, 4, 5, 6, 59); });
  ProjectMetaData record;
  // Stale values show that the save overwrites a date that is already set.
  record.LastEditedDate().year = 2001;
  record.LastEditedDate().hour = 3;
  const Json document = SaveOf(record).Document();
  const auto& date = record.LastEditedDate();
  EXPECT_EQ(std::vector<int>({date.year, date.month, date.day, date.hour, date.minute}),
            std::vector<int>({2026, 3, 4, 5, 6}));
  EXPECT_EQ(document["lastEditedDate"], Json::parse(R"({"year":2026,"month":3,"day":4,"hour":5,"minute":6})"));
}

TEST_F(ProjectMetaDataTest, AnOldRecordWithoutDateCameraOrThumbnailReadsWithDefaultsAndWarnings) {
  LogCapture log;
  ProjectMetaData read(R"({"referenceName": "B3", "name": "Old"})", {});
  const auto& date = read.LastEditedDate();
  // The placeholder for a missing date has hour 24, which no clock shows, so it must come through
  // as it is, without being carried into the next day.
  EXPECT_EQ(std::vector<int>({date.year, date.month, date.day, date.hour, date.minute}),
            std::vector<int>({9999, 12, 31, 24, 59}));
  EXPECT_EQ(read.EditorCameraData().CameraPos(), (Platform::UI::Vector3{0, 0, 0}));
  EXPECT_EQ(read.EditorCameraData().OrthographicSize(), ProjectMetaData::CameraData::unsetSize);
  ASSERT_NE(read.localThumbnail, nullptr);
  // Reading fills in a missing published picture, while a newly made record leaves it null.
  ASSERT_NE(read.publishedThumbnail, nullptr);
  EXPECT_EQ(read.localThumbnail->Width(), defaultWidth);
  EXPECT_TRUE(
      log.Contains("TambleEngine.ProjectMetaData: The thumbnail wasn't assigned, so couldn't load it. This "
                   "error is fine if you are using old projects, they will be updated automatically when you "
                   "edit them.",
                   LogType::Warning));
  // Gaps in an old document are expected, so they give warnings and no error. The exact count also
  // catches a message logged twice.
  EXPECT_EQ(log.Count(LogType::Warning), 3u);
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}

TEST_F(ProjectMetaDataTest, GenreIsReadByNumberOrNameAndAnythingElseRefusesTheRecord) {
  struct Case {
    const char* genre;
    std::optional<ProjectMetaData::Genre> expected;  // none: refused
  };
  // The first column is raw JSON: "1" in quotes is a string, a bare 1 a number. Names must match
  // in case, numbers must belong to a genre, and true is refused although it would convert to 1.
  const Case cases[] = {
      {R"("1")", ProjectMetaData::Genre::Racing},
      {R"("Racing")", ProjectMetaData::Genre::Racing},
      {R"("")", ProjectMetaData::Genre::Platformer},
      {R"("0")", ProjectMetaData::Genre::Platformer},
      {R"("Platformer")", ProjectMetaData::Genre::Platformer},
      {R"("Comedy")", std::nullopt},
      {R"("racing")", std::nullopt},
      {R"("7")", std::nullopt},
      {"1", ProjectMetaData::Genre::Racing},
      {"2", std::nullopt},
      {"true", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.genre);
    const std::string json = std::string(R"({"referenceName": "B1", "genre": )") + c.genre + "}";
    if (c.expected) {
      ProjectMetaData read(json, {});
      EXPECT_EQ(read.genre, *c.expected);
    } else {
      // Refusal happens in the constructor, so no half-read record is left behind.
      EXPECT_THROW(ProjectMetaData(json, {}), std::invalid_argument);
    }
  }
  // Text cut off in the middle gives the same exception type as a bad genre, so a caller needs
  // just one handler for both.
  EXPECT_THROW(ProjectMetaData("{\"referenceName\": ", {}), std::invalid_argument);
}

TEST_F(ProjectMetaDataTest, ReservedNamesAreRefusedInAnyCaseButNotWithAnythingAdded) {
  // The flag says whether the name is valid. The whole name is compared without regard to case and
  // without trimming, so "My Project " with its trailing space is allowed.
  const std::pair<const char*, bool> cases[] = {
      {"my PROJECT", false},  {"My Project", false}, {"YOUR first project", false}, {"Your First Project", false},
      {"My Project 2", true}, {"My Project ", true}, {"Your First Project!", true}, {"Lava Run", true},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(ProjectMetaData::IsValidProjectName(name), valid) << name;
}

TEST_F(ProjectMetaDataTest, ContainsKeywordNeedsEveryAskedBit) {
  using Flag = ProjectMetaData::KeywordFlag;
  const std::uint32_t both =
      static_cast<std::uint32_t>(Flag::IntroEditorTutorial) | static_cast<std::uint32_t>(Flag::HasTemplateImage);
  // A record contains what is asked when (keyword & asked) == asked. The two flags together make
  // 5: 7 & 5 is 5, so 7 contains them, but 4 & 5 is 4, so 4 doesn't. Asking for 0 holds for any
  // keyword.
  const struct {
    std::uint32_t keyword;
    std::uint32_t asked;
    bool contained;
  } cases[] = {
      {0, 0, true},     {7, 0, true},    {1, 1, true},    {1, both, false},
      {4, both, false}, {5, both, true}, {7, both, true}, {2, 1, false},
  };
  ProjectMetaData record;
  for (const auto& c : cases) {
    record.Keyword(c.keyword);
    EXPECT_EQ(record.ContainsKeyword(c.asked), c.contained) << c.keyword << " / " << c.asked;
  }
  record.Keyword(0);
  EXPECT_TRUE(record.ContainsKeyword(Flag::None));
}

TEST_F(ProjectMetaDataTest, UnchangedThumbnailsKeepTheirJpegBytesSaveAfterSave) {
  ProjectMetaData record;
  GivePictures(record, "B4", 48, 32);
  const Stored first = SaveOf(record);
  // JPEG loses detail with every encoding, so an untouched picture has to be written from its kept
  // bytes.
  EXPECT_EQ(SaveOf(record).bytes, first.bytes);

  // Loaded and saved again, over and over: the pictures stay the bytes they were.
  Stored stored = first;
  // Each round loads what the round before saved, so even a small loss would add up and show.
  for (int i = 0; i < 3; ++i) {
    ProjectMetaData read(stored.json, stored.bytes);
    stored = SaveOf(read);
    EXPECT_EQ(stored.bytes, first.bytes);
  }

  // A picture drawn into, or replaced, is encoded again.
  record.localThumbnail->SetPixel(3, 3, {1, 0, 0, 1});
  // The texture object is still the same one, so its pointer can't tell the save that the picture
  // changed.
  record.localThumbnail->Apply(false, false);
  const Stored drawn = SaveOf(record);
  EXPECT_NE(drawn.bytes, first.bytes);
  // Compares just the published part, because its offset moves when the local JPEG changes length.
  EXPECT_EQ(drawn.PublishedJpeg(), first.PublishedJpeg());
  record.publishedThumbnail = Picture(24, 16, 7);
  EXPECT_NE(SaveOf(record).bytes, drawn.bytes);
}

TEST_F(ProjectMetaDataTest, TheUiUtilitySortsRecordsByTheirLastEditedDateNewestFirst) {
  using TambleEngine::GraphicalInterface::Utility;
  ProjectMetaData older, newer, newest;
  older.name = "Older";
  newer.name = "Newer";
  newest.name = "Newest";
  older.LastEditedDate().year = 2024;
  newer.LastEditedDate().year = 2025;
  newest.LastEditedDate().year = 2026;
  // Makes the other date fields equal, so the year alone decides the order.
  for (ProjectMetaData* record : {&older, &newer, &newest}) {
    record->LastEditedDate().month = 1;
    record->LastEditedDate().day = 1;
    record->LastEditedDate().hour = 0;
    record->LastEditedDate().minute = 0;
  }
  // Starts neither sorted nor reversed, so leaving the list alone or simply flipping it would
  // fail.
  std::vector<ProjectMetaData*> list{&older, &newest, &newer};
  Utility::GetSortedProjectMetaDataList(list);
  std::vector<std::string> names;
  for (const ProjectMetaData* record : list) names.push_back(record->ProjectName());
  EXPECT_EQ(names, (std::vector<std::string>{"Newest", "Newer", "Older"}));
  // The name comparison is three-way: a negative result puts the first argument first, here
  // "Newer" before "Older".
  EXPECT_LT(Utility::SortProjectMetaDataByName(newer, older), 0);
}
