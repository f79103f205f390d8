// A permission provider run by the test: what the camera and the gallery
// plug-in answer now and after a request, whether the settings page can be
// opened, and how often each was asked or opened.
#pragma once

#include <deque>

#include "platform/device/PermissionProvider.h"

namespace PhotoTest {

struct PermissionScript {
  bool cameraAuthorized = true;
  // What the player answers in the system's camera dialog; none: no answer.
  bool grantCameraOnRequest = false;
  bool answerCameraRequest = true;
  int storageCheck = Platform::Device::PermissionProvider::kPluginGranted;
  // The plug-in's answers to requests, one each; the check's value after.
  std::deque<int> storageRequestAnswers;
  bool canOpenSettings = true;
  int cameraRequests = 0;
  int storageRequests = 0;
  int settingsOpened = 0;
};

class ScriptedPermissions final : public Platform::Device::PermissionProvider {
public:
  explicit ScriptedPermissions(PermissionScript& initialScript) : script(initialScript) {}

  bool IsCameraAuthorized() override { return script.cameraAuthorized; }
  void RequestCameraPermission() override {
    ++script.cameraRequests;
    if (script.answerCameraRequest && script.grantCameraOnRequest) script.cameraAuthorized = true;
  }
  int CheckStoragePermission(bool) override { return script.storageCheck; }
  int RequestStoragePermission(bool) override {
    ++script.storageRequests;
    if (script.storageRequestAnswers.empty()) return script.storageCheck;
    const int answer = script.storageRequestAnswers.front();
    script.storageRequestAnswers.pop_front();
    return answer;
  }
  bool CanOpenSettings() override { return script.canOpenSettings; }
  void OpenSettings() override { ++script.settingsOpened; }

private:
  PermissionScript& script;
};

}  // namespace PhotoTest
