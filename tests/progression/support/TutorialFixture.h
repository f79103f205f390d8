// The shop pages with the UI up, a recording stand-in of the tutorial
// services (states, achievements, signals, dialogs), the tutorial actions
// registered, and helpers to make buttons and to load flows from text with
// the page manager's object as scene root.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/statemachine/FlowLoader.h"
#include "platform/ui/RectTransform.h"
#include "progression/Tutorials/TutorialActions.h"
#include "progression/Tutorials/TutorialCallManager.h"
#include "progression/Tutorials/TutorialServices.h"
#include "shell/support/UIFixture.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/widget_bases/NonDrawingGraphic.h"

namespace TutorialTest {

using TambleEngine::GraphicalInterface::TutorialServices;

class RecordingTutorialServices final : public TutorialServices {
public:
  bool statesFetched = true;
  std::map<std::string, Value> states;
  std::set<int> tutorialAchievements;
  std::vector<std::string> calls;
  std::map<std::string, std::vector<SignalHandler>> signals;
  Action lastConfirm;
  Action lastCancel;

  bool StatesFetched() const override { return statesFetched; }
  bool HasDictKey(const std::string& key) const override { return states.contains(key); }
  Value GetDictValue(const std::string& key) const override {
    const auto it = states.find(key);
    return it == states.end() ? Value::NONE : it->second;
  }
  void SetDictValue(const std::string& key, Value value, bool) override { states[key] = value; }
  bool IsTutorialAchievement(int id) const override { return tutorialAchievements.contains(id); }
  void UpdateAchievementProgress(int id, int change, bool instant, Action onClaimed) override {
    calls.push_back("achievement " + std::to_string(id) + " " + std::to_string(change) + (instant ? " instant" : ""));
    onClaimed();
  }
  // One-shot, as the played level's dispatcher: all handlers of the signal
  // are dropped when it comes, then called.
  void RegisterOnSignal(const std::string& signal, SignalHandler handler) override {
    signals[signal].push_back(std::move(handler));
  }
  void UnRegisterOnSignal(const std::string& signal, const SignalHandler& handler) override {
    std::erase(signals[signal], handler);
  }
  void Signal(const std::string& signal, std::uint32_t guid) {
    const auto handlers = std::move(signals[signal]);
    signals.erase(signal);
    for (const auto& handler : handlers) handler(guid);
  }
  void DisplayConfirmScreen(const std::string& templateName, const std::string& text, Action confirm,
                            Action cancel) override {
    calls.push_back("confirm " + templateName + " " + text + (cancel ? " with cancel" : " confirm only"));
    lastConfirm = std::move(confirm);
    lastCancel = std::move(cancel);
  }
  void DisplayDialog(const std::vector<std::string>& terms, const std::string& characterKey, int,
                     Action onEnded) override {
    calls.push_back("dialog " + characterKey + " " + std::to_string(terms.size()));
    lastConfirm = std::move(onEnded);
  }
  void PostAnalytics(const std::string& eventName) override { calls.push_back("analytics " + eventName); }
};

class TutorialFixture : public ShopFixture {
protected:
  using Button = TambleEngine::GraphicalInterface::ButtonInterface;
  using Machine = Platform::StateMachine::StateMachine;

  void SetUp() override {
    ShopFixture::SetUp();
    Button::ResetForTests();
    auto recording = std::make_unique<RecordingTutorialServices>();
    services = recording.get();
    TutorialServices::Install(std::move(recording));
    TambleEngine::GraphicalInterface::TutorialActions::RegisterAll();
    sceneRoot = rootUIPages->Parent();
    buttons = Platform::Engine::SceneObject::Create("Buttons", sceneRoot);
    menu->GoTo();
    Frames(2);
  }

  void TearDown() override {
    TutorialServices::Install(nullptr);
    Button::ResetForTests();
    ShopFixture::TearDown();
  }

  // A shown, interactable button under "Buttons" whose own action notes "<name> own".
  Button& MakeButton(const std::string& name) {
    auto& rect = Platform::UI::RectTransform::CreateObject(name, buttons);
    rect.GetSceneObject().AddComponent<TambleEngine::GraphicalInterface::NonDrawingGraphic>();
    Button& button = rect.GetSceneObject().AddComponent<Button>();
    button.StartUp();
    button.Init();
    button.SetActive(true);
    button.SetOnClick([this, name] { services->calls.push_back(name + " own"); });
    return button;
  }

  // The flow loaded from text, started; fails the test on a load problem.
  Machine& Start(const std::string& flow) {
    const auto loaded = Platform::StateMachine::FlowLoader::Load(nlohmann::json::parse(flow), *sceneRoot);
    EXPECT_TRUE(loaded.problems.empty()) << (loaded.problems.empty() ? "" : loaded.problems.front());
    loaded.machine->Begin();
    return *loaded.machine;
  }

  static std::string StateOf(const Machine& machine) {
    return machine.ActiveState() ? machine.ActiveState()->Name() : "none";
  }

  RecordingTutorialServices* services = nullptr;
  Platform::Engine::SceneObject* sceneRoot = nullptr;
  Platform::Engine::SceneObject* buttons = nullptr;
};

}  // namespace TutorialTest
