// The photo pages under a recording wizard, run headless through the real
// UI handler, input snapshot and canvas dispatch on the manual clock: the
// dialog and speech-bubble templates registered, a fake camera (or none),
// scripted permissions, a live graphics context, loading screens and the
// wizard's steps back recorded.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "photo/camera/CameraManager.h"
#include "photo/pages/CreateBlueprintSteps.h"
#include "photo/pages/CreatePhotoTab.h"
#include "photo/pages/PhotoPageTemplates.h"
#include "photo/pages/SelectionPhotoOrigin.h"
#include "photo/pages/TakePhotoTab.h"
#include "photo/support/CameraFixture.h"
#include "photo/support/FakeCamera.h"
#include "photo/support/ScriptedPermissions.h"
#include "platform/engine/Component.h"
#include "platform/engine/World.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Input.h"
#include "platform/ui/Localization.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedInput.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/support/UIFixture.h"
#include "shell/utility/Utility.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"
#include "widgets/OverlayTemplates.h"
#include "widgets/OverlaysInstall.h"
#include "widgets/TextBubbleInterface.h"
#include "widgets/TextBubbleTemplates.h"
#include "widgets/UIHelper.h"
#include "widgets/support/DialogFixture.h"

namespace PhotoTest {

// The UI handler's frame work once a frame, as the scene's section runs it.
class SectionDriver final : public Platform::Engine::Component {
protected:
  void Update() override { TambleEngine::GraphicalInterface::UIHandler::UpdateUI(); }
};

// The wizard: notes every step back.
class RecordingWizard final : public TestSupport::TestPage,
                              public TambleEngine::GraphicalInterface::Editor::CreateBlueprintSteps {
public:
  int backs = 0;
  void BackOneStep() override { ++backs; }
};

// Pop-up loading screens noted as "begin:<text> popup=<0|1> progress=<0|1> min=<s> override=<0|1>" and "end:<type>".
class NotedLoadingScreens final : public TambleEngine::GraphicalInterface::LoadingScreenManager::Screens {
public:
  using Manager = TambleEngine::GraphicalInterface::LoadingScreenManager;
  explicit NotedLoadingScreens(std::vector<std::string>& initialNotes) : notes(initialNotes) {}
  void BeginLoading(const std::string& text, Manager::LoadingType type, bool displayProgress, float minimumLoadingTime,
                    bool canBeOverriden, TambleEngine::GraphicalInterface::Utility::ActionDelegate began,
                    TambleEngine::GraphicalInterface::Utility::ActionDelegate,
                    const std::optional<std::string>&) override {
    // The page system's own loading screen of every page move is not ours.
    if (type != Manager::LoadingType::POPUPSCREEN) {
      if (began) began();
      return;
    }
    notes.push_back("begin:" + text + " popup=" + (type == Manager::LoadingType::POPUPSCREEN ? "1" : "0") +
                    " progress=" + (displayProgress ? "1" : "0") + " min=" + std::to_string(minimumLoadingTime) +
                    " override=" + (canBeOverriden ? "1" : "0"));
    if (began) began();
  }
  void HandleLoading(float, const std::string&) override {}
  void EndLoading(Manager::EndLoadingType type, const std::optional<std::string>&) override {
    notes.push_back("end:" + std::to_string(static_cast<int>(type)));
  }
  bool IsShowingLoadingScreen() const override { return false; }
  std::vector<std::string>& notes;
};

class PhotoPageFixture : public UIFixture {
protected:
  using CameraManager = TambleEngine::GraphicalInterface::Editor::CameraManager;
  using TakePhotoTab = TambleEngine::GraphicalInterface::Editor::TakePhotoTab;
  using CreatePhotoTab = TambleEngine::GraphicalInterface::Editor::CreatePhotoTab;
  using SelectionPhotoOrigin = TambleEngine::GraphicalInterface::Editor::SelectionPhotoOrigin;
  using ConfirmScreen = TambleEngine::GraphicalInterface::ConfirmScreen;
  using State = TambleEngine::GraphicalInterface::ReportCallback::ReportCallbackState;
  using Vector2 = Platform::UI::Vector2;

  void SetUp() override {
    using namespace TambleEngine::GraphicalInterface;
    Platform::UI::Screen::SetSizeOverride(1080, 2160);
    Platform::UI::Input::Reset();
    Platform::UI::Input::SetMousePresent(true);
    CanvasEventCaller::SetLockedFrames(0);
    UIFixture::SetUp();
    Context();
    LoadingScreenManager::Install(std::make_unique<NotedLoadingScreens>(loadingNotes));
    MenuSoundPlayer::Install(std::make_unique<RecordingSounds>(sounds));
    ButtonInterface::ResetForTests();
    SceneObject::Create("EventSystem")->AddComponent<Platform::UI::EventSystem>();
    UIServices::Install(std::make_unique<Overlays::OverlayUIServices>());
    OverlayTemplates::Register();
    TextBubbleTemplates::Register();
    DialogTemplates::Register();
    OverlayTemplates::AddManagers(ScenePersistent::Instance()->GetSceneObject());
    auto source = std::make_unique<FakeCameraSource>(feed);
    camera = source.get();
    Platform::Device::CameraSource::Install(std::move(source));
    Platform::Device::PermissionProvider::Install(std::make_unique<ScriptedPermissions>(permissions));
    CameraManager::ResetForTests();

    BuildPages();
    other = &AddPage<TestSupport::SettingsPage>("Other");
    EXPECT_LT(InitializeUI(), 100);
    SceneObject::Create("Section")->AddComponent<SectionDriver>();
    StartPages();
  }

