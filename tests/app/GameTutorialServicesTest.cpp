// The game's tutorial services over the played level's real signal
// dispatcher: waits are one-shot per signal, and a wait taken back before
// the signal is not called.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/GameTutorialServices.h"
#include "play_screen/SignalProjectManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/support/ShellFixture.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityCoroutine.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

class GameTutorialServicesTest : public ShellTest::ShellFixture {
protected:
  void SetUp() override {
    ShellFixture::SetUp();
    Utility::TryInitialize();
    Platform::Engine::SceneObject& host = MakeHost({1});
    // The signal manager is created under the host before InitializeIE runs, and two frames pass
    // before a test sends its first signal.
    Platform::Engine::SceneObject::Create(SignalProjectManager::shortName, &host)->AddComponent<SignalProjectManager>();
    Utility::Coroutine::SafeStartCoroutine(ScenePersistent::InitializeIE(), true);
    Frames(2);
  }
  // One number records both who heard and what: waiter 1 with guid 7 gives 107. This stays
  // unambiguous while the guids are below 100.
  TutorialServices::SignalHandler Note(int who) {
    return TutorialServices::SignalHandler([this, who](std::uint32_t guid) { heard.push_back(who * 100 + int(guid)); });
  }

  GameTutorialServices services;
  std::vector<int> heard;
};

TEST_F(GameTutorialServicesTest, TwoWaitsOnOneSignalHearTheFirstSignalOnly) {
  services.RegisterOnSignal("door", Note(1));
  services.RegisterOnSignal("door", Note(2));
  SignalProjectManager::OnSignal("door", 7);
  // Had the waits stayed registered, this second signal would add 108 and 208 to the list.
  SignalProjectManager::OnSignal("door", 8);
  EXPECT_EQ(heard, (std::vector<int>{107, 207}));
}

TEST_F(GameTutorialServicesTest, AWaitTakenBackIsNotCalled) {
  // The handler is kept in a variable because the same one has to be passed to the registration
  // and to its removal.
  const auto first = Note(1);
  services.RegisterOnSignal("door", first);
  services.RegisterOnSignal("door", Note(2));
  services.UnRegisterOnSignal("door", first);
  SignalProjectManager::OnSignal("door", 3);
  // Only waiter 2 is heard, so taking back one wait leaves the other on the same signal in place.
  EXPECT_EQ(heard, (std::vector<int>{203}));
}

}  // namespace
