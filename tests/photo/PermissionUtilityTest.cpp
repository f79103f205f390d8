// The permission conversation on a scripted provider: granted at once, the
// retry and settings dialogs with their buttons, a storage read asked again,
// the camera request's five seconds of real time, and unknown answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine_objects/Native/StoragePermission.h"
#include "foundation/support/LogCapture.h"
#include "photo/permissions/PermissionUtility.h"
#include "photo/support/PhotoDialogFixture.h"
#include "platform/engine/Clock.h"

namespace {

using TambleEngine::Debug;
using TambleEngine::GraphicalInterface::PermissionUtility;
using Permission = PermissionUtility::Permission;
using Request = PermissionUtility::Request;
using Platform::Device::PermissionProvider;

// Runs whole permission conversations against a scripted provider, whose fields set what a check
// or request replies and count the requests made. A conversation begins with a check, may go on to
// a request, and on refusal leads through dialogs that the tests answer button by button. Each
// final answer lands in a shared list. Storage requests reply within the call, whereas a camera
// request is polled over frames, so the camera tests must run frames before they look for a dialog
// or a result.
const std::string kCameraSettings =
    "Camera permission denied!\nEnter settings and enable access to Camera manually.\nDo you want to enter settings "
    "now?";

class PermissionUtilityTest : public PhotoTest::PhotoDialogFixture {
protected:
  // Starts the conversation; the answers land in `results`.
  void Ask(Request request) {
    PermissionUtility::RequesPermission(
        request, [this](bool granted) { results.push_back(granted); }, true);
  }
  // A refusal in the system dialog shows only once the request's 5 s are over.
  static void PastCameraRequest() { Frames(251); }
  // A list rather than a flag, so that comparing it with a single element also catches a missing
  // or a repeated answer.
  std::vector<bool> results;
};

// The provider is left as the fixture sets it up, with everything granted. No frame runs before
// the comparison, so the answer has to come from within the call, and the zero counters show that
// the check alone was enough.
TEST_F(PermissionUtilityTest, AGrantedPermissionAnswersTrueAtOnceWithoutADialogOrARequest) {
  for (Request request : {Request::Camera, Request::StorageRead, Request::StorageWrite}) {
    results.clear();
    Ask(request);
    EXPECT_EQ(results, std::vector<bool>{true});
  }
  EXPECT_TRUE(OpenDialogs().empty());
  EXPECT_EQ(permissions.cameraRequests, 0);
  EXPECT_EQ(permissions.storageRequests, 0);
}

TEST_F(PermissionUtilityTest, ACameraGrantedInTheSystemDialogAnswersTrue) {
  permissions.cameraAuthorized = false;
  permissions.grantCameraOnRequest = true;
  Ask(Request::Camera);
  // The request does not answer within the call; one frame is needed for the waiting request to
  // see the new authorisation.
  Frames(1);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(permissions.cameraRequests, 1);
  EXPECT_TRUE(OpenDialogs().empty());
}

TEST_F(PermissionUtilityTest, ARefusedCameraOffersATryThatLeadsStraightToTheSettingsDialog) {
  for (bool openSettings : {true, false}) {
    SCOPED_TRACE(openSettings ? "confirm: settings" : "cancel");
    results.clear();
    // Both rounds use the same provider, so without this reset the cancel round would still count
    // the settings page opened by the first.
    permissions.settingsOpened = 0;
    permissions.cameraAuthorized = false;
    Ask(Request::Camera);
    PastCameraRequest();
    EXPECT_EQ(DialogText(), "Permission to Camera denied!\nTry again?");
    Answer(true);
    // No frames run after the confirm, so the settings dialog has to follow at once; another
    // camera request would first need its five seconds.
    EXPECT_EQ(DialogText(), kCameraSettings);
    EXPECT_TRUE(OpenDialogs().front()->cancelButton->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(results.empty());
    Answer(openSettings);
    // Opening the settings also ends the conversation with false, since nothing has been granted
    // at that moment. A caller has to ask again later.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(permissions.settingsOpened, openSettings ? 1 : 0);
    EXPECT_TRUE(OpenDialogs().empty());
  }
}

TEST_F(PermissionUtilityTest, CancellingTheTryAgainAnswersFalse) {
  permissions.cameraAuthorized = false;
  Ask(Request::Camera);
  PastCameraRequest();
  Answer(false);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(OpenDialogs().empty());
}

// With no settings page to offer, the text loses its closing question and the dialog its cancel
// button. The one button left is the confirm, yet pressing it still answers false.
TEST_F(PermissionUtilityTest, WithoutASettingsPageTheDialogHasOneButtonAndEndsAfterManually) {
  permissions.cameraAuthorized = false;
  permissions.canOpenSettings = false;
  Ask(Request::Camera);
  PastCameraRequest();
  Answer(true);
  EXPECT_EQ(DialogText(), "Camera permission denied!\nEnter settings and enable access to Camera manually.");
  EXPECT_FALSE(OpenDialogs().front()->cancelButton->GetSceneObject().ActiveSelf());
  Answer(true);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_EQ(permissions.settingsOpened, 0);
}

TEST_F(PermissionUtilityTest, ARefusedButAskableStorageReadAsksThePluginAgainOnTryAgain) {
  permissions.storageCheck = PermissionProvider::kPluginShouldAsk;
  // Taken in order: the first request is denied and brings up the dialog, the second, made by the
  // confirm, is granted.
  permissions.storageRequestAnswers = {PermissionProvider::kPluginDenied, PermissionProvider::kPluginGranted};
  Ask(Request::StorageRead);
  EXPECT_EQ(permissions.storageRequests, 1);
  EXPECT_EQ(DialogText(), "Permission to StorageRead denied!\nTry again?");
  Answer(true);
  EXPECT_EQ(permissions.storageRequests, 2);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(OpenDialogs().empty());
}

// The last argument is false here, unlike in Ask. With a denied check the conversation then skips
// both the plugin request and the try-again dialog.
TEST_F(PermissionUtilityTest, ADeniedStorageWithoutAskingGoesToTheSettingsDialog) {
  permissions.storageCheck = PermissionProvider::kPluginDenied;
  PermissionUtility::RequesPermission(
      Request::StorageWrite, [this](bool granted) { results.push_back(granted); }, false);
  EXPECT_EQ(DialogText(),
            "StorageWrite permission denied!\nEnter settings and enable access to StorageWrite "
            "manually.\nDo you want to enter settings now?");
  EXPECT_EQ(permissions.storageRequests, 0);
}

TEST_F(PermissionUtilityTest, TheCameraRequestWaitsFiveSecondsOfRealTimeForAnAnswerThenCountsItDenied) {
  permissions.cameraAuthorized = false;
  permissions.answerCameraRequest = false;
  std::optional<Permission> answer;
  PermissionUtility::RequestCameraPermission([&](Permission p) { answer = p; });
  EXPECT_EQ(permissions.cameraRequests, 1);
  Platform::Engine::Clock::SetTimeScale(0.0);  // a paused game: the request still ends on real time
  Frames(249);                                 // 4.98 s
  // A frame lasts 0.02 s, so 249 frames stay just under the limit and the two that follow reach
  // 5.02 s.
  EXPECT_FALSE(answer);
  Frames(2);
  // Restored before the assertion, because a failing ASSERT leaves the test at once and would
  // leave the clock stopped.
  Platform::Engine::Clock::SetTimeScale(1.0);
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, Permission::Denied);

  // An answer given while it waits is picked up in that frame.
  answer.reset();
  PermissionUtility::RequestCameraPermission([&](Permission p) { answer = p; });
  // Ten frames are 0.2 s, well inside the limit, so the grant that follows can only be noticed by
  // polling.
  Frames(10);
  permissions.cameraAuthorized = true;
  Frames(1);
  EXPECT_EQ(answer, std::optional<Permission>(Permission::Granted));
}

TEST_F(PermissionUtilityTest, PluginAnswersAreMappedByTheTableAndUnknownOnesAreLoggedAndRefused) {
  struct Case {
    int answer;
    Permission expected;
  };
  for (const Case& c : {Case{0, Permission::Denied}, Case{1, Permission::Granted}, Case{2, Permission::ShouldAsk}}) {
    permissions.storageCheck = c.answer;
    permissions.storageRequestAnswers = {c.answer};
    EXPECT_EQ(PermissionUtility::CheckStoragePermission(true), c.expected);
    EXPECT_EQ(PermissionUtility::RequestStoragePermission(false), c.expected);
  }
  // The capture starts after the known codes, so the errors found in it come from the unknown
  // ones.
  TestSupport::LogCapture log;
  // Check and request each get a code outside 0 to 2, one above and one below, as each reports the
  // failed cast under its own method name.
  permissions.storageCheck = 7;
  permissions.storageRequestAnswers = {-1};
  EXPECT_EQ(PermissionUtility::CheckPermission(Request::StorageRead), Permission::Denied);
  EXPECT_EQ(PermissionUtility::RequestStoragePermission(true), Permission::Denied);
  const std::string head = PermissionUtility::kClassName;
  EXPECT_TRUE(log.Contains(head + ".CheckStoragePermission: Unable to cast permission type.", Debug::LogType::Error));
  EXPECT_TRUE(log.Contains(head + ".RequestPermission: Unable to cast permission type.", Debug::LogType::Error));

  // The cast makes a request that matches none of the enumerators, to reach the fallback that logs
  // and refuses.
  EXPECT_EQ(PermissionUtility::CheckPermission(static_cast<Request>(9)), Permission::Denied);
  EXPECT_TRUE(log.Contains(head + ".CheckPermission: Unable to cast request type.", Debug::LogType::Error));
  std::optional<Permission> answer;
  PermissionUtility::RequestPermission(static_cast<Request>(9), [&](Permission p) { answer = p; });
  // The callback runs even for an unknown request, so a caller is not left waiting for an answer.
  EXPECT_EQ(answer, std::optional<Permission>(Permission::Denied));
  EXPECT_TRUE(log.Contains(head + ".RequestPermission: Unable to cast request type.", Debug::LogType::Error));
}

TEST_F(PermissionUtilityTest, InstalledItAnswersTheTextureUtilitysQuestions) {
  PermissionUtility::Install();
  const auto installed = TambleEngine::DataType::Native::StoragePermission::Installed();
  ASSERT_TRUE(installed);
  permissions.storageCheck = PermissionProvider::kPluginShouldAsk;
  EXPECT_EQ(installed->CheckPermission(Request::StorageWrite), Permission::ShouldAsk);
  // The installed object is reached through a static, so it would outlive this test if it were not
  // taken out again.
  TambleEngine::DataType::Native::StoragePermission::Install(nullptr);
}

}  // namespace
