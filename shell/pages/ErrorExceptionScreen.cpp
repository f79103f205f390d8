/*
 * Shows an error dialog built in code and offers it to the fatal-error front as an ErrorDialog.
 * The factory registers the template; Create instantiates a screen, fills it through Set and adds
 * it to AllScreenList, where membership means open. UpdateGraphics moves it from spinner to
 * percentage to button, and Confirm takes it off the list, destroys it and runs the gathered
 * callbacks. ScreenDialog reaches the screen through a handle, and the factory keeps one such
 * wrapper for each open screen.
 */
#include "shell/pages/ErrorExceptionScreen.h"

#include <algorithm>
#include <cmath>

#include "foundation/Debug.h"
#include "foundation/MinimalErrorDialog.h"
#include "platform/engine/Application.h"
#include "platform/engine/Clock.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/World.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"

namespace TambleEngine::GraphicalInterface::ErrorHandler {

using Platform::Engine::Handle;
using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

// One list shared by Create, Confirm, the wrappers and the factory, built on first use. New
// screens go to the back, so the last entry is the newest.
std::vector<Handle<ErrorExceptionScreen>>& ErrorExceptionScreen::AllScreenList() {
  static std::vector<Handle<ErrorExceptionScreen>> list;
  return list;
}

// A screen destroyed by other means than Confirm leaves its handle in the list. OpenScreen clears
// these out first, or the last entry could be a dead one.
void ErrorExceptionScreen::PruneDestroyed() {
  std::erase_if(AllScreenList(), [](const auto& screen) { return screen.IsDestroyed(); });
}

void ErrorExceptionScreen::RegisterTemplate() {
  Platform::Engine::Templates::Register(templatePath, [](SceneObject& root) {
    UI::Controls::AddCanvas(root, sortingOrder);
    UI::Image& shade = UI::Controls::CreateImage(root, "Shade", UI::BuiltinSprites::White(), UI::Palette::Shade);
    UI::RectTransform::Of(shade.GetSceneObject()).Stretch();
    UI::Image& panel = UI::Controls::CreatePanel(root, "Panel");
    UI::RectTransform::Of(panel.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {640, 360});
    SceneObject& body = panel.GetSceneObject();

    UI::Label& title = UI::Controls::CreateLabel(body, "Title", "Something went wrong", UI::Palette::kTitleSize,
                                                 UI::Palette::Danger);
    title.SetStyle(UI::FontStyle::Bold);
    title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
    UI::RectTransform::Of(title.GetSceneObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -24}, {580, 56});

    UI::Label& message = UI::Controls::CreateLabel(body, "Message", "");
    message.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
    message.SetWordWrap(true);
    // A long message shrinks from the body size down to 14 to fit its box.
    message.SetAutoSize(true, 14, UI::Palette::kBodySize);
    UI::RectTransform::Of(message.GetSceneObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -88}, {580, 140});

    UI::Image& spinner = UI::Controls::CreateImage(body, "Spinner", UI::BuiltinSprites::Ring(), UI::Palette::Accent);
    spinner.SetType(UI::Image::Type::Filled);
    spinner.SetFillMethod(UI::Image::FillMethod::Radial360);
    // The gap of a quarter makes the turning visible; a full ring would seem to stand still.
    spinner.SetFillAmount(0.75f);
    UI::RectTransform::Of(spinner.GetSceneObject()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 76}, {72, 72});

    UI::Label& percent = UI::Controls::CreateLabel(body, "Progress", "", UI::Palette::kSmallSize, UI::Palette::InkMuted);
    percent.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
    // Same anchor and position as the spinner, so the number sits in the middle of the ring.
    UI::RectTransform::Of(percent.GetSceneObject()).Place({0.5f, 0}, {0.5f, 0.5f}, {0, 76}, {120, 40});

    UI::Button& ok = UI::Controls::CreateButton(body, "Confirm", "OK");
    // The button covers 40 to 112 above the panel's bottom edge, the same band as the spinner
    // (centre 76, 36 to either side), because it takes the spinner's place when the upload ends.
    UI::RectTransform::Of(ok.GetSceneObject()).Place({0.5f, 0}, {0.5f, 0}, {0, 40}, {220, 72});

    // Waiting for the upload until told otherwise.
    percent.GetSceneObject().SetActive(false);
    ok.GetSceneObject().SetActive(false);

    // The component gets its widgets here. The other methods test these pointers for null, so a
    // missing widget loses its part of the dialog without stopping the rest.
    auto& screen = root.AddComponent<ErrorExceptionScreen>();
    screen.confirmButton = &ok;
    screen.errorText = &message;
    screen.loadingImage = &spinner;
    screen.progressText = &percent;
  });
}

