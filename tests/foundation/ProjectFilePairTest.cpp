/*
 * Tests the saving and loading of a project as a pair of files, one of JSON text and one of
 * gzipped blobs. FakeProject supplies the blobs and records what it was given, so a test can
 * compare both ends. Folder listings taken around a save or load show that no temporary file stays
 * behind, and failed saves must leave the old pair as it was. The last test points the global
 * streaming assets path at its own folder and puts it back at the end.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "foundation/BinaryCollectionArray.h"
#include "foundation/Engine.h"
#include "foundation/FUtility.h"
#include "foundation/MemoryStream.h"
#include "platform/engine/Application.h"
#include "support/FakeProject.h"
#include "support/TempFolder.h"

using namespace TambleEngine;
using Utility::FUtility;
using Bytes = std::vector<std::uint8_t>;
using TestSupport::FakeProject;
using TestSupport::TempFolder;

namespace {

// Fills the blob from a linear congruential generator, so a seed always gives the same bytes; the
// top byte is taken because the low bits of such a generator repeat soonest. Such bytes hardly
// compress, which the size limit test relies on.
Bytes Noise(std::size_t size, std::uint32_t seed) {
  Bytes bytes(size);
  for (auto& b : bytes) {
    seed = seed * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
}

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // directory_iterator gives no fixed order, so the names are sorted for comparison.
  std::sort(names.begin(), names.end());
  return names;
}

// Lowers the largest file this process may write, so a save runs out of room
// part-way, as on a full disk; restored when it ends.
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    // A write past the limit raises SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write fails with an error the save can report.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    // Only the soft limit is lowered, so that the destructor may raise it again without
    // privileges.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
  }

private:
  rlimit saved{};
  void (*previousHandler)(int) = SIG_DFL;
};

}  // namespace

TEST(ProjectFilePair, SaveThenLoadGivesTheSameTextAndBytes) {
  TempFolder folder;
  const std::string base = folder.Path("Base");
  FakeProject project;
  // A large, an empty and a tiny blob: the empty one must keep its place between the others.
  project.blobs = {Noise(70000, 1), {}, {1, 2, 3}};
  FUtility::SaveProject(project, base);
  EXPECT_EQ(project.savedWith, SerializeAttribute::Flag::Edit);
  EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"Base_binary.txt", "Base_json.txt"}))
      << "no raw or temporary file is left";

  std::string json;
  Utility::MemoryStream binary;
  FUtility::LoadProject(base, json, binary);
  EXPECT_EQ(binary.Position(), 0u);
  BinaryCollectionArray collection(binary.Bytes());
  FakeProject loaded;
  loaded.Deserialize(Json::parse(json), collection, SerializeAttribute::Flag::Edit);
  EXPECT_EQ(loaded.blobs, project.blobs);
  EXPECT_EQ(json, project.savedText);

  // The gzip tool checks the file, so its format is tested apart from the program's own loader.
  const std::string command = "gzip -t '" + base + "_binary.txt'";
  EXPECT_EQ(std::system(command.c_str()), 0);
}

TEST(ProjectFilePair, AFailureMidSaveLeavesThePreviousPairByteIdentical) {
  TempFolder folder;
  const std::string base = folder.Path("Level");
  FakeProject previous;
  previous.blobs = {Noise(1000, 2)};
  FUtility::SaveProject(previous, base);
  const Bytes oldJson = TempFolder::ReadAll(base + "_json.txt");
  const Bytes oldBinary = TempFolder::ReadAll(base + "_binary.txt");
  const auto unchanged = [&] {
    EXPECT_EQ(TempFolder::ReadAll(base + "_json.txt"), oldJson);
    EXPECT_EQ(TempFolder::ReadAll(base + "_binary.txt"), oldBinary);
    EXPECT_EQ(Listing(folder.Path()), (std::vector<std::string>{"Level_binary.txt", "Level_json.txt"}));
  };

  FakeProject throwing;
  throwing.name = "new";
  throwing.blobs = {Noise(5000, 3)};
  throwing.failAfterBlobs = true;
  EXPECT_THROW(FUtility::SaveProject(throwing, base), std::runtime_error);
  unchanged();

  // Incompressible blobs: the raw file fits under the limit, its gzip does not.
  const std::size_t rawSize = 100000;
  FakeProject large;
  large.name = "new";
  large.blobs = {Noise(rawSize, 4)};
  {
    // The limit is 100008 bytes. The blob's 100000 fit, but gzip adds at least 18 bytes of header
    // and trailer to data it cannot shrink, which passes the limit. The inner block lifts the
    // limit before the files are compared.
    FileSizeLimit limit(rawSize + 8);
    EXPECT_THROW(FUtility::SaveProject(large, base), std::system_error);
  }
  unchanged();
}

TEST(ProjectFilePair, StandardAssetsLoadIntoAProjectAndLeaveNoTemporaryFile) {
  TempFolder assets;
  const auto previousAssets = Platform::Engine::Application::StreamingAssetsPath();
  Platform::Engine::Application::SetStreamingAssetsPath(assets.Path());

  FakeProject shipped;
  shipped.name = "Base";
  shipped.blobs = {{9, 8, 7}};
  // Shipped files are named in lower case; the writer names them so.
  FUtility::SaveProject(shipped, assets.Path("StandardAssets/Base"));
  EXPECT_TRUE(std::filesystem::exists(assets.Path("standardassets/base_json.txt")));

  const auto persistent = Platform::Engine::Application::PersistentDataPath();
  const auto before = Listing(persistent.string());
  FakeProject loaded;
  Utility::Engine::LoadStandardAsset("Base", loaded);
  EXPECT_EQ(loaded.name, "Base");
  EXPECT_EQ(loaded.blobs, shipped.blobs);
  EXPECT_EQ(loaded.readWith, SerializeAttribute::Flag::Edit);
  EXPECT_EQ(Listing(persistent.string()), before);

  std::string json;
  std::unique_ptr<BinaryCollectionStream> first;
  std::unique_ptr<BinaryCollectionStream> second;
  Utility::Engine::GetStandardAssetData("Base", json, first);
  Utility::Engine::GetStandardAssetData("Base", json, second);
  EXPECT_NE(first->Path(), second->Path()) << "two loads in one moment must not share a file";
  EXPECT_TRUE(first->Path().starts_with(persistent.string() + "/Standard_TambleEngine.Utility.Enginebinary_raw"));
  EXPECT_EQ(first->ToList(), second->ToList());
  const std::string firstPath = first->Path();
  first->Destroy();
  EXPECT_FALSE(std::filesystem::exists(firstPath));

  EXPECT_THROW(Utility::Engine::LoadStandardAsset("Missing", loaded), std::system_error);
  // Releasing the stream removes its file too, without a call to Destroy; the listing below also
  // covers the failed load above.
  second.reset();
  EXPECT_EQ(Listing(persistent.string()), before);
  Platform::Engine::Application::SetStreamingAssetsPath(previousAssets);
}
