/*
 * Builds a fresh shell around each test and takes it down again. SetUp clears the static state and
 * installs doubles that share the fixture's journal, keeping raw pointers through which tests
 * steer them. Tests then either build a persistent host directly or register scenes and run frames
 * from ENTRY to the main menu. TearDown empties the same static slots, so nothing there still
 * points at the fixture's journal when it is destroyed.
 */
#include "shell/support/ShellFixture.h"

#include "platform/engine/Templates.h"
#include "shell/scenes/EntrySection.h"
#include "shell/scenes/Scenes.h"
#include "shell/utility/Utility.h"

namespace ShellTest {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::SceneObject;

// Sections are registered by type alone, with no place to pass a journal, so they reach it through
// this static. While it is null they skip their notes.
Journal* RecordingSection::journal = nullptr;

namespace {

// Runs at both ends of a test, so a test neither inherits shell state nor leaves it behind.
void ResetShell() {
  Utility::ResetForTests();
  ScenePersistent::ResetForTests();
  SceneHandler::ResetForTests();
  GraphicalInterfaceManager::ResetForTests();
  TambleEngine::Diagnostics::Clear();
}

// The slot takes ownership, so the raw pointer is read before the move and is valid only until the
// slot is given something else. Interface is named explicitly because the unique_ptr to the double
// must convert to the type that `install` accepts.
template <class Interface, class Double>
Double* InstallDouble(Journal& journal, void (*install)(std::unique_ptr<Interface>)) {
  auto recording = std::make_unique<Double>(journal);
  Double* raw = recording.get();
  install(std::move(recording));
  return raw;
}

}  // namespace

void ShellFixture::SetUp() {
  FoundationFixture::SetUp();
  ResetShell();
  online = &InstallFake();
  frontDoor = InstallDouble<OnlineFrontDoor, RecordingFrontDoor>(journal, &OnlineFrontDoor::Install);
  progression = InstallDouble<ProgressionServices, RecordingProgression>(journal, &ProgressionServices::Install);
  presentation = InstallDouble<PresentationServices, RecordingPresentation>(journal, &PresentationServices::Install);
  pages = InstallDouble<PageHandler, RecordingPageHandler>(journal, &PageHandler::Install);
  loadingScreens = InstallDouble<LoadingScreenManager::Screens, RecordingLoadingScreens>(journal, &LoadingScreenManager::Install);
  RecordingSection::journal = &journal;
  // Removes a value stored by an earlier run, so each test starts with this key absent.
  Platform::Engine::Preferences::DeleteKey("first_active");
}

// The foundation goes down first, while the doubles and the section journal are still in place for
// calls made during that step. The doubles are released afterwards, so `frontDoor`, `pages` and
// the other raw pointers must not be used from then on.
void ShellFixture::TearDown() {
  FoundationFixture::TearDown();
  PlayingProject::SetLookup({});
  OnlineFrontDoor::Install(nullptr);
  ProgressionServices::Install(nullptr);
  PresentationServices::Install(nullptr);
  PageHandler::Install(nullptr);
  LoadingScreenManager::Install(nullptr);
  RecordingSection::journal = nullptr;
  Platform::Engine::Templates::Unregister(Scenes::persistentHostTemplate);
  ResetShell();
}

// Children are created in the order given, whatever their invoke order: {2, 1} makes "m2" and then
// "m1". Repeated numbers give managers whose journal entries cannot be told apart.
SceneObject& ShellFixture::MakeHost(std::initializer_list<int> invokeOrders) {
  SceneObject* host = SceneObject::Create("ScenePersistent");
  host->AddComponent<ScenePersistent>();
  for (const int order : invokeOrders) {
    SceneObject* child = SceneObject::Create("manager", host);
    child->AddComponent<RecordingManager>(journal, "m" + std::to_string(order)).invokeOrder = order;
  }
  return *host;
}

void ShellFixture::RegisterGameScenes(std::initializer_list<int> invokeOrders) {
  // The host callback runs later, when the array behind the initializer_list may be gone, so the
  // numbers are copied into a vector that the lambda owns. It also captures the fixture, which is
  // why TearDown unregisters the template.
  const std::vector<int> orders(invokeOrders);
  Scenes::RegisterPersistentHost([this, orders](SceneObject& host) {
    for (const int order : orders) {
      SceneObject* child = SceneObject::Create("manager", &host);
      child->AddComponent<RecordingManager>(journal, "m" + std::to_string(order)).invokeOrder = order;
    }
  });
  Scenes::RegisterStartupScenes();
  Scenes::RegisterSectionScene<RecordingSection>(SceneIndex::MAINMENU, "MAINMENU", GraphicalInterfaceManager::SectionType::MAINMENU);
  Scenes::RegisterSectionScene<RecordingEditorSection>(SceneIndex::EDIT, "EDIT", GraphicalInterfaceManager::SectionType::EDITOR);
}

// Call RegisterGameScenes first, so that ENTRY and MAINMENU exist.
bool ShellFixture::StartUpToMainMenu(int limit) {
  Platform::Engine::SceneManager::LoadScene(static_cast<int>(SceneIndex::ENTRY));
  return FramesUntil(
      [] {
        const Section* section = GraphicalInterfaceManager::CurrentSection();
        // The scene index alone is not enough: the section may still be missing or not yet
        // initialised, so the pointer is tested before IsInit.
        return SceneHandler::CurrentSceneIndex() == SceneIndex::MAINMENU && section && section->IsInit();
      },
      limit);
}

}  // namespace ShellTest
