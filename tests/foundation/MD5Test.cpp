/*
 * Checks MD5 digests and the table that maps file paths to them. The table is static state backed
 * by a JSON file: changes are written out at once, and Load replaces the memory copy with what the
 * file holds. Tests use that by reloading to see what was really saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/FUtility.h"
#include "foundation/MD5.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace TambleEngine;
using MD5 = Utility::FUtility::MD5;
using TestSupport::TempFolder;

namespace {

// Each test starts from an empty table file.
class MD5Table : public ::testing::Test {
protected:
  // The table outlives a test, so deleting the file is not enough; the Load after it also empties
  // the copy in memory.
  void SetUp() override {
    std::filesystem::remove(MD5::FilePath());
    MD5::Load();
  }
  static std::string FileText() { return Utility::FUtility::ReadText(MD5::FilePath(), false); }
  TempFolder folder;
};

}  // namespace

TEST(MD5Digest, KnownVectorsInUpperCaseHex) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "D41D8CD98F00B204E9800998ECF8427E"},
      {"abc", "900150983CD24FB0D6963F7D28E17F72"},
      {"The quick brown fox jumps over the lazy dog", "9E107D9D372BB6826BD81D3542A419D6"},
  };
  for (const auto& [text, md5] : cases) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    EXPECT_EQ(MD5::GenerateMD5Value(bytes), md5);
  }
}

TEST_F(MD5Table, EntriesAreKeptInTheFileIndentedByTwo) {
  const std::string a = folder.Path("a.lvl");
  const std::string b = folder.Path("b.lvl");
  MD5::Update(a, "AAAA");
  MD5::Update(b, "BBBB");
  EXPECT_EQ(FileText(), "{\n  \"" + a + "\": \"AAAA\",\n  \"" + b + "\": \"BBBB\"\n}");
  MD5::Remove(a);
  EXPECT_EQ(FileText(), "{\n  \"" + b + "\": \"BBBB\"\n}");

  MD5::Load();  // as at the next start
  std::string md5;
  EXPECT_TRUE(MD5::TryGetValue(b, md5));
  EXPECT_EQ(md5, "BBBB");
}

TEST_F(MD5Table, RemovingAnAbsentEntryDoesNotRewrite) {
  // The space inside the braces is a marker. A rewrite would produce {} without it, so finding it
  // again shows the file was left alone.
  Utility::FUtility::WriteText(MD5::FilePath(), "{ }");
  MD5::Load();
  MD5::Remove("/nothing");
  EXPECT_EQ(FileText(), "{ }");
}

TEST_F(MD5Table, LookupIgnoresCase) {
  MD5::Update("/Data/Levels/X.lvl", "ABC");
  std::string md5;
  EXPECT_TRUE(MD5::TryGetValue("/data/levels/x.LVL", md5));
  EXPECT_EQ(md5, "ABC");
  EXPECT_FALSE(MD5::TryGetValue("/data/levels/y.lvl", md5));
}

TEST_F(MD5Table, FindKeyGivesTheLastLivingMatchAndDropsDeadOnes) {
  const std::string first = folder.Path("first.lvl");
  const std::string second = folder.Path("second.lvl");
  const std::string gone = folder.Path("gone.lvl");
  TempFolder::WriteAll(first, "x");
  TempFolder::WriteAll(second, "x");
  MD5::Update(first, "SAME");
  MD5::Update(second, "SAME");
  // This path never gets a file on disk, so the search below drops it and falls back to the second
  // one.
  MD5::Update(gone, "SAME");
  MD5::Update(folder.Path("other.lvl"), "OTHER");
  EXPECT_EQ(MD5::FindKey("SAME"), second);
  // Left are first, second and other. The last has no file either, but it stays because its value
  // did not match the search.
  EXPECT_EQ(MD5::Table().size(), 3u) << "the entry without a file was dropped";
  EXPECT_FALSE(MD5::FindKey("same").has_value()) << "values compare exactly";
  EXPECT_FALSE(MD5::FindKey("NONE").has_value());
}

TEST_F(MD5Table, SanityCheckDropsEntriesWithoutFiles) {
  const std::string kept = folder.Path("kept.lvl");
  TempFolder::WriteAll(kept, "x");
  MD5::Update(kept, "K");
  MD5::Update(folder.Path("gone.lvl"), "G");
  MD5::SanityCheck();
  EXPECT_EQ(MD5::Table(), Json({{kept, "K"}}));
  // Reloading shows that the drop reached the file and not just memory.
  MD5::Load();
  EXPECT_EQ(MD5::Table(), Json({{kept, "K"}}));
}

TEST_F(MD5Table, BrokenFileIsReportedAndReplacedByAnEmptyTable) {
  // In turn: no JSON at all, an array instead of an object, a value that is not text, and an
  // object cut off midway.
  for (const std::string broken : {"not json", "[1, 2]", "{\"a\": 5}", "{\"a\": "}) {
    SCOPED_TRACE(broken);
    Utility::FUtility::WriteText(MD5::FilePath(), broken);
    TestSupport::LogCapture log;
    ASSERT_NO_THROW(MD5::Load());
    EXPECT_EQ(MD5::Table(), Json::object());
    EXPECT_EQ(FileText(), "{}");
    EXPECT_EQ(log.Count(Debug::LogType::Warning), 1u);
  }
  // A file without content also ends up as an empty table.
  Utility::FUtility::WriteText(MD5::FilePath(), "");
  MD5::Load();
  EXPECT_EQ(FileText(), "{}");
}
