// The shop pages with the UI up, a recording stand-in of the tutorial
// services (states, achievements, signals, dialogs), the tutorial actions
// registered, and helpers to make buttons and to load flows from text with
// the page manager's object as scene root.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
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

// Answers the tutorial code's questions from plain public fields and records what that code asks
// for. A test sets the fields, starts a flow through the fixture below, and then plays the player
// or the engine by calling a stored action or one of the helpers Signal, Place and Select.
// Requests with a visible effect mostly end up as text in one shared list, which also receives the
// buttons' own clicks, so their order can be compared.
class RecordingTutorialServices final : public TutorialServices {
public:
  bool statesFetched = true;
  std::map<std::string, Value> states;
  std::set<int> tutorialAchievements;
  std::vector<std::string> calls;
  std::map<std::string, std::vector<SignalHandler>> signals;
  // Holds the confirm action of the latest screen or the end action of the latest dialog,
  // whichever came last, so a test finishes either one through the same field.
  Action lastConfirm;
  Action lastCancel;

  bool StatesFetched() const override { return statesFetched; }
  bool HasDictKey(const std::string& key) const override { return states.contains(key); }
  // A missing key reads as NONE, the same as a stored NONE; HasDictKey tells the two apart.
  Value GetDictValue(const std::string& key) const override {
    const auto it = states.find(key);
    return it == states.end() ? Value::NONE : it->second;
  }
  void SetDictValue(const std::string& key, Value value, bool) override { states[key] = value; }
  bool IsTutorialAchievement(int id) const override { return tutorialAchievements.contains(id); }
  // The claim completes inside the call, so a flow waiting on it goes on before this returns. With
  // id 4, change 1 and instant set, the line is "achievement 4 1 instant".
  void UpdateAchievementProgress(int id, int change, bool instant, Action onClaimed) override {
    calls.push_back("achievement " + std::to_string(id) + " " + std::to_string(change) + (instant ? " instant" : ""));
    onClaimed();
  }
  // One-shot, as the played level's dispatcher: all handlers of the signal
  // are dropped when it comes, then called.
  void RegisterOnSignal(const std::string& signal, SignalHandler handler) override {
    signals[signal].push_back(std::move(handler));
  }
  // Removes every handler equal to the given one and does nothing if none is registered.
  void UnRegisterOnSignal(const std::string& signal, const SignalHandler& handler) override {
    std::erase(signals[signal], handler);
  }
  void Signal(const std::string& signal, std::uint32_t guid) {
    // The list is taken out before the first call, so a handler that registers again for the same
    // signal lands in a new list and waits for the next Signal instead of running in this loop. A
    // signal nobody waits for calls nothing.
    const auto handlers = std::move(signals[signal]);
    signals.erase(signal);
    for (const auto& handler : handlers) handler(guid);
  }
  void DisplayConfirmScreen(const std::string& templateName, const std::string& text, Action confirm,
                            Action cancel) override {
    // Whether a cancel action was given must be read here, before the moves below empty it.
    calls.push_back("confirm " + templateName + " " + text + (cancel ? " with cancel" : " confirm only"));
    lastConfirm = std::move(confirm);
    lastCancel = std::move(cancel);
  }
  std::vector<Action> lastChoices;
  // Keeps the choices in the order given, so a test picks the second one with lastChoices[1]. The
  // line records their number, and mentions cancel by the flag rather than by whether a cancel
  // action was passed.
  void DisplayMultiSelectionScreen(const std::string& templateName, const std::string& text,
                                   const std::vector<Action>& choices, bool useCancelButton, Action cancel) override {
    calls.push_back("choose " + templateName + " " + text + " " + std::to_string(choices.size()) +
                    (useCancelButton ? " with cancel" : ""));
    lastChoices = choices;
    lastCancel = std::move(cancel);
  }
  // Only the number of terms is logged, not their text. The cancel action of an earlier screen
  // stays as it was.
  void DisplayDialog(const std::vector<std::string>& terms, const std::string& characterKey, int,
                     Action onEnded) override {
    calls.push_back("dialog " + characterKey + " " + std::to_string(terms.size()));
    lastConfirm = std::move(onEnded);
  }
  void PostAnalytics(const std::string& eventName) override { calls.push_back("analytics " + eventName); }

