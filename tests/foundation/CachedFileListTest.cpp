/*
 * Checks the lists that keep cache folders within a limit by deleting the files used longest ago.
 * Update finds the list by the name of the file's folder, marks the file as the newest and then
 * trims from the oldest end: past ten files in levels, past 12 MiB in thumbnails. The tests set
 * the age of each file through its write time and then look at what is left on disk.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/CachedFileList.h"
#include "support/TempFolder.h"

using namespace TambleEngine;
using CachedFileList = Utility::FUtility::CachedFileList;
using TestSupport::TempFolder;
namespace fs = std::filesystem;

namespace {

// Makes a file whose last use lies the given number of minutes in the past,
// so the order of use does not depend on the clock's resolution.
std::string MakeFile(const std::string& path, std::uintmax_t size, int minutesAgo) {
  TempFolder::WriteAll(path, "");
  fs::resize_file(path, size);  // sparse
  // Has to come after the resize, which would itself set the write time to now.
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(minutesAgo));
  return path;
}

std::vector<std::string> Remaining(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // The order of a directory listing is unspecified, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST(CachedFileList, EleventhLevelEvictsTheLeastRecentlyUsed) {
  TempFolder folder;
  const std::string levels = folder.Path("levels");
  for (int i = 0; i < 10; ++i) MakeFile(levels + "/l" + std::to_string(i) + ".lvl", 10, 100 - i);  // l0 oldest

  CachedFileList::Update(levels + "/l1.lvl");  // l1 used again: now the newest
  EXPECT_EQ(Remaining(levels).size(), 10u);

  // The eleventh file pushes out l0. As l1 has moved to the front, l2 is the oldest after that and
  // goes when l11 arrives.
  CachedFileList::Update(MakeFile(levels + "/l10.lvl", 10, 0));
  const auto left = Remaining(levels);
  EXPECT_EQ(left.size(), 10u);
  EXPECT_FALSE(fs::exists(levels + "/l0.lvl")) << "the level used longest ago goes";
  EXPECT_TRUE(fs::exists(levels + "/l1.lvl")) << "using a level again protects it";

  CachedFileList::Update(MakeFile(levels + "/l11.lvl", 10, 0));
  EXPECT_FALSE(fs::exists(levels + "/l2.lvl"));
  EXPECT_TRUE(fs::exists(levels + "/l1.lvl"));
  // The file named here does not exist; the folder alone selects the list.
  const CachedFileList* list = CachedFileList::GetCachedFileList(levels + "/any");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Entries().size(), 10u);
  EXPECT_EQ(list->Entries().front().FileInfo, levels + "/l11.lvl") << "newest first";
}

TEST(CachedFileList, ThumbnailsAreTrimmedOldestFirstPastTwelveMebibytes) {
  TempFolder folder;
  const std::string thumbnails = folder.Path("thumbnails");
  const std::uintmax_t mib = 1024 * 1024;
  MakeFile(thumbnails + "/a.jpg", 5 * mib, 30);
  MakeFile(thumbnails + "/b.jpg", 5 * mib, 20);
  MakeFile(thumbnails + "/c.jpg", 2 * mib, 10);  // exactly 12 MiB: nothing goes
  CachedFileList::Update(thumbnails + "/c.jpg");
  EXPECT_EQ(Remaining(thumbnails), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));

  // One byte over the limit is enough to drop a.jpg, which leaves 7 MiB and one byte.
  CachedFileList::Update(MakeFile(thumbnails + "/d.jpg", 1, 0));
  EXPECT_EQ(Remaining(thumbnails), (std::vector<std::string>{"b.jpg", "c.jpg", "d.jpg"}));

  // The trim takes b, c and d first, but 13 MiB is still over the limit alone, so the new file
  // goes as well.
  CachedFileList::Update(MakeFile(thumbnails + "/huge.jpg", 13 * mib, 0));
  EXPECT_TRUE(Remaining(thumbnails).empty()) << "a file over the limit goes too, after every older one";
}

TEST(CachedFileList, OtherFoldersHaveNoList) {
  TempFolder folder;
  const std::string path = MakeFile(folder.Path("Levels/x.lvl"), 1, 0);
  EXPECT_EQ(CachedFileList::GetCachedFileList(path), nullptr) << "names compare exactly";
  CachedFileList::Update(path);
  EXPECT_TRUE(fs::exists(path));
}

TEST(CachedFileList, AFolderOverItsLimitIsTrimmedWhenItsListIsMade) {
  TempFolder folder;
  const std::string levels = folder.Path("levels");
  for (int i = 0; i < 12; ++i) MakeFile(levels + "/l" + std::to_string(i) + ".lvl", 1, 50 - i);
  // The constructor itself trims: twelve files against a limit of ten cost the two oldest, l0 and
  // l1.
  CachedFileList list(levels, "*.lvl", 10, CachedFileList::noByteLimit);
  EXPECT_EQ(Remaining(levels).size(), 10u);
  EXPECT_FALSE(fs::exists(levels + "/l0.lvl"));
  EXPECT_FALSE(fs::exists(levels + "/l1.lvl"));
  fs::remove(levels + "/l5.lvl");
  // Updating a file that is gone removes its entry instead of moving it to the front, so ten
  // entries become nine.
  list.UpdateFile(levels + "/l5.lvl");
  EXPECT_EQ(list.Entries().size(), 9u) << "a vanished file is dropped from its list";
}
