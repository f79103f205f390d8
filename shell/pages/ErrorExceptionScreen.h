// The error dialog every exception report shows: the message, a turning
// spinner with the log upload's percentage, and a confirm button once the
// upload has ended. Confirming destroys the dialog and runs the gathered
// actions in the order added (the quit action among them for a fatal
// report). Built from the template "ErrorExceptionScreen" and kept across
// scene loads, above every other canvas. Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/ErrorDialog.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "foundation/TypeName.h"

namespace Platform::UI {
class Button;
class Image;
class Label;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface::ErrorHandler {

class ErrorExceptionScreen final : public Platform::Engine::Component {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ErrorHandler::ErrorExceptionScreen>();
  static constexpr const char* templatePath = "ErrorExceptionScreen";
  // Degrees per second; negative turns clockwise.
  static constexpr float spinnerSpeed = -250.0f;
  // Above the loading screens and every page.
  static constexpr int sortingOrder = 32000;
  // What the dialog says of a report: its first line without the report's
  // header and the type and function names in front ("Unhandled
  // Exception!", "TambleEngine::...Exception:", "AWSS3.UploadObject:"), then
  // what the player can do; the whole chain stays in the log.
  static std::string PlainText(std::string_view report, bool quitApplication);

  // Every dialog created and not yet confirmed, in creation order; entries
  // destroyed some other way stay until pruned (PruneDestroyed).
  static std::vector<Platform::Engine::Handle<ErrorExceptionScreen>>& AllScreenList();
  static void PruneDestroyed();

  // Registers the template with its look (panel, message, spinner,
  // percentage, "OK" button).
  static void RegisterTemplate();
  // Null (logged) when the template is missing.
  static ErrorExceptionScreen* Create(const std::exception& exception, bool quitApplication, std::function<void()> callback);

  void Set(const std::exception& exception, bool quitApplication, std::function<void()> callback);
  void AddCallback(std::function<void()> callback);
  void AddQuitApplicationCallback();
  void UpdateGraphics(float progress);
  void InvokeCallback();
  // Removes it from the list, destroys it, then runs the actions.
  void Confirm();

  // Changes the object only when its active state differs.
  static void SetActive(Platform::Engine::SceneObject* object, bool active);

  // The template's parts.
  Platform::UI::Button* confirmButton = nullptr;
  Platform::UI::Label* errorText = nullptr;
  Platform::UI::Image* loadingImage = nullptr;
  Platform::UI::Label* progressText = nullptr;

  const std::string& ExceptionMessage() const { return exceptionMessage_; }
  bool HasCallback() const { return !currentCallback_.empty(); }

protected:
  void Update() override;

private:
  std::string exceptionMessage_;
  std::vector<std::function<void()>> currentCallback_;
  bool confirmRegistered_ = false;
};

// The error dialogs the fatal-error front opens. Without a display nobody
// can press the button, so `autoConfirm` confirms a dialog on the frame
// after its button is offered.
class ErrorExceptionScreenFactory final : public TambleEngine::ErrorHandler::ErrorDialogFactory {
public:
  explicit ErrorExceptionScreenFactory(bool autoConfirm = false);

  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> FindOpenDialog() override;
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> Create(const std::exception& exception, bool quitApplication,
                                                                  std::function<void()> callback) override;
  // The newest open dialog, or null.
  static ErrorExceptionScreen* OpenScreen();

private:
  std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog> Wrap(ErrorExceptionScreen* screen);

  bool autoConfirm_;
  // The fatal-error front keeps only weak references: the wrappers live here
  // while their dialog is open.
  std::vector<std::pair<Platform::Engine::Handle<ErrorExceptionScreen>, std::shared_ptr<TambleEngine::ErrorHandler::ErrorDialog>>>
      dialogs_;
};

}  // namespace TambleEngine::GraphicalInterface::ErrorHandler