  // --- The play page: the camera moves are held until the test ends them ---
  bool playing = true;
  bool loggedIn = true;
  std::map<std::string, Platform::UI::Vector2> playingInstances;
  Platform::UI::Vector2 cameraPosition{0.0f, 0.0f};
  float cameraSize = 5.0f;
  // The test calls arrive and then waited to play the two stages of CameraSlerpAndWait, and
  // returned to end a CameraSlerp. A new move replaces the stored actions of the last one of its
  // kind.
  Action arrive;
  Action waited;
  Action returned;
  std::vector<Action> healthHandlers;
  std::map<int, int> beaten;
  int health = 0;
  int CurrentHealth() const override { return health; }
  bool IsPlaying() const override { return playing; }
  bool HasLoggedIn() const override { return loggedIn; }
  // Matches any name that contains the given part. The map is ordered by name, so with "Door_A"
  // and "Door_B" a search for "Door" gives the position of "Door_A". On a miss the position is
  // left untouched.
  bool FindPlayingInstance(const std::string& namePart, Platform::UI::Vector2& position) const override {
    for (const auto& [name, at] : playingInstances) {
      if (name.find(namePart) == std::string::npos) continue;
      position = at;
      return true;
    }
    return false;
  }
  Platform::UI::Vector2 CameraPosition() const override { return cameraPosition; }
  float CameraOrthoSize() const override { return cameraSize; }
  void CameraSlerpAndWait(Platform::UI::Vector2 position, float size, float moveTime, float waitTime, Action onArrive,
                          Action onWaited) override {
    // Coordinates are cut to whole numbers (3.7 becomes 3), while size and times keep six
    // decimals, so a size of 5 reads "5.000000". Expected texts have to match this form.
    calls.push_back("camera to " + std::to_string(int(position.x)) + "," + std::to_string(int(position.y)) + " size " +
                    std::to_string(size) + " in " + std::to_string(moveTime) + " wait " + std::to_string(waitTime));
    arrive = std::move(onArrive);
    waited = std::move(onWaited);
  }
  void CameraSlerp(Platform::UI::Vector2 position, float size, float time, Action onDone) override {
    calls.push_back("camera back to " + std::to_string(int(position.x)) + " size " + std::to_string(size) + " in " +
                    std::to_string(time));
    returned = std::move(onDone);
  }
  int NrBeatenLevels(int levelType) const override {
    const auto it = beaten.find(levelType);
    return it == beaten.end() ? 0 : it->second;
  }
  Action playStarted;
  Action projectOpened;
  bool publishable = true;
  std::set<int> progress;
  // A single slot: a second registration replaces the first.
  void OnNextProjectOpened(Action action) override { projectOpened = std::move(action); }
  void RemoveOnNextProjectOpened(const Action& action) override {
    // Clears the slot only if it still holds the given action, so a late removal can't drop a
    // newer registration.
    if (projectOpened == action) projectOpened = {};
  }
  bool IsPublishable() const override { return publishable; }
  void AddProgress(int flag) override { progress.insert(flag); }
  Action finishedAnimating;
  void OnNextPlayStarted(Action action) override { playStarted = std::move(action); }
  void OnFinishedAnimating(Action action) override { finishedAnimating = std::move(action); }
  void RemoveOnFinishedAnimating(const Action& action) override {
    if (finishedAnimating == action) finishedAnimating = {};
  }
  void RegisterOnHealthChanged(Action action) override { healthHandlers.push_back(std::move(action)); }
  void UnRegisterOnHealthChanged(const Action& action) override { std::erase(healthHandlers, action); }
  void PlaySound(const std::string& clip, int type, float volume) override {
    calls.push_back("sound " + clip + " " + std::to_string(type) + " " + std::to_string(volume));
  }
  void SetAudioPaused(int type, bool paused, bool instant) override {
    calls.push_back("pause " + std::to_string(type) + (paused ? " paused" : " resumed") + (instant ? " instant" : ""));
  }

