// The base of the editor tests' front doors: signed in at once, no link
// opens the app and no statistics are recorded; doubles add what they record.
#pragma once

#include <functional>

#include "shell/services/OnlineFrontDoor.h"

namespace EditorTest {

class SignedInFrontDoor : public TambleEngine::GraphicalInterface::OnlineFrontDoor {
public:
  Platform::Engine::Routine InitIE() override { co_return; }
  bool HasLoggedIn() const override { return true; }
  void WaitAsyncLogin(TambleEngine::GraphicalInterface::Utility::ActionDelegate action) override { action(); }
  void CheckSmartLink(std::function<void(bool)> answer) override { answer(false); }
  void PromptUserToPlaySharedLevel() override {}
  void SoftOpen() override {}
  bool StatisticsRecording() const override { return false; }
  void StatisticsReset(TambleEngine::GraphicalInterface::PlayingProject&) override {}
  void StatisticsStopRecording() override {}
};

}  // namespace EditorTest
