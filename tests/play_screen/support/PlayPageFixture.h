// A running game as the play page sees it: the start-up, entry, main-menu
// and editor scenes with the real UI handler, a play page in each section
// scene, the persistent host with the camera, audio, health and signal
// managers, the play simulation with deterministic scripts on an offscreen
// context, a 640 x 360 touch screen drawn offscreen, the shipped level FirstSteps and a
// fresh recording of the play page's services. Timelines run on the manual
// clock at 60 frames a second.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine_objects/Creator.h"
#include "engine_objects/Native/GameObject.h"
#include "foundation/IOCompression.h"
#include "foundation/MemoryStream.h"
#include "level/GameSession.h"
#include "level/Scene.h"
#include "level/Systems/Creator.h"
#include "level/support/TestProject.h"
#include "platform/engine/Application.h"
#include "platform/render/GraphicsContext.h"
#include "platform/ui/Input.h"
#include "platform/ui/Screen.h"
#include "platform/ui/support/UIRenderSupport.h"
#include "play_screen/AudioManager.h"
#include "play_screen/PlayManager.h"
#include "play_screen/PlayPageServices.h"
#include "play_screen/PlayPageTemplate.h"
#include "play_screen/UICameraManager.h"
#include "shell/pages/PageHandler.h"
#include "shell/pages/UIHandler.h"
#include "shell/scenes/PlayingProject.h"
#include "shell/scenes/Scenes.h"
#include "shell/support/ShellFixture.h"
#include "shell/utility/UtilityTemplates.h"
#include "simulation/SheetMedia.h"
#include "simulation/SimulationInstall.h"
#include "widgets/DialogTemplates.h"

namespace PlayPageTest {

using namespace TambleEngine;
using GraphicalInterface::PlayManager;

class ShellRecordingSection final : public ShellTest::RecordingSection {};

class PlayPageFixture : public ShellTest::ShellFixture {
protected:
  static constexpr double frame = 1.0 / 60.0;
  static constexpr int screenWidth = 640;
  static constexpr int screenHeight = 360;
  using SceneIndex = GraphicalInterface::SceneHandler::SceneIndex;
  using Type = GraphicalInterface::GraphicalInterfaceManager::SectionType;

  void SetUp() override {
    namespace GI = GraphicalInterface;
    ShellFixture::SetUp();
    // The shell fixture forgets the play tick's hook, which a level sets up once per process.
    GI::PlayingProject::SetLookup([]() -> GI::PlayingProject* { return Play::Project::GetPlayingProject(); });
    GI::PageHandler::Install(nullptr);
    Platform::UI::Screen::SetSizeOverride(screenWidth, screenHeight);
    Platform::UI::Input::Reset();
    Platform::UI::Input::SetMousePresent(false);
    DataType::Native::GameObject::Register();
    Play::Simulation::Install({.deterministicScripts = true});
    // A context another suite keeps alive in this process is drawn into instead.
    if (Platform::Render::GraphicsContext* live = Platform::Render::GraphicsContext::Current();
        live && !RenderTest::ContextHolder()) {
      live->SetScreenSize(screenWidth, screenHeight);
    } else {
      UITest::RenderContext(screenWidth, screenHeight);
    }
    GI::DialogTemplates::Register();
    auto recording = std::make_unique<GI::RecordingPlayPageServices>();
    services = recording.get();
    GI::PlayPageServices::Install(std::move(recording));
    auto bookkeeping = std::make_unique<GI::RecordingFinishLevelServices>();
    finishServices = bookkeeping.get();
    GI::FinishLevelServices::Install(std::move(bookkeeping));
    GI::PlayManager::ResetStaticVariables();
    GI::Scenes::RegisterPersistentHost([](Platform::Engine::SceneObject& host) {
      GI::AudioManager::Build(host);
      GI::UICameraManager::Build(host);
      GI::PlayPageTemplate::AddManagers(host);
    });
    GI::Scenes::RegisterStartupScenes();
    GI::Scenes::RegisterSectionScene(SceneIndex::MAINMENU, "MAINMENU", Type::MAINMENU, typeid(ShellRecordingSection),
                                     [](Platform::Engine::SceneObject& object) {
                                       object.AddComponent<ShellRecordingSection>();
                                       GI::PlayPageTemplate::AddToScene();
                                     });
    GI::Scenes::RegisterSectionScene(SceneIndex::EDIT, "EDIT", Type::EDITOR, typeid(ShellTest::RecordingEditorSection),
                                     [](Platform::Engine::SceneObject& object) {
                                       object.AddComponent<ShellTest::RecordingEditorSection>();
                                       GI::PlayPageTemplate::AddToScene();
                                     });
    ASSERT_TRUE(StartUpToMainMenu());
    ASSERT_TRUE(FramesUntil([] { return GI::UIHandler::IsInit(); }));
    page = GI::Utility::GetObjectInScene<PlayManager>();
    ASSERT_NE(page, nullptr);
  }

