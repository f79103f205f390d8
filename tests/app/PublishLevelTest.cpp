// A level published by one player through the embedded cloud, with the
// cloud's moderation running, and downloaded and loaded by another: names
// and script texts outside ASCII survive, the loaded project saves as the
// published one did, and a refused level fails with its label and leaves
// no object behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "cloud_functions/LevelFunctions.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/ProjectMetaData.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/MD5.h"
#include "foundation/support/TempFolder.h"
#include "level/ScriptData.h"
#include "online/LevelHandler.h"
#include "online/NetworkManager.h"
#include "online/PublishRunner.h"
#include "online/SharedLevelFile.h"
#include "platform/engine/UriData.h"
#include "platform/cloud/local/Caller.h"
#include "platform/cloud/local/LocalCloudServer.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/utility/Utility.h"
#include "simulation/support/ShippedAssetsFixture.h"

namespace AppTest {
namespace {

using namespace TambleEngine;
using GraphicalInterface::LevelHandler;
using Network::PublishRunner;
using ProjectPtr = std::shared_ptr<Edit::Project>;
using Bytes = std::vector<std::uint8_t>;

// What the publish shows on the loading screen.
class RecordingScreens final : public GraphicalInterface::LoadingScreenManager::Screens {
public:
  using Manager = GraphicalInterface::LoadingScreenManager;
  void BeginLoading(const std::string&, Manager::LoadingType, bool, float, bool,
                    GraphicalInterface::Utility::ActionDelegate, GraphicalInterface::Utility::ActionDelegate,
                    const std::optional<std::string>&) override {}
  // A pair equal to the last one kept is skipped, so a step reported over many frames leaves one
  // entry. Calls (0, A), (0, A), (0.25, A) leave two, while a pair that comes back after another
  // is kept again.
  void HandleLoading(float progress, const std::string& text) override {
    if (shown.empty() || shown.back() != std::make_pair(progress, text)) shown.emplace_back(progress, text);
  }
  void EndLoading(Manager::EndLoadingType, const std::optional<std::string>&) override { ++ended; }
  bool IsShowingLoadingScreen() const override { return false; }
  std::vector<std::pair<float, std::string>> shown;
  int ended = 0;
};

// 31 sets the five lowest flag bits together. Saved uses it for the published project and the
// loaded one alike, since texts saved under different flags could not be compared.
constexpr auto publishFlags = static_cast<SerializeAttribute::Flag>(31);
// Serves as both level name and script text. In UTF-8 the umlauts take two bytes each and the
// umbrella three, so a step that cuts or re-encodes bytes shows up in the comparison.
const std::string daisy = "Gänseblümchen ☂";

// Runs one local cloud and the device's data path inside a temporary folder. Players made by
// Runner share that server but have folders of their own, so what bob loads has come through the
// cloud.
class PublishLevelTest : public ShippedAssetsFixture {
protected:
  void SetUp() override {
    ShippedAssetsFixture::SetUp();
    // The data path is shared by the whole program, so the old one is kept for TearDown to put
    // back.
    original = Platform::Engine::Application::PersistentDataPath();
    Platform::Engine::Application::SetPersistentDataPath(folder.Path("device"));
    std::filesystem::create_directories(folder.Path("device"));
    Utility::FUtility::MD5::Load();
    GraphicalInterface::Utility::TryInitialize();
    Platform::Cloud::Local::LocalCloudServer::Options options;
    options.folder = folder.Path("cloud");
    server = std::make_shared<Platform::Cloud::Local::LocalCloudServer>(options);
    CloudFunctions::LevelFunctions::Serve(*server, &Network::SharedLevelFile::CheckDocument);
  }
  void TearDown() override {
    // Projects and the network manager go first, then the server finishes its pending work before
    // the fixture drops its pointer. The data path is restored last, and MD5::Load follows that
    // change just as it does in SetUp.
    GraphicalInterface::Editor::ProjectHandler::ReleaseAll();
    NetworkManager::Reset();
    server->WaitUntilIdle();
    server.reset();
    GraphicalInterface::Utility::ResetForTests();
    Platform::Engine::Application::SetPersistentDataPath(original);
    Utility::FUtility::MD5::Load();
    ShippedAssetsFixture::TearDown();
  }

