#include "shell/UIServices.h"

#include <exception>
#include <utility>

#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "shell/UIHandler.h"
#include "shell/UIPage.h"
#include "shell/SafeWait.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using namespace Platform::Engine;
using ErrorHandler::ErrorExceptionInterface;

std::unique_ptr<UIServices>& Installed() {
  static std::unique_ptr<UIServices> services = std::make_unique<UIServices>();
  return services;
}

// Steps the routine by hand so that an exception in any step is reported
// once, and so that nothing more runs after a fatal error.
Routine Guarded(Routine routine) {
  for (;;) {
    if (ErrorExceptionInterface::FatalExceptionOccurred()) co_return;
    bool more = false;
    try {
      more = routine.Step();
    } catch (const std::exception& error) {
      ErrorExceptionInterface::DoException(error, true);
      co_return;
    } catch (...) {
      ErrorExceptionInterface::DoException(nullptr, true);
      co_return;
    }
    if (!more) co_return;
    co_await SafeWait(routine.PendingWait());
  }
}

Routine AfterSeconds(UIServices::Action action, double seconds) {
  co_await Seconds(seconds);
  action();
}

Routine AfterFrames(UIServices::Action action, int frames) {
  for (int i = 0; i < frames; ++i) co_await NextFrame();
  action();
}

}  // namespace

UIServices& UIServices::Current() { return *Installed(); }

void UIServices::Install(std::unique_ptr<UIServices> services) {
  Installed() = services ? std::move(services) : std::make_unique<UIServices>();
}

RoutineHandle UIServices::SafeStartCoroutine(Routine routine, Component* host) {
  if (!routine.Valid()) return {};
  if (host) return Routines::Start(Guarded(std::move(routine)), *host);
  return Routines::Start(Guarded(std::move(routine)));
}

void UIServices::Invoke(Action action, double seconds) {
  if (action) SafeStartCoroutine(AfterSeconds(std::move(action), seconds));
}

void UIServices::InvokeFrames(Action action, int frames) {
  if (!action) return;
  if (frames <= 0) {
    action();
    return;
  }
  SafeStartCoroutine(AfterFrames(std::move(action), frames));
}

void UIServices::StartUpUIElement(UIElement& element) {
  if (!UIHandler::IsInit()) return;
  element.StartUp();
  element.Init();
}

bool UIServices::CarriesCanvas(const SceneObject& object) const { return object.GetComponent<UIPage>() != nullptr; }

}  // namespace TambleEngine::GraphicalInterface