  // --- The editor: placed objects by id with their names, tags and scales ---
  struct Placed {
    std::string name;
    int tags = 0;
    float scale = 1.0f;
    float maxScale = 2.0f;
  };
  bool editing = true;
  bool bubbleOpen = false;
  std::map<std::uint32_t, Placed> placed;
  // Runs parallel to onCreate: the filter at an index belongs to the handler at the same index, so
  // both lists must gain and lose entries together.
  std::vector<std::pair<std::string, int>> createFilters;
  std::vector<InstanceHandler> onCreate;
  std::vector<InstanceHandler> onSelected;
  std::vector<Action> blockFeedback;
  std::uint32_t hintOn = 0;
  std::set<std::uint32_t> pulsing;
  bool InEditMode() const override { return editing; }
  void RegisterOnCreateInstance(const std::string& name, int tag, InstanceHandler handler) override {
    createFilters.emplace_back(name, tag);
    onCreate.push_back(std::move(handler));
  }
  void UnRegisterOnCreateInstance(const InstanceHandler& handler) override {
    const auto at = std::find(onCreate.begin(), onCreate.end(), handler);
    if (at == onCreate.end()) return;
    // The index comes from the iterator, so the filter goes first; erasing from onCreate makes the
    // iterator invalid.
    createFilters.erase(createFilters.begin() + (at - onCreate.begin()));
    onCreate.erase(at);
  }
  // Places an object; the one-shot registrations whose filters match it get it.
  void Place(std::uint32_t guid, Placed object) {
    // Stored before the handlers run, so they can already query the new object's tags or scale it.
    placed[guid] = object;
    for (std::size_t i = 0; i < onCreate.size();) {
      const auto& [name, tag] = createFilters[i];
      // The tag value 0x7FFFFFFF accepts any object; otherwise all bits of the filter must be set.
      // An object with tags 6 passes filter 2 (6 & 2 = 2) but not filter 3 (6 & 3 = 2). An empty
      // name accepts every name.
      const bool matches = (tag == 0x7FFFFFFF || (object.tags & tag) == tag) &&
                           (name.empty() || object.name.find(name) != std::string::npos);
      if (!matches) {
        ++i;
        continue;
      }
      // The handler is copied and its entries removed before the call, which makes it one-shot and
      // lets it register again. The index stays put because the next entry has moved into this
      // place. A registration made during the call joins the end and is still checked against this
      // object.
      const InstanceHandler handler = onCreate[i];
      onCreate.erase(onCreate.begin() + i);
      createFilters.erase(createFilters.begin() + i);
      handler(guid);
    }
  }
  void SetInstanceScale(std::uint32_t guid, float scale) override {
    Placed& object = placed[guid];
    // The maximum only grows: from the default 2, scaling to 3 raises it to 3, and scaling back to
    // 1 leaves it there. An unknown id gets a default entry.
    object.maxScale = std::max(object.maxScale, scale);
    object.scale = scale;
  }
  void UnAttachInstance() override { calls.push_back("unattach"); }
  bool HasInstance(std::uint32_t guid) const override { return placed.contains(guid); }
  int InstanceTags(std::uint32_t guid) const override {
    const auto it = placed.find(guid);
    return it == placed.end() ? 0 : it->second.tags;
  }
  void RegisterOnSelected(InstanceHandler handler) override { onSelected.push_back(std::move(handler)); }
  void UnRegisterOnSelected(const InstanceHandler& handler) override { std::erase(onSelected, handler); }
  void Select(std::uint32_t guid) {
    // Works on a copy, so handlers may unregister during the pass; one removed that way is still
    // called this time. Unlike creation handlers, these stay registered afterwards.
    const auto handlers = onSelected;
    for (const auto& handler : handlers) handler(guid);
  }
  void AnimatePromptSelectInstance(std::uint32_t guid, bool animate) override {
    if (animate) {
      pulsing.insert(guid);
    } else {
      pulsing.erase(guid);
    }
  }
  // Remembers the object rather than the position. An id of 0 stands for no hint, so test objects
  // need other ids.
  void CreateTouchIndicationOnInstance(Platform::UI::Vector2, std::uint32_t guid) override { hintOn = guid; }
  void DestroyTouchIndication() override { hintOn = 0; }
  void AddInstanceBlock(int operation, int tag, const std::string& text, Action feedback) override {
    calls.push_back("block " + std::to_string(operation) + " tag " + std::to_string(tag) + " " + text);
    // Kept so that a test can play the blocked operation by running the feedback itself.
    blockFeedback.push_back(std::move(feedback));
  }
  bool SpeechBubbleOpen() const override { return bubbleOpen; }

