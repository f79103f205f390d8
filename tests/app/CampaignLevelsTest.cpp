// The built-in campaign levels ship as project files of the local project
// store under "CampaignFiles": each level the catalog's campaign groups
// name is there, and its own input file wins it headless (and no input does not).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "editing/Project.h"
#include "editing/ProjectFileManager.h"
#include "editing/ProjectHandler.h"
#include "foundation/IOCompression.h"
#include "foundation/support/LogCapture.h"
#include "foundation/MemoryStream.h"
#include "simulation/Runner/LevelRunner.h"
#include "shell/utility/UtilityCoroutine.h"
#include "simulation/support/ShippedAssetsFixture.h"

namespace AppTest {
namespace {

using namespace TambleEngine;
using Play::Simulation::LevelRunner;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

// A file that cannot be opened gives an empty result, not an error.
Bytes ReadBytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Replaces the whole content of an existing file.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The uuids of every level of the shipped "CAMPAIGN_GROUPS" record.
std::vector<std::string> CampaignLevels() {
  std::ifstream file(fs::path(TAMBLE_SOURCE_DIR) / "assets" / "catalog" / "Metadata" / "CAMPAIGN_GROUPS.json");
  // A malformed file or a missing key throws and so fails the test, instead of giving a shorter
  // list.
  const auto record = nlohmann::json::parse(file);
  std::vector<std::string> uuids;
  for (const auto& group : record.at("CustomData").at("groups"))
    for (const auto& level : group.at("levels")) uuids.push_back(level.at("uuid").get<std::string>());
  return uuids;
}

// Gives each test a scratch folder, where stored levels are written in the form the runner reads.
class CampaignLevelsTest : public ShippedAssetsFixture {
protected:
  void SetUp() override {
    ShippedAssetsFixture::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = fs::temp_directory_path() / ("tamble_campaign_" + std::to_string(::getpid()));
    fs::create_directories(folder);
  }
  void TearDown() override {
    // With an error code the removal does not throw, so a failed clean-up cannot fail a test or
    // skip the base class's TearDown.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    ShippedAssetsFixture::TearDown();
  }
  // The runner gets its projects from this function. A project that cannot be loaded comes back as
  // null, with the reason in error.
  static LevelRunner Runner() {
    return LevelRunner([](std::string_view json, std::span<const std::uint8_t> bytes, std::string& error) {
      return std::unique_ptr<Play::Project>(
          Edit::Project::TryLoad(json, bytes, SerializeAttribute::Flag::Edit, true, error));
    });
  }
  // The project pair as the level runner reads a stored level.
  std::string Stored(const std::string& name) {
    // The shipped pair is only read; the copies go to the scratch folder. The JSON is copied
    // unchanged, while the binary part is compressed first. The returned path has no suffix: for a
    // level named abc it ends in abc, next to abc_json.txt and abc_binary.txt.
    const fs::path project =
        Platform::Engine::Application::StreamingAssetsPath() / "campaignfiles" / "projectdirectory";
    const std::string base = (folder / name).string();
    WriteBytes(base + "_json.txt", ReadBytes(project / (name + ".json")));
    Utility::MemoryStream raw(ReadBytes(project / (name + ".binary")));
    Utility::MemoryStream packed;
    Utility::IOCompression::Compress(raw, packed);
    WriteBytes(base + "_binary.txt", packed.Bytes());
    return base;
  }

  fs::path folder;
};

TEST_F(CampaignLevelsTest, EachCampaignLevelIsShippedAndWonByItsOwnInput) {
  const auto names = CampaignLevels();
  // Without a lower bound, an empty record would let the loop below pass with nothing checked.
  EXPECT_GE(names.size(), 6u);
  const fs::path meta = Platform::Engine::Application::StreamingAssetsPath() / "campaignfiles" / "projectmetadirectory";
  for (const auto& name : names) {
    // Adds the level's name to every failure in this round, since all levels share one test.
    SCOPED_TRACE(name);
    EXPECT_TRUE(fs::exists(meta / (name + ".json")) && fs::exists(meta / (name + ".binary")));
    const std::string base = Stored(name);
    const fs::path input = fs::path(TAMBLE_SOURCE_DIR) / "tests" / "app" / "campaign" / (name + "_input.json");
    // Both runs use the same stored copy and differ in input and limit. The second shows that the
    // victory comes from the input and not from the level ending by itself.
    const auto won = Runner().Run({base, 10, input.string()});
    EXPECT_EQ(won.outcome, "victory") << won.error;
    const auto idle = Runner().Run({base, 3, std::nullopt});
    EXPECT_EQ(idle.outcome, "running") << "standing still wins nothing";
  }
}

// The game loads them as the campaign manager asks: through the project
// store, shipped files under "CampaignFiles", with the standard assets.
TEST_F(CampaignLevelsTest, EachLoadsThroughTheProjectStore) {
  using GraphicalInterface::Editor::ProjectFileManager;
  using GraphicalInterface::Editor::ProjectHandler;
  GraphicalInterface::Utility::TryInitialize();
  // Capturing starts before the first load, so the count after the loop covers all levels.
  TestSupport::LogCapture log;
  for (const auto& name : CampaignLevels()) {
    SCOPED_TRACE(name);
    ProjectHandler::ProjectPtr loaded;
    bool done = false;
    // The callback writes to locals of this round by reference, so the round has to wait for it.
    ASSERT_TRUE(ProjectHandler::LoadProject(
        name, true,
        [&](ProjectHandler::ProjectPtr project) {
          loaded = std::move(project);
          done = true;
        },
        ProjectHandler::PathType::STREAMING, ProjectFileManager::campaignFilesDirectoryPath));
    // The load may finish in a later frame, so frames are run until the callback has come, 1000 at
    // most. If it never comes, loaded stays null and the next check ends the test.
    for (int i = 0; i < 1000 && !done; ++i) Frames(1);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetReferenceName(), name);
    loaded->Destroy();
  }
  // Counted before the load of a missing level below, so anything that one logs does not matter
  // here.
  EXPECT_EQ(log.Count(Debug::LogType::Error), 0u);
  EXPECT_FALSE(ProjectHandler::LoadProject("no_such_level", true, {}, ProjectHandler::PathType::STREAMING,
                                           ProjectFileManager::campaignFilesDirectoryPath))
      << "missing files start no load";
  ProjectHandler::ReleaseAll();
  GraphicalInterface::Utility::ResetForTests();
}

}  // namespace
}  // namespace AppTest
