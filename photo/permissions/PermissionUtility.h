// Checks and requests the runtime permissions the photo pages need (the
// camera, reading and writing storage) and runs the conversation around a
// refusal: try again, then how to grant it in the system settings. The
// camera goes through the operating system's permission interface, storage
// and the settings page through the gallery plug-in. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine_objects/Native/StoragePermission.h"
#include "platform/engine/Routine.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface {

class PermissionUtility {
public:
  static constexpr const char* kClassName = "TambleEngine.GraphicalInterface.PermissionUtility";
  static constexpr const char* kCameraPermissionName = "android.permission.CAMERA";
  // Real seconds the camera request waits for the player's answer.
  static constexpr double kCameraRequestTimeout = 5.0;

  using Request = DataType::Native::StoragePermission::Request;
  using Permission = DataType::Native::StoragePermission::Permission;

  // The enumerator's name, the word the dialogs show.
  static std::string RequestName(Request request);
  // The gallery plug-in's answer (Denied 0, Granted 1, ShouldAsk 2) as a
  // permission; false for any other answer.
  static bool MapPluginPermission(int answer, Permission& permission);

  static bool CanOpenSettings();
  static void OpenSettings();
  static Permission CheckPermission(Request request);
  static Permission CheckCameraPermission();
  static Permission CheckStoragePermission(bool readPermissionOnly);
  static Permission RequestStoragePermission(bool readPermissionOnly);
  static void RequestCameraPermission(std::function<void(Permission)> callback);
  static void RequestPermission(Request request, std::function<void(Permission)> callback);
  // The whole conversation; the callback gets true exactly when the
  // permission ends up granted.
  static void RequesPermission(Request request, std::function<void(bool)> callback, bool shouldAsk);
  // The conversation for a page: granted runs the action, refused makes the
  // page (while it lives) report FAILED.
  static void RequestForPage(Request request, UIObject& page, std::function<void()> granted);

  // Installs the utility as the texture utility's storage permission.
  static void Install();

private:
  static Platform::Engine::Routine RequestCameraPermissionIE(std::function<void(Permission)> callback);
  static void ShowSettingsDialog(Request request, const std::function<void(bool)>& callback);
};

}  // namespace TambleEngine::GraphicalInterface
