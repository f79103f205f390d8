// The shell fixture with the loading-screen manager of the template adopted,
// and requests whose callbacks note "<tag> began" and "<tag> finished".
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Templates.h"
#include "shell/loading/LoadingScreenBase.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
#include "shell/loading/LoadingScreenTemplates.h"
#include "shell/support/ShellFixture.h"

namespace ShellTest {

// Requests made through Begin leave their marks in `notes`, apart from the `journal` that the base
// fixture's doubles write to.
class LoadingScreenFixture : public ShellFixture {
protected:
  using Type = TambleEngine::GraphicalInterface::LoadingScreenManager::LoadingType;
  using End = TambleEngine::GraphicalInterface::LoadingScreenManager::EndLoadingType;
  using Manager = TambleEngine::GraphicalInterface::LoadingScreenManagerBehaviour;

  void SetUp() override {
    ShellFixture::SetUp();
    Platform::Engine::Clock::UseManualClock(true);
    // Static state left by an earlier test is cleared before the template is instantiated, so that
    // Instance() below yields the manager built for this test. A failed ASSERT returns from SetUp
    // at once, leaving the later steps undone.
    Manager::ResetForTests();
    TambleEngine::GraphicalInterface::LoadingScreenTemplates::Register();
    ASSERT_NE(Platform::Engine::Templates::Instantiate(Manager::templatePath), nullptr);
    manager = Manager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    ShellFixture::TearDown();
    Manager::ResetForTests();
  }

  // The delegate holds its own copy of the text but only a pointer to the fixture, so it must not
  // run after the fixture is gone.
  TambleEngine::GraphicalInterface::Utility::ActionDelegate Note(std::string what) {
    return [this, what] { notes.push_back(what); };
  }
  // With tag "A" the text is "Loading A" and the callbacks add "A began" and "A finished" to
  // `notes`.
  void Begin(Type type, bool canBeOverriden, const std::string& tag, float minimum = 0.0f) {
    TambleEngine::GraphicalInterface::LoadingScreenManager::BeginLoading(
        "Loading " + tag, type, true, minimum, canBeOverriden, Note(tag + " began"), Note(tag + " finished"));
  }

  Manager* manager = nullptr;
  std::vector<std::string> notes;
};

}  // namespace ShellTest
