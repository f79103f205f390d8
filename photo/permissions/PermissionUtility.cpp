/*
 * Turns camera and storage permission questions into one yes-or-no answer for the caller.
 * RequesPermission drives the flow: it checks the current state, asks through RequestPermission,
 * offers one more try through a confirm screen, and ends in ShowSettingsDialog when asking is no
 * longer allowed. Storage requests answer within the call, while the camera request runs as a
 * routine that polls for the grant. Unknown requests or answers are logged and count as a refusal.
 * The class keeps no state of its own between calls.
 */
#include "photo/permissions/PermissionUtility.h"

#include "foundation/Debug.h"
#include "platform/device/PermissionProvider.h"
#include "platform/engine/Clock.h"
#include "shell/utility/UtilityCoroutine.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface {

namespace {

using Platform::Device::PermissionProvider;

std::string Head() { return PermissionUtility::kClassName; }

PermissionProvider& Provider() { return PermissionProvider::Current(); }

// The plug-in's answer mapped, or Denied with the operation's log line.
PermissionUtility::Permission MapOrRefuse(int answer, const char* operation) {
  PermissionUtility::Permission permission = PermissionUtility::Permission::Denied;
  if (PermissionUtility::MapPluginPermission(answer, permission)) return permission;
  Debug::LogError(Head() + operation + ": Unable to cast permission type.");
  return PermissionUtility::Permission::Denied;
}

// A standard confirm screen, or none (logged by the dialog layer) when its
// template is missing; the caller then answers as if it was cancelled.
ConfirmScreen* OpenConfirmScreen() {
  return ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen);
}

// Forwards the texture utility's questions to the static utility.
class InstalledPermissions final : public DataType::Native::StoragePermission {
public:
  Permission CheckPermission(Request request) override { return PermissionUtility::CheckPermission(request); }
  void RequesPermission(Request request, std::function<void(bool)> callback, bool shouldAsk) override {
    PermissionUtility::RequesPermission(request, std::move(callback), shouldAsk);
  }
};

}  // namespace

// A value outside the enumerators is shown as its number, so the dialogs still have a word to
// print: a request cast from 7 reads "7".
std::string PermissionUtility::RequestName(Request request) {
  switch (request) {
    case Request::Camera: return "Camera";
    case Request::StorageRead: return "StorageRead";
    case Request::StorageWrite: return "StorageWrite";
  }
  return std::to_string(static_cast<int>(request));
}

// An unknown answer leaves permission untouched, so callers must look at the returned bool before
// using it.
bool PermissionUtility::MapPluginPermission(int answer, Permission& permission) {
  switch (answer) {
    case PermissionProvider::kPluginDenied: permission = Permission::Denied; return true;
    case PermissionProvider::kPluginGranted: permission = Permission::Granted; return true;
    case PermissionProvider::kPluginShouldAsk: permission = Permission::ShouldAsk; return true;
    default: return false;
  }
}

bool PermissionUtility::CanOpenSettings() { return Provider().CanOpenSettings(); }

void PermissionUtility::OpenSettings() {
  if (CanOpenSettings()) Provider().OpenSettings();
}

PermissionUtility::Permission PermissionUtility::CheckPermission(Request request) {
  switch (request) {
    case Request::Camera: return CheckCameraPermission();
    case Request::StorageRead: return CheckStoragePermission(true);
    case Request::StorageWrite: return CheckStoragePermission(false);
  }
  Debug::LogError(Head() + ".CheckPermission: Unable to cast request type.");
  return Permission::Denied;
}

// The camera check knows two states and does not return ShouldAsk. That is why RequesPermission
// itself turns a first Denied into ShouldAsk.
PermissionUtility::Permission PermissionUtility::CheckCameraPermission() {
  return Provider().IsCameraAuthorized() ? Permission::Granted : Permission::Denied;
}

PermissionUtility::Permission PermissionUtility::CheckStoragePermission(bool readPermissionOnly) {
  return MapOrRefuse(Provider().CheckStoragePermission(readPermissionOnly), ".CheckStoragePermission");
}

// The answer is the return value, so RequestPermission calls its callback for storage before it
// returns.
PermissionUtility::Permission PermissionUtility::RequestStoragePermission(bool readPermissionOnly) {
  return MapOrRefuse(Provider().RequestStoragePermission(readPermissionOnly), ".RequestPermission");
}

void PermissionUtility::RequestCameraPermission(std::function<void(Permission)> callback) {
  Utility::Coroutine::SafeStartCoroutine(RequestCameraPermissionIE(std::move(callback)), false, false);
}