  // The shipped first level as a classic project of that name, with a picture.
  static ProjectPtr FirstSteps(const std::string& name) {
    std::string error;
    const std::string json = Read(Levels() / "FirstSteps_json.txt");
    auto loaded = Edit::Project::TryLoad(json, ReadBinary("FirstSteps"), SerializeAttribute::Flag::Edit, true, error);
    EXPECT_TRUE(loaded) << error;
    // The deleter takes over from the unique_ptr that TryLoad returned. It calls Destroy only on a
    // project that is not destroyed yet, so a test may destroy one by hand earlier.
    ProjectPtr project(loaded.release(), [](Edit::Project* done) {
      if (!done->IsDestroyed()) done->Destroy();
      delete done;
    });
    auto metaData = std::make_shared<ProjectMetaData>("{}", std::span<const std::uint8_t>());
    metaData->name = name;
    metaData->referenceName = "B1";
    metaData->appVersion = "1.5.0";
    metaData->projectType = Play::ProjectType::CLASSIC;
    auto picture = std::make_shared<Platform::Render::Texture2D>(64, 32);
    // One colour for each pixel: 64 * 32 = 2048 entries, which must follow the texture's size if
    // that changes.
    picture->SetPixels32(std::vector<Platform::Render::Color32>(64 * 32, {240, 236, 220, 255}));
    picture->Apply(false, false);
    metaData->publishedThumbnail = picture;
    project->SetProjectMetaData(metaData);
    return project;
  }

  // Gives the JSON half only; the binary half is dropped, so comparisons built on this say nothing
  // about the blobs.
  static std::string Saved(Edit::Project& project) {
    std::string json;
    Bytes bytes;
    project.Save(json, bytes, publishFlags);
    return json;
  }

  // The saved document less the standard-asset placeholders that the load's
  // merge added beside the published resources, and the resource counter
  // that the merge moved on.
  static Json WithoutMergedAssets(const std::string& saved, const std::string& published) {
    Json document = Json::parse(saved);
    const Json original = Json::parse(published);
    for (auto& [table, resources] : document["resourceDict"].items()) {
      // The published document is const, and operator[] on a const Json must not be asked for a
      // missing key, hence the contains test. A null kept means the published level had no such
      // table.
      const Json* kept = original["resourceDict"].contains(table) ? &original["resourceDict"][table] : nullptr;
      Json filtered = Json::array();
      for (const auto& resource : resources) {
        // Both conditions are needed. A dummy whose name the published table also has stays, a
        // dummy with a new name goes, and a new resource without the dummy mark stays, so that it
        // makes the comparison fail.
        const bool added =
            resource.contains("dummy") && (!kept || std::none_of(kept->begin(), kept->end(), [&](const Json& r) {
              return r.value("name", "") == resource.value("name", "");
            }));
        if (!added) filtered.push_back(resource);
      }
      resources = filtered;
    }
    document["resourceNrCounter"] = original["resourceNrCounter"];
    return document;
  }

  PublishRunner Runner(const std::string& player) {
    return PublishRunner(server, folder.Path(player), "tamble-levels", [] { Frames(1); });
  }

  // The files under the cloud folder's levels/ and thumbnails/.
  std::vector<std::string> StoredObjects() const {
    std::vector<std::string> objects;
    for (const char* area : {"levels", "thumbnails"}) {
      const std::filesystem::path root = std::filesystem::path(folder.Path("cloud")) / area;
      // Iterating a folder that does not exist throws, and an area has no folder if nothing was
      // stored there; skipping it gives the empty list the refusal test expects.
      if (!std::filesystem::exists(root)) continue;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) objects.push_back(entry.path().string());
      }
    }
    return objects;
  }

  TestSupport::TempFolder folder;
  std::shared_ptr<Platform::Cloud::Local::LocalCloudServer> server;

private:
  std::filesystem::path original;
};