  // The pages under test: the photo pages under a recording wizard.
  virtual void BuildPages() {
    wizard = &AddPage<RecordingWizard>("CreateBlueprint");
    pages = TambleEngine::GraphicalInterface::Editor::PhotoPageTemplates::Build(wizard->GetSceneObject(), *rootUIPages);
    BuildMorePages(wizard->GetSceneObject());
  }
  virtual void StartPages() {
    wizard->GoTo();
    Frames(2);
  }

  void TearDown() override {
    using namespace TambleEngine::GraphicalInterface;
    UIHelper::DestroyAllHelperObjects();
    TextBubbleInterface::DestroyAll();
    UIHelper::ResetForTests();
    CameraManager::ResetForTests();
    Platform::Device::CameraSource::Install(std::make_unique<Platform::Device::NoCameraSource>());
    Platform::Device::PermissionProvider::Install(nullptr);
    DialogTemplates::Unregister();
    TextBubbleTemplates::Unregister();
    OverlayTemplates::Unregister();
    MenuSoundPlayer::Install(nullptr);
    ButtonInterface::ResetForTests();
    UIFixture::TearDown();
    LoadingScreenManager::Install(nullptr);
    CanvasEventCaller::SetLockedFrames(0);
    Platform::UI::Input::Reset();
    Platform::UI::Screen::ClearSizeOverride();
  }

  // Further step pages of the wizard, built before the UI starts.
  virtual void BuildMorePages(SceneObject& /*wizardObject*/) {}

  void InstallNoCamera() {
    camera = nullptr;
    Platform::Device::CameraSource::Install(std::make_unique<Platform::Device::NoCameraSource>());
  }

  // Enters the take-photo page with a report callback that notes the state.
  void EnterTakePhoto() {
    pages.takePhoto->GoTo(std::make_shared<TambleEngine::GraphicalInterface::ReportCallback>(
                              [this](State state) { reports.push_back(state); }),
                          nullptr);
    Frames(2);
  }

  static void Tap(Vector2 at) {
    Platform::UI::ScriptedInput::PressMouse(at);
    Frames(1);
    Platform::UI::ScriptedInput::ReleaseMouse();
    Frames(1);
  }

  // The screen point at the preview's ST coordinates.
  Vector2 PreviewPoint(Vector2 st) const {
    return TambleEngine::GraphicalInterface::Utility::RectSTCoordToScreenPos(
        Platform::UI::RectTransform::Of(*pages.takePhoto->photoDisplayObject), st);
  }

  static std::vector<ConfirmScreen*> OpenDialogs() {
    std::vector<ConfirmScreen*> open;
    for (ConfirmScreen* screen : Platform::Engine::World::FindComponents<ConfirmScreen>()) {
      if (!screen->IsDestroying()) open.push_back(screen);
    }
    return open;
  }

  // Answers the one dialog on show once its cool-down has passed. Outside
  // a running scene a dialog is not initialised as it is made: that is done
  // here, as the scene's UI handler would.
  void Answer(bool confirm) {
    const auto open = OpenDialogs();
    ASSERT_EQ(open.size(), 1u);
    ConfirmScreen& dialog = *open.front();
    for (auto* element :
         dialog.GetSceneObject().GetComponentsInChildren<TambleEngine::GraphicalInterface::UIElement>(true)) {
      if (element->IsInit()) continue;
      element->StartUp();
      element->Init();
    }
    Frames(8);  // past the cool-down
    (confirm ? *dialog.confirmButton : *dialog.cancelButton).OnPointerUpEvent(false);
    Frames(2);
  }

  // Closes the character's speech bubble, as the player's last tap does.
  static void FinishBubble() {
    using TambleEngine::GraphicalInterface::TextBubbleInterface;
    ASSERT_EQ(TextBubbleInterface::ObjectList().size(), 1u);
    TextBubbleInterface::ObjectList().front()->DestroyInterface();
    Frames(30);
  }

  bool Shown(const Platform::Engine::Handle<TambleEngine::GraphicalInterface::ButtonInterface>& button) const {
    return button && button->GetSceneObject().ActiveInHierarchy();
  }

  FakeFeed feed;
  FakeCameraSource* camera = nullptr;
  PermissionScript permissions;
  std::vector<std::string> loadingNotes;
  std::vector<std::string> sounds;
  std::vector<State> reports;
  RecordingWizard* wizard = nullptr;
  TestSupport::SettingsPage* other = nullptr;
  TambleEngine::GraphicalInterface::Editor::PhotoPageTemplates::Pages pages;
};

}  // namespace PhotoTest