// The callback is taken by value so that it lives in the routine's own frame; a reference could
// dangle after the first co_await.
Platform::Engine::Routine PermissionUtility::RequestCameraPermissionIE(std::function<void(Permission)> callback) {
  if (CheckCameraPermission() == Permission::Granted) {
    callback(Permission::Granted);
    co_return;
  }
  Provider().RequestCameraPermission();
  const double asked = Platform::Engine::Clock::RealtimeSinceStartup();
  // A refusal is not reported by the provider here, so it shows only as the time running out.
  // Asked at 12.0 s, a grant at 13.5 s ends the loop on the next frame, while a refusal is
  // answered at about 17.0 s.
  while (Platform::Engine::Clock::RealtimeSinceStartup() - asked < kCameraRequestTimeout &&
         !Provider().IsCameraAuthorized()) {
    co_await Platform::Engine::NextFrame();
  }
  // Checked afresh, so a grant that lands just as the time runs out still counts.
  callback(CheckCameraPermission());
}

void PermissionUtility::RequestPermission(Request request, std::function<void(Permission)> callback) {
  switch (request) {
    case Request::Camera: RequestCameraPermission(std::move(callback)); return;
    case Request::StorageRead: callback(RequestStoragePermission(true)); return;
    case Request::StorageWrite: callback(RequestStoragePermission(false)); return;
  }
  Debug::LogError(Head() + ".RequestPermission: Unable to cast request type.");
  callback(Permission::Denied);
}

// Each path answers false, even the one that opens the settings: nothing waits for the player to
// come back, so a grant made there is found by the next check.
void PermissionUtility::ShowSettingsDialog(Request request, const std::function<void(bool)>& callback) {
  const std::string name = RequestName(request);
  std::string text = name + " permission denied!\nEnter settings and enable access to " + name + " manually.";
  ConfirmScreen* screen = OpenConfirmScreen();
  if (!screen) {
    callback(false);
    return;
  }
  if (CanOpenSettings()) {
    // The question is added only when the settings can be opened; otherwise the screen is a plain
    // notice with a single callback.
    text += "\nDo you want to enter settings now?";
    screen->Set(
        text,
        [callback] {
          OpenSettings();
          callback(false);
        },
        [callback] { callback(false); });
  } else {
    screen->Set(text, false, [callback] { callback(false); });
  }
}

// Example for a camera not yet granted, with shouldAsk true: Denied becomes ShouldAsk and the
// player is asked. After a refusal, "Try again?" calls this method with shouldAsk false; the check
// still says Denied, so the settings dialog follows and the callback gets false. For storage the
// second check may say ShouldAsk, and then the player is asked once more.
void PermissionUtility::RequesPermission(Request request, std::function<void(bool)> callback, bool shouldAsk) {
  Permission state = CheckPermission(request);
  if (state == Permission::Denied && !shouldAsk) {
    ShowSettingsDialog(request, callback);
    return;
  }
  // On the first pass Denied may just mean not asked yet, so it is worth one request before the
  // settings dialog.
  if (state == Permission::Denied) state = Permission::ShouldAsk;
  switch (state) {
    case Permission::Granted: callback(true); return;
    case Permission::ShouldAsk:
      RequestPermission(request, [request, callback](Permission answer) {
        if (answer == Permission::Granted) {
          callback(true);
          return;
        }
        ConfirmScreen* screen = OpenConfirmScreen();
        if (!screen) {
          callback(false);
          return;
        }
        // Both answers carry their own copy of the callback, because the screen outlives this call
        // and only one of them is meant to use it.
        screen->Set(
            "Permission to " + RequestName(request) + " denied!\nTry again?",
            [request, callback] { RequesPermission(request, callback, false); }, [callback] { callback(false); });
      });
      return;
    // Denied was handled above, so only a value outside the enumeration arrives here.
    default: break;
  }
  Debug::LogError(Head() + ".RequesPermission: Unable to cast permission type.");
  callback(false);
}

void PermissionUtility::Install() {
  DataType::Native::StoragePermission::Install(std::make_shared<InstalledPermissions>());
}

// The handle guards only the refusal branch. The granted action runs even when the page is gone,
// so it must check whatever it captured itself; an empty action is skipped.
void PermissionUtility::RequestForPage(Request request, UIObject& page, std::function<void()> granted) {
  const Platform::Engine::Handle<UIObject> self(&page);
  RequesPermission(
      request,
      [self, granted](bool isGranted) {
        if (isGranted) {
          if (granted) granted();
        } else if (self) {
          self->ReportBack(false);
        }
      },
      true);
}

}  // namespace TambleEngine::GraphicalInterface