TEST_F(PublishLevelTest, ALevelWithTextOutsideAsciiComesBackEqual) {
  ProjectPtr project = FirstSteps(daisy);
  auto scripts = project->GetAllResources<Play::ScriptData>();
  ASSERT_FALSE(scripts.empty());
  // Changed before Saved runs, so the expected document and the upload both hold the new first
  // line.
  scripts.front()->GetCode()->code = "-- " + daisy + "\n" + scripts.front()->GetCode()->code;
  const std::string published = Saved(*project);

  PublishRunner::Result result;
  {
    auto alice = Runner("alice");
    ASSERT_TRUE(alice.SignIn());
    result = alice.Publish(project);
  }
  ASSERT_TRUE(result.passedModeration) << result.error;
  std::optional<Platform::Cloud::TableService::Item> row;
  // The row is read right after this call, so the test relies on the lambda having finished on the
  // cloud's thread by the time it returns.
  server->RunOnCloudThread([&] {
    const auto got = server->Tables().Get(Platform::Cloud::Local::Caller::Cloud(),
                                          {"KQ_Levels", {{"uuid", {{"S", result.uuid}}}}, "", {}});
    if (got.Ok()) row = *got.value;
  });
  ASSERT_TRUE(row);
  // The name is unescaped before it is compared; in percent escapes the "ä" would read %C3%A4.
  EXPECT_EQ(Platform::Engine::UriData::Unescape(row->at("name").at("S").get<std::string>()), daisy);
  EXPECT_EQ(row->at("md5").at("S"), result.md5);

  auto bob = Runner("bob");
  ASSERT_TRUE(bob.SignIn());
  std::optional<Bytes> downloaded;
  LevelHandler::GetProject(
      {result.uuid, result.md5}, [&](const Bytes& bytes) { downloaded = bytes; },
      [](const std::exception& failure) { ADD_FAILURE() << failure.what(); });
  // Each round lets the server finish and then runs a frame for the callbacks. A failed download
  // leaves the value empty, so the loop ends after 200 rounds and the assertion below stops the
  // test.
  for (int i = 0; i < 200 && !downloaded; ++i) {
    server->WaitUntilIdle();
    Frames(1);
  }
  ASSERT_TRUE(downloaded);
  // Kept apart from the pointer because the callback may hand over a null project: the wait then
  // ends at once and the assertion reports it.
  bool called = false;
  ProjectPtr loaded;
  LevelHandler::LoadProject(*downloaded, [&](ProjectPtr made) {
    called = true;
    loaded = std::move(made);
  });
  for (int i = 0; i < 400 && !called; ++i) Frames(1);
  ASSERT_TRUE(loaded);
  // The downloaded level takes the shipped standard player, whose editor tags
  // (selectable, movable, never deleted) reach the player instance.
  Json expected = Json::parse(published);
  const Json actual = WithoutMergedAssets(Saved(*loaded), published);
  auto& wanted = expected["resourceDict"]["Scene"][0]["instances"];
  const auto& got = actual["resourceDict"]["Scene"][0]["instances"];
  constexpr int player = 65536;
  constexpr int transformable = 32;
  // For instances with the player bit (65536) the loaded tag must also have bit 32, as in 65536 +
  // 32 = 65568. The tag is then copied into the expected document, so only this field is excused
  // from the full comparison. Stopping at the shorter list leaves a differing count to that
  // comparison.
  for (std::size_t i = 0; i < wanted.size() && i < got.size(); ++i) {
    if ((wanted[i]["tag"].get<int>() & player) == 0) continue;
    EXPECT_NE(got[i]["tag"].get<int>() & transformable, 0);
    wanted[i]["tag"] = got[i]["tag"];
  }
  EXPECT_EQ(actual, expected);
  const auto loadedScripts = loaded->GetAllResources<Play::ScriptData>();
  ASSERT_FALSE(loadedScripts.empty());
  EXPECT_TRUE(loadedScripts.front()->GetCode()->code.starts_with("-- " + daisy + "\n"));
  loaded->Destroy();
}

TEST_F(PublishLevelTest, ARefusedLevelFailsWithItsLabelAndLeavesNoObject) {
  auto screens = std::make_unique<RecordingScreens>();
  // The manager takes ownership, so this plain pointer is good only until Install(nullptr) below;
  // the recorded values have to be checked before that.
  auto* recorded = screens.get();
  GraphicalInterface::LoadingScreenManager::Install(std::move(screens));
  ProjectPtr project = FirstSteps("<b>x</b>");
  auto alice = Runner("alice");
  ASSERT_TRUE(alice.SignIn());
  const auto result = alice.Publish(project);
  EXPECT_FALSE(result.passedModeration);
  EXPECT_TRUE(result.error.ends_with("BadName.")) << result.error;
  // Pairs are matched exactly and in order, including the capital letter and trailing space that
  // set "Uploading Thumbnail... " apart from "Uploading thumbnail...". Progress starts again below
  // 1 with each new stage.
  const std::vector<std::pair<float, std::string>> shown = {
      {0.0f, "serializing project... "},  {0.25f, "serializing project... "}, {0.5f, "serializing project... "},
      {0.75f, "serializing project... "}, {0.0f, "Uploading Thumbnail... "},  {1.0f, "Uploading thumbnail..."},
      {0.5f, "Uploading Level... "},      {1.0f, "Uploading level..."}};
  EXPECT_EQ(recorded->shown, shown);
  EXPECT_EQ(recorded->ended, 0) << "a refusal is the caller's to show";
  GraphicalInterface::LoadingScreenManager::Install(nullptr);
  // Work the server still has pending could change the folders, so the listing waits for it.
  server->WaitUntilIdle();
  EXPECT_EQ(StoredObjects(), std::vector<std::string>{});
}

}  // namespace
}  // namespace AppTest
