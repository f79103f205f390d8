/*
 * Runs the file helpers on real files in temporary folders and checks contents, listings and
 * warnings. Reading, writing, replacing and checksums are tested together with what they leave
 * behind, such as temporary files or recorded sums. The path tests cover names made from keys and
 * the lower-casing below the asset root, and the rest covers disk space, stream copies and
 * modification dates.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/FUtility.h"
#include "foundation/MD5.h"
#include "foundation/MemoryStream.h"
#include "foundation/ReplacingFile.h"
#include "platform/engine/Application.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace TambleEngine;
using Utility::FUtility;
using Bytes = std::vector<std::uint8_t>;
using TestSupport::TempFolder;

TEST(FUtilityRead, MissingFilesGiveInvalidTextOrNone) {
  TempFolder folder;
  const std::string missing = folder.Path("missing.txt");
  {
    TestSupport::LogCapture log;
    // The flag decides only whether a warning is logged; the returned text is the same in both
    // cases. Each call has its own capture, so the entries of one cannot satisfy the check of
    // another.
    EXPECT_EQ(FUtility::ReadText(missing, false), "INVALID");
    EXPECT_TRUE(log.Entries().empty());
  }
  {
    TestSupport::LogCapture log;
    EXPECT_EQ(FUtility::ReadText(missing, true), "INVALID");
    EXPECT_TRUE(log.Contains("TambleEngine.Utility.FUtility.ReadText: File you are trying to read from doesn't exist (" +
                                 missing + ").",
                             Debug::LogType::Warning));
  }
  {
    TestSupport::LogCapture log;
    EXPECT_FALSE(FUtility::ReadBinary(missing).has_value());
    EXPECT_TRUE(log.Contains("TambleEngine.Utility.FUtility.ReadBinary: File you are trying to read from doesn't exist (" +
                                 missing + ").",
                             Debug::LogType::Warning));
  }
  EXPECT_EQ(FUtility::ReadText(folder.Path(), false), "INVALID") << "a folder is not a file";
}

TEST(FUtilityWrite, TextsLinesAndBytesRoundTrip) {
  TempFolder folder;
  const std::string path = folder.Path("a/b/text.txt");
  // The folders a and b do not exist yet, so writing has to create them.
  FUtility::WriteText(path, "héllo");
  EXPECT_EQ(FUtility::ReadText(path), "héllo");
  // True appends. Without it a write replaces the whole file, as WriteLines does below, where
  // nothing of the greeting is left.
  FUtility::WriteText(path, " world", true);
  EXPECT_EQ(FUtility::ReadText(path), "héllo world");
  const std::vector<std::string> lines{"one", "two"};
  FUtility::WriteLines(path, lines);
  // Every line gets a line break, the last one too, so appended lines start on a line of their
  // own.
  EXPECT_EQ(FUtility::ReadText(path), "one\ntwo\n");
  FUtility::WriteLines(path, lines, true);
  EXPECT_EQ(FUtility::ReadText(path), "one\ntwo\none\ntwo\n");

  const std::string binary = folder.Path("c/data.bin");
  FUtility::WriteBytes(binary, Bytes{0, 255, 7});
  EXPECT_EQ(FUtility::ReadBinary(binary), (Bytes{0, 255, 7}));
  // The content goes through a temporary file beside the target, which must be gone once the write
  // is done.
  EXPECT_FALSE(std::filesystem::exists(Utility::ReplacingFile::TemporaryPath(binary)));
  EXPECT_EQ(FUtility::GetFiles(folder.Path("c")), (std::vector<std::string>{binary}));
}

TEST(FUtilityWrite, AnUnfinishedReplacementLeavesTheOldFile) {
  TempFolder folder;
  const std::string path = folder.Path("doc.json");
  FUtility::WriteText(path, "{\"good\": true}");
  {
    Utility::ReplacingFile replacement(path);
    replacement.Stream().Write(Bytes{'{', '"'});
    // dropped before Commit, as when the writer throws half-way
  }
  EXPECT_EQ(FUtility::ReadText(path), "{\"good\": true}");
  // The listing holds only the document, so dropping the replacement has also removed its
  // temporary file.
  EXPECT_EQ(FUtility::GetFiles(folder.Path()), (std::vector<std::string>{path}));
}

TEST(FUtilityWrite, BytesWithMD5AreRecordedAndDeleteDropsTheEntry) {
  TempFolder folder;
  const std::string path = folder.Path("levels/x.lvl");
  FUtility::WriteBytes(path, Bytes{'a', 'b', 'c'}, true);
  std::string md5;
  ASSERT_TRUE(FUtility::MD5::TryGetValue(path, md5));
  // This is the well-known MD5 sum of "abc", recorded in upper-case hex digits.
  EXPECT_EQ(md5, "900150983CD24FB0D6963F7D28E17F72");
  FUtility::DeleteFile(path);
  EXPECT_FALSE(FUtility::FileExists(path));
  // The recorded sum goes with the file; otherwise a lookup would still find one for a file that
  // no longer exists.
  EXPECT_FALSE(FUtility::MD5::TryGetValue(path, md5));
}

TEST(FUtilityFolders, ListingCreatingAndTesting) {
  TempFolder folder;
  EXPECT_TRUE(FUtility::GetFiles(folder.Path("nowhere")).empty());
  FUtility::CreateDirectory(folder.Path("x/y"));
  EXPECT_TRUE(FUtility::DirectoryExists(folder.Path("x/y")));
  EXPECT_FALSE(FUtility::FileExists(folder.Path("x/y")));
  TempFolder::WriteAll(folder.Path("x/a_json.txt"), "1");
  TempFolder::WriteAll(folder.Path("x/a_binary.txt"), "2");
  TempFolder::WriteAll(folder.Path("x/y/deep_json.txt"), "3");
  // The pattern leaves out a_binary.txt, and deep_json.txt fits it but lies one folder further
  // down.
  EXPECT_EQ(FUtility::GetFiles(folder.Path("x"), "*_json.txt"), (std::vector<std::string>{folder.Path("x/a_json.txt")}));
  EXPECT_EQ(FUtility::GetFiles(folder.Path("x")).size(), 2u) << "top level only";
}

TEST(FUtilityPaths, SanitizeKeepsEveryKeyInsideItsFolder) {
  // Separators, colons and zero bytes become underscores. "." and ".." are changed as a whole
  // because they name folders, while "..." is an ordinary name and stays. The last key needs its
  // length given, or the string would end at the zero byte.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"levels/a:b", "levels_a_b"},
      {"abc", "abc"},
      {"../../etc/passwd", ".._.._etc_passwd"},
      {"/absolute/path", "_absolute_path"},
      {"..", "__"},
      {".", "_"},
      {"...", "..."},
      {std::string("a\0b", 3), "a_b"},
  };
  for (const auto& [key, expected] : cases) {
    SCOPED_TRACE(key);
    const std::string name = FUtility::SanitizePath(key);
    EXPECT_EQ(name, expected);
    // Normalising resolves dots as a file system would: an unchanged ".." would turn "/cache/.."
    // into "/", whose parent is not the cache folder.
    const auto joined = (std::filesystem::path("/cache") / name).lexically_normal();
    EXPECT_EQ(joined.parent_path(), std::filesystem::path("/cache"));
  }
}

TEST(FUtilityPaths, StreamingAssetPathsAreLowerCasedAfterTheRoot) {
  const std::string root = Platform::Engine::Application::StreamingAssetsPath().string();
  std::string inside = root + "/StandardAssets/Base_json.txt";
  // The path is changed in place, and only the part after the root, which may itself contain
  // capitals. A path outside the root gives false and stays as it was.
  ASSERT_TRUE(FUtility::ConvertStreamingAssetsPath(inside));
  EXPECT_EQ(inside, root + "/standardassets/base_json.txt");
  std::string outside = "/elsewhere/File.TXT";
  EXPECT_FALSE(FUtility::ConvertStreamingAssetsPath(outside));
  EXPECT_EQ(outside, "/elsewhere/File.TXT");
}

TEST(FUtilityDisk, EnoughMeansMoreThanTwentyMegabytes) {
  // The limit itself does not count as enough: 20 fails and 21 passes.
  for (const auto& [megabytes, enough] : std::vector<std::pair<std::int64_t, bool>>{{19, false}, {20, false}, {21, true}}) {
    FUtility::SetDiskSpaceQuery([mb = megabytes] { return mb; });
    EXPECT_EQ(FUtility::AvailableDiskSpace(), megabytes);
    EXPECT_EQ(FUtility::EnoughDiskSpace(), enough) << megabytes;
  }
  // An empty function ends the use of the fixed numbers. The real value depends on the machine, so
  // it is only required not to be negative.
  FUtility::SetDiskSpaceQuery({});
  EXPECT_GE(FUtility::AvailableDiskSpace(), 0);
}

TEST(FUtilityStreams, CopyStreamCopiesFromThePositionToTheEnd) {
  Bytes large(100000);
  // The bytes run through all 256 values before repeating (index 37 gives 259, stored as 3), so
  // most lost or shifted pieces would show in the comparison.
  for (std::size_t i = 0; i < large.size(); ++i) large[i] = static_cast<std::uint8_t>(i * 7);
  Utility::MemoryStream input(large);
  // Copying starts at the read position, so the first 10 bytes are left out and 99990 arrive.
  input.Seek(10);
  Utility::MemoryStream output;
  FUtility::CopyStream(input, output);
  EXPECT_EQ(output.Bytes(), Bytes(large.begin() + 10, large.end()));
}

TEST(FUtilityFiles, ModificationDateIsTheLastWriteTime) {
  TempFolder folder;
  const std::string path = folder.Path("f.txt");
  FUtility::WriteText(path, "x");
  // Five hours back is clearly different from the moment the file was written, and it is set after
  // the write, which would otherwise replace it.
  const auto stamp = std::chrono::file_clock::now() - std::chrono::hours(5);
  std::filesystem::last_write_time(path, stamp);
  // The file clock may count from another starting point, so the expected value is converted to
  // system time first.
  EXPECT_EQ(FUtility::GetFileModificationDate(path), std::chrono::file_clock::to_sys(stamp));
}