ErrorExceptionScreen* ErrorExceptionScreen::Create(const std::exception& exception, bool quitApplication,
                                                   std::function<void()> callback) {
  SceneObject* instance = Platform::Engine::Templates::Instantiate(templatePath);
  ErrorExceptionScreen* screen = instance ? instance->GetComponent<ErrorExceptionScreen>() : nullptr;
  // Covers both a template that could not be instantiated and one without the component; in the
  // second case the copy must be destroyed again.
  if (!screen) {
    if (instance) Platform::Engine::World::Destroy(instance);
    Debug::LogError(std::string(className) + ".Create: Unable to load prefab (ErrorExceptionScreen).");
    return nullptr;
  }
  instance->KeepAcrossSceneLoads();
  screen->Set(exception, quitApplication, std::move(callback));
  // Listed only once it is filled, so a screen found through the list already has its text and
  // callbacks.
  AllScreenList().push_back(screen);
  return screen;
}

void ErrorExceptionScreen::Set(const std::exception& exception, bool quitApplication, std::function<void()> callback) {
  if (!confirmButton) Debug::LogError(std::string(className) + ".Start: Unable to find internal objects.");
  exceptionMessage_ = exception.what();
  AddCallback(std::move(callback));
  // Added after the caller's callback, because callbacks run in the order they were added and the
  // caller's must come before the quit.
  if (quitApplication) AddQuitApplicationCallback();
  if (errorText) errorText->SetText(PlainText(exceptionMessage_, quitApplication));
  // Keeps a second Set from adding another click listener to the same button.
  if (confirmButton && !confirmRegistered_) {
    confirmRegistered_ = true;
    confirmButton->OnClick().Add([handle = Handle<ErrorExceptionScreen>(this)] {
      if (auto* screen = handle.Get()) screen->Confirm();
    });
  }
}

std::string ErrorExceptionScreen::PlainText(std::string_view report, bool quitApplication) {
  constexpr std::string_view header = "Unhandled Exception!";
  std::string_view text = report;
  // Traced example: "Unhandled Exception!\nNet::Client: Loader.Open: Disk full\nmore" loses the
  // header and the line break, is cut to its first line, then drops "Net::Client: " and
  // "Loader.Open: ", leaving "Disk full". The closing advice follows on a new line.
  if (text.starts_with(header)) text.remove_prefix(header.size());
  while (!text.empty() && (text.front() == '\n' || text.front() == ' ')) text.remove_prefix(1);
  text = text.substr(0, text.find('\n'));
  // "Name::Of::Type: " and "Class.Method: " in front say where, not what.
  while (true) {
    const auto colon = text.find(": ");
    if (colon == std::string_view::npos) break;
    const std::string_view where = text.substr(0, colon);
    // A prefix goes only if it has no space and contains "::" or a dot, so "Could not open: x" and
    // "Error: x" stay whole.
    const bool isName = !where.empty() && where.find(' ') == std::string_view::npos &&
                        (where.find("::") != std::string_view::npos || where.find('.') != std::string_view::npos);
    if (!isName) break;
    text.remove_prefix(colon + 2);
  }
  std::string plain(text);
  // Reached, for example, when the report was nothing but the header.
  if (plain.empty())
    plain = quitApplication ? "Encountered error, quitting application." : "Encountered unknown error.";
  plain += quitApplication ? "\nThe game has to close. The details are kept in its log."
                           : "\nPlease try again. The details are kept in its log.";
  return plain;
}

void ErrorExceptionScreen::AddCallback(std::function<void()> callback) {
  if (callback) currentCallback_.push_back(std::move(callback));
}

void ErrorExceptionScreen::AddQuitApplicationCallback() {
  currentCallback_.push_back([] { Platform::Engine::Application::Quit(TambleEngine::ErrorHandler::MinimalErrorDialog::quitExitCode); });
}

void ErrorExceptionScreen::SetActive(SceneObject* object, bool active) {
  // Progress may be reported many times, so a widget already in the wanted state is left alone. A
  // null object is allowed.
  if (object && object->ActiveSelf() != active) object->SetActive(active);
}

void ErrorExceptionScreen::UpdateGraphics(float progress) {
  SceneObject* percent = progressText ? &progressText->GetSceneObject() : nullptr;
  SceneObject* spinner = loadingImage ? &loadingImage->GetSceneObject() : nullptr;
  SceneObject* button = confirmButton ? &confirmButton->GetSceneObject() : nullptr;
  // Zero or less puts the dialog back to waiting: upright spinner, no number, no button. The
  // middle range changes only the number and leaves spinner and button as they were.
  if (progress <= 0.0f) {
    SetActive(percent, false);
    SetActive(spinner, true);
    if (spinner) UI::RectTransform::Of(*spinner).SetLocalRotation(0.0f);
    SetActive(button, false);
  } else if (progress < 1.0f) {
    // Halves to even, as the default rounding mode does.
    const int shown = static_cast<int>(std::nearbyint(progress * 100.0f));
    // 0.125 shows "12%". 0.996 already shows "100%" although the button stays hidden until
    // progress reaches 1.
    if (progressText) progressText->SetText(std::to_string(shown) + "%");
    SetActive(percent, true);
  } else {
    SetActive(percent, false);
    SetActive(spinner, false);
    SetActive(button, true);
  }
}