  // --- Progression ---
  bool dailyReady = true;
  int dailyCompleted = 0;
  bool allDailyCompleted = false;
  int rank = 1;
  std::map<int, std::vector<bool>> chapters;
  bool contests = true;
  bool DailyLevelsReady() const override { return dailyReady; }
  int CompletedDailyLevels() const override { return dailyCompleted; }
  bool AllDailyLevelsCompleted() const override { return allDailyCompleted; }
  int CurrentRank() const override { return rank; }
  // Levels count from 0. For a chapter stored as {true, false}, level 0 is beaten, level 1 is not,
  // and level 2 lies past the end and counts as not beaten, as does any level of an unknown
  // chapter.
  bool StoryLevelBeaten(int chapter, int level) const override {
    const auto it = chapters.find(chapter);
    return it != chapters.end() && level < static_cast<int>(it->second.size()) && it->second[level];
  }
  int StoryChapterLevelCount(int chapter) const override {
    const auto it = chapters.find(chapter);
    return it == chapters.end() ? 0 : static_cast<int>(it->second.size());
  }
  bool HasContests() const override { return contests; }
  Action storyReady;
  Action dailyLevelsReady;
  void AddOnDailyLevelsReady(Action action) override { dailyLevelsReady = std::move(action); }
  void OnStoryModeReady(Action action) override { storyReady = std::move(action); }
  // The home page's card presentation and the story maps by name.
  std::vector<Action> presentedWaiting;
  std::map<std::string, int> storyMaps;
  std::map<std::string, std::vector<Action>> chapterChanged;
  void OnDailyLevelsPresented(Action action) override { presentedWaiting.push_back(std::move(action)); }
  void RemoveOnDailyLevelsPresented(const Action& action) override { std::erase(presentedWaiting, action); }
  bool OnStoryChapterChanged(const std::string& name, Action action) override {
    // For an unknown map the action is dropped and the caller learns it from the result; a test
    // must fill storyMaps before the flow registers.
    if (!storyMaps.contains(name)) return false;
    chapterChanged[name].push_back(std::move(action));
    return true;
  }
  void RemoveOnStoryChapterChanged(const std::string& name, const Action& action) override {
    std::erase(chapterChanged[name], action);
  }
  // An empty result means an unknown map, which keeps it apart from a valid chapter index of 0.
  std::optional<int> StoryChapterIndex(const std::string& name) const override {
    const auto it = storyMaps.find(name);
    return it == storyMaps.end() ? std::nullopt : std::optional<int>(it->second);
  }
};

class TutorialFixture : public ShopFixture {
protected:
  using Button = TambleEngine::GraphicalInterface::ButtonInterface;
  using Machine = Platform::StateMachine::StateMachine;

  // The base comes first because the scene root is found through its pages. The recording services
  // and the actions are in place before a test can start a flow.
  void SetUp() override {
    ShopFixture::SetUp();
    Button::ResetForTests();
    auto recording = std::make_unique<RecordingTutorialServices>();
    // Borrowed: ownership moves into Install on the next line, so the pointer must not be used
    // once TearDown has installed null.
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
    // The name is captured by value because the click comes long after this call has returned. The
    // click goes to the same list as the service calls, so a test can see whether the button's own
    // action ran and when.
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

  // Gives "none" when no state is active, so a test can compare a machine that hasn't entered a
  // state, or has left its last one, as plain text.
  static std::string StateOf(const Machine& machine) {
    return machine.ActiveState() ? machine.ActiveState()->Name() : "none";
  }

  RecordingTutorialServices* services = nullptr;
  Platform::Engine::SceneObject* sceneRoot = nullptr;
  Platform::Engine::SceneObject* buttons = nullptr;
};

}  // namespace TutorialTest