  void TearDown() override {
    namespace GI = GraphicalInterface;
    if (project && !project->IsDestroyed()) project->Destroy();
    project.reset();
    // The level is gone: the page, wherever it is, must not reach it any more.
    GI::PlayManager::ResetStaticVariables();
    GI::PlayPageServices::Install(nullptr);
    // The last applied record holds the level's metadata and its textures.
    GI::FinishLevelManager::finishData.reset();
    GI::FinishLevelServices::Install(nullptr);
    Play::Project::SetPlayingProject(nullptr);
    Play::Simulation::SheetMedia::Unregister();
    Play::Systems::Creator::Install({});
    DataType::Creator::RegisterGameObjects({});
    GI::DialogTemplates::Unregister();
    RenderTest::ReleaseContext();
    Platform::UI::Input::Reset();
    Platform::UI::Screen::ClearSizeOverride();
    ShellFixture::TearDown();
  }

  // Moves to the editor scene, whose play page then is `page`.
  bool EnterEditor() {
    namespace GI = GraphicalInterface;
    GI::SceneHandler::GoToScene(SceneIndex::EDIT, {}, {}, GI::LoadingScreenManager::LoadingType::FULLSCREEN, false);
    const bool entered = FramesUntil([] {
      const GI::Section* section = GI::GraphicalInterfaceManager::CurrentSection();
      return GI::SceneHandler::CurrentSceneIndex() == SceneIndex::EDIT && section && section->IsInit() &&
             GI::UIHandler::IsInit();
    });
    page = GI::Utility::GetObjectInScene<PlayManager>();
    return entered && page;
  }

  static std::filesystem::path Levels() { return Platform::Engine::Application::StreamingAssetsPath() / "levels"; }
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  static std::vector<std::uint8_t> ReadBinary(const std::string& name) {
    const std::string packed = Read(Levels() / (name + "_binary.txt"));
    Utility::MemoryStream input(std::vector<std::uint8_t>(packed.begin(), packed.end()));
    Utility::MemoryStream output;
    Utility::IOCompression::Decompress(input, output);
    return output.Bytes();
  }

  // FirstSteps, or its document changed by `edit` first.
  Play::Project& LoadLevel(const std::function<void(std::string&)>& edit = {}) {
    std::string json = Read(Levels() / "FirstSteps_json.txt");
    if (edit) edit(json);
    project = std::make_unique<LevelTest::TestProject>(json, ReadBinary("FirstSteps"));
    project->InitializeResources();
    return *project;
  }

  // Destroys the level and lets the page forget it, as a caller that made it does.
  void ForgetLevel() {
    if (project && !project->IsDestroyed()) project->Destroy();
    page->Set(nullptr, false, false, false, nullptr, nullptr);
    project.reset();
  }

  // A shared level's record.
  static std::shared_ptr<BaseMetaData> SharedRecord() {
    auto record = std::make_shared<Record>();
    record->uuid = "level-uuid";
    record->name = "First Steps";
    record->type = "CLASSIC";
    record->creatorID = "creator";
    return record;
  }

  // Sets the level and goes to the page with a callback noting the state it receives.
  void Open(bool campaign = false, std::shared_ptr<BaseMetaData> record = SharedRecord()) {
    if (!project) LoadLevel();
    page->Set(project.get(), true, false, campaign, nullptr, std::move(record));
    auto callback = std::make_shared<GraphicalInterface::ReportCallback>(
        [this](GraphicalInterface::ReportCallback::ReportCallbackState state) { reported.push_back(state); });
    page->GoTo(callback, nullptr);
  }

  // Begins the level again on the current page, reporting to a new callback.
  void Replay() {
    page->SetReportCallback(std::make_shared<GraphicalInterface::ReportCallback>(
        [this](GraphicalInterface::ReportCallback::ReportCallbackState state) { reported.push_back(state); }));
    page->SwitchProject(project.get(), true, false, false, nullptr, SharedRecord());
  }

  // Runs frames until the play has started (the start action ran).
  bool UntilRunning() {
    return FramesUntil([] { return PlayManager::IsGameRunning(); }, 600);
  }
  void Run(double seconds) { Frames(static_cast<int>(seconds / frame + 0.5), frame); }

  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& [name, properties] : online->events) names.push_back(name);
    return names;
  }
  const nlohmann::ordered_json* Event(const std::string& name) const {
    for (const auto& [eventName, properties] : online->events) {
      if (eventName == name) return &properties;
    }
    return nullptr;
  }
  int Count(const std::string& prefix) const {
    int count = 0;
    for (const std::string& line : services->journal) count += line.starts_with(prefix) ? 1 : 0;
    return count;
  }
  Play::Player::GameSession& Session() const { return *project->GetGameSession(); }

  class Record final : public BaseMetaData {
  public:
    void FetchAvatarSprite(AvatarCallback) override {}
    void FetchThumbnail(ThumbnailCallback, bool) override {}
  };

  std::unique_ptr<LevelTest::TestProject> project;
  GraphicalInterface::RecordingPlayPageServices* services = nullptr;
  GraphicalInterface::RecordingFinishLevelServices* finishServices = nullptr;
  PlayManager* page = nullptr;
  std::vector<GraphicalInterface::ReportCallback::ReportCallbackState> reported;
};

}  // namespace PlayPageTest