void ErrorExceptionScreen::InvokeCallback() {
  // The actions are moved out before they run, so one that adds a callback does not disturb the
  // loop, and a second call does not repeat them.
  auto actions = std::move(currentCallback_);
  currentCallback_.clear();
  for (auto& action : actions) action();
}

void ErrorExceptionScreen::Confirm() {
  auto& list = AllScreenList();
  const auto self = std::find(list.begin(), list.end(), Handle<ErrorExceptionScreen>(this));
  if (self == list.end()) return;  // confirmed already
  // Leaves the list before the callbacks run. A second press then stops at the test above, and an
  // error raised by a callback does not find this dialog as the open one.
  list.erase(self);
  Platform::Engine::World::Destroy(&GetSceneObject());
  InvokeCallback();
}

void ErrorExceptionScreen::Update() {
  if (!loadingImage) return;
  auto& rect = UI::RectTransform::Of(loadingImage->GetSceneObject());
  // Scaled by the frame's duration, so the turning speed does not depend on the frame rate.
  rect.SetLocalRotation(rect.LocalRotation() + static_cast<float>(Platform::Engine::Clock::DeltaTime()) * spinnerSpeed);
}

namespace {

// What the fatal-error front holds: the dialog may be destroyed under it.
class ScreenDialog final : public TambleEngine::ErrorHandler::ErrorDialog,
                           public std::enable_shared_from_this<ScreenDialog> {
public:
  ScreenDialog(ErrorExceptionScreen* screen, bool autoConfirm) : screen_(screen), autoConfirm_(autoConfirm) {}

  bool IsOpen() const override {
    const auto& list = ErrorExceptionScreen::AllScreenList();
    // Both tests are needed: the handle may still resolve after Confirm, when the screen has
    // already left the list.
    return screen_.Get() && std::find(list.begin(), list.end(), screen_) != list.end();
  }
  void AddCallback(std::function<void()> callback) override {
    // Once the screen is gone, the callback is dropped without being run.
    if (auto* screen = screen_.Get()) screen->AddCallback(std::move(callback));
  }
  void AddQuitApplicationCallback() override {
    if (auto* screen = screen_.Get()) screen->AddQuitApplicationCallback();
  }
  void UpdateGraphics(float progress) override {
    auto* screen = screen_.Get();
    if (!screen) return;
    screen->UpdateGraphics(progress);
    // Without automatic confirming the player presses the button. confirmPosted_ keeps repeated
    // reports of full progress from posting more than one confirmation.
    if (!autoConfirm_ || progress < 1.0f || confirmPosted_) return;
    confirmPosted_ = true;
    // Confirmed on the next frame, away from whoever reported the progress.
    Platform::Engine::MainThreadDispatcher::Post([handle = screen_] {
      // The player may have confirmed before this runs; then the handle is empty or Confirm finds
      // the screen off the list.
      if (auto* open = handle.Get()) open->Confirm();
    });
  }

private:
  Handle<ErrorExceptionScreen> screen_;
  bool autoConfirm_;
  bool confirmPosted_ = false;
};

}  // namespace

ErrorExceptionScreenFactory::ErrorExceptionScreenFactory(bool autoConfirm) : autoConfirm_(autoConfirm) {
  // The template is shared, so a later factory finds it registered and leaves it alone.
  if (!Platform::Engine::Templates::Exists(ErrorExceptionScreen::templatePath)) ErrorExceptionScreen::RegisterTemplate();
}

ErrorExceptionScreen* ErrorExceptionScreenFactory::OpenScreen() {
  ErrorExceptionScreen::PruneDestroyed();
  const auto& list = ErrorExceptionScreen::AllScreenList();
  return list.empty() ? nullptr : list.back().Get();
}

std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> ErrorExceptionScreenFactory::FindOpenDialog() {
  return Wrap(OpenScreen());
}

std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> ErrorExceptionScreenFactory::Create(const std::exception& exception,
                                                                                             bool quitApplication,
                                                                                             std::function<void()> callback) {
  return Wrap(ErrorExceptionScreen::Create(exception, quitApplication, std::move(callback)));
}

std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> ErrorExceptionScreenFactory::Wrap(ErrorExceptionScreen* screen) {
  // Drops wrappers of closed screens first, so the cache does not grow with each error. A caller
  // still holding one keeps a valid object that reports itself closed.
  std::erase_if(dialogs_, [](const auto& entry) { return !entry.second->IsOpen(); });
  if (!screen) return nullptr;
  const Handle<ErrorExceptionScreen> handle(screen);
  for (const auto& [known, dialog] : dialogs_) {
    // The same screen gives the same wrapper, which preserves its confirmPosted_; a fresh one
    // could post a second confirmation.
    if (known == handle) return dialog;
  }
  auto dialog = std::make_shared<ScreenDialog>(screen, autoConfirm_);
  dialogs_.emplace_back(handle, dialog);
  return dialog;
}

}  // namespace TambleEngine::GraphicalInterface::ErrorHandler
