/*
 * Keeps the named instruction states in the local settings store and in step with the user's
 * progress flags, in both directions. Init loads the configured states, waits for the login,
 * clamps the states to the flags the user has, and then listens for flag changes. A write goes
 * through SetDictValue, which needs a logged-in user, to the item's SetState, which stores the
 * value, may send an analytics event and, on FINISHED, may add the progress flag. The state list
 * holds configuration only; values are read from the store at every call.
 */
#include "progression/InstructionStateManager.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/Diagnostics.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/PlayerPrefs.h"
#include "foundation/VersionManager.h"
#include "online/Analytics.h"
#include "online/UserManager.h"
#include "platform/engine/Application.h"
#include "shell/scenes/ScenePersistent.h"

namespace TambleEngine::GraphicalInterface {
namespace {

constexpr const char* fullName = "TambleEngine.GraphicalInterface.InstructionStateManager";
constexpr const char* shortName = "InstructionStateManager";
using Progress = InstructionStateManager::Progress;
using Value = InstructionStateManager::Value;
using SortState = InstructionStateManager::SortState;
using Item = InstructionStateManager::StateDictItem;

// File-wide rather than per instance, so it outlives a manager. AfterLogin sets it, and OnDestroy
// of a manager that had subscribed clears it.
bool fetched = false;

// ReadConfiguration refuses a file that lacks one of these, since GetState and SetState look them
// up by name. A new StateDictID needs an entry here and a case in Name.
constexpr InstructionStateManager::StateDictID builtIn[] = {
    InstructionStateManager::StateDictID::HasEditorTutorial,
    InstructionStateManager::StateDictID::RunTutorial,
    InstructionStateManager::StateDictID::ReadyToShowDailyLevelOnline,
    InstructionStateManager::StateDictID::HasStoryMode,
    InstructionStateManager::StateDictID::HasStoryModePromptedEditor,
};

// NONE and ALL do not stand for one flag, so clamping, change handling and validation pass over
// states that carry them.
bool IsFlag(Progress progress) { return progress != Progress::NONE && progress != Progress::ALL; }

std::string SortName(SortState sort) { return sort == SortState::TUTORIAL ? "TUTORIAL" : "NORMAL"; }

SortState SortOf(const std::string& text) {
  if (text == "TUTORIAL") return SortState::TUTORIAL;
  if (text == "NORMAL") return SortState::NORMAL;
  throw std::runtime_error("unknown sort \"" + text + "\"");
}

// Accepts NONE, ALL or exactly one entry of TypeFlags. Anything else throws, so the cast cannot
// make a Progress that no flag change would ever match.
Progress ProgressOf(const nlohmann::json& value) {
  // JSON 2.0 is a floating-point number and is refused here, as is a number in quotes.
  if (!value.is_number_integer()) throw std::runtime_error("a progress flag must be a whole number");
  const long long flag = value.get<long long>();
  if (flag == static_cast<long long>(Progress::NONE) || flag == static_cast<long long>(Progress::ALL))
    return static_cast<Progress>(flag);
  const auto& flags = Network::User::ProgressUtility::TypeFlags;
  if (std::none_of(flags.begin(), flags.end(),
                   [flag](Progress known) { return static_cast<long long>(known) == flag; }))
    throw std::runtime_error("progress " + std::to_string(flag) + " is not one flag");
  return static_cast<Progress>(flag);
}

// The fallback states keep the field defaults: no progress flag, so they are never clamped, and
// with the empty list of analytics sorts they send no events.
InstructionStateManager::Configuration BuiltInConfiguration() {
  InstructionStateManager::Configuration configuration;
  for (const auto id : builtIn) {
    Item item;
    item.key = InstructionStateManager::Name(id);
    configuration.states.push_back(item);
  }
  return configuration;
}

// The user pointer is tested as well as the login, because clamping and validation dereference
// User right after this check.
bool LoggedIn() { return Network::UserManager::HasLoggedIn() && Network::UserManager::User; }

}  // namespace

// --- configuration ---

std::string InstructionStateManager::Name(StateDictID id) {
  switch (id) {
    case StateDictID::HasEditorTutorial: return "HasEditorTutorial";
    case StateDictID::RunTutorial: return "RunTutorial";
    case StateDictID::ReadyToShowDailyLevelOnline: return "ReadyToShowDailyLevelOnline";
    case StateDictID::HasStoryMode: return "HasStoryMode";
    case StateDictID::HasStoryModePromptedEditor: return "HasStoryModePromptedEditor";
  }
  // Reached only by a number cast to the enum from outside its range; the warning for a missing
  // case stays useful because the switch has no default.
  return {};
}

std::string InstructionStateManager::Name(Value value) {
  switch (value) {
    case Value::NONE: return "NONE";
    case Value::STARTED: return "STARTED";
    case Value::FINISHED: return "FINISHED";
  }
  return {};
}

std::filesystem::path InstructionStateManager::ShippedConfiguration() {
  return Platform::Engine::Application::StreamingAssetsPath() / "tutorials" / statesFileName;
}

// Checks the file, then the list, then each entry, then the built-in states, and throws at the
// first problem. Nothing is applied here, so a failed read leaves the manager's states as they
// were.
InstructionStateManager::Configuration InstructionStateManager::ReadConfiguration(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + " cannot be read");
  // The false turns a syntax error into a discarded value instead of an exception. That value is
  // no object, so broken JSON ends in the error about the "states" list.
  const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
  if (!data.is_object() || !data.contains("states") || !data.at("states").is_array())
    throw std::runtime_error(file.string() + " holds no \"states\" list");
  Configuration configuration;
  try {
    // Optional: without this list no sort counts as reported and SetState sends no event for any
    // state.
    if (data.contains("analyticsSorts")) {
      for (const auto& sort : data.at("analyticsSorts")) configuration.analyticsSortStateList.push_back(SortOf(sort));
    }
    // Only "key" is required. An entry of just {"key": "A"} gets sort NORMAL, progress 0,
    // analytics on and no analytics name, in which case events use the key.
    for (const auto& entry : data.at("states")) {
      Item item;
      item.key = entry.at("key").get<std::string>();
      if (item.key.empty()) throw std::runtime_error("a state has an empty key");
      item.sort = SortOf(entry.value("sort", std::string("NORMAL")));
      item.progress = ProgressOf(entry.value("progress", nlohmann::json(0)));
      item.showAnalytics = entry.value("showAnalytics", true);
      item.analyticsName = entry.value("analyticsName", std::string());
      // Find stops at the first match, so a second item with this key could not be reached through
      // it, and both would share one stored value.
      const bool twice = std::any_of(configuration.states.begin(), configuration.states.end(),
                                     [&](const Item& other) { return other.key == item.key; });
      if (twice) throw std::runtime_error("the state \"" + item.key + "\" is named twice");
      configuration.states.push_back(item);
    }
  } catch (const nlohmann::json::exception& wrong) {
    // A missing "key" or a field of the wrong type throws a json exception, which is no
    // std::runtime_error. Wrapping it keeps the promised error type and adds the file name.
    throw std::runtime_error(file.string() + ": " + wrong.what());
  }
  for (const auto id : builtIn) {
    const std::string key = Name(id);
    if (std::none_of(configuration.states.begin(), configuration.states.end(),
                     [&](const Item& item) { return item.key == key; }))
      throw std::runtime_error(file.string() + " lacks the state \"" + key + "\"");
  }
  return configuration;
}

// Setting configured makes a later Init skip the shipped file. The stored values stay untouched,
// but pointers from Find, GetDictItem or GetStateItem into the old list become invalid.
void InstructionStateManager::Configure(Configuration configuration) {
  stateDict = std::move(configuration.states);
  analyticsSortStateList = std::move(configuration.analyticsSortStateList);
  configured = true;
}

// --- the instance and its life ---

InstructionStateManager* InstructionStateManager::Instance() {
  auto* manager = ScenePersistent::GetSingletonComponent<InstructionStateManager>();
  if (!manager)
    Debug::LogError(std::string(shortName) +
                    ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  return manager;
}

bool InstructionStateManager::StatesFetched() { return fetched; }
void InstructionStateManager::SetStatesFetched(bool value) { fetched = value; }

// Created on first use and shared by the whole program, so a listener can subscribe before any
// manager exists.
CombinedAction<const std::string&>& InstructionStateManager::OnStateValueChanged() {
  static CombinedAction<const std::string&> changed;
  return changed;
}

void InstructionStateManager::Init() {
  ScenePersistentObject::Init();
  if (!configured) {
    try {
      Configure(ReadConfiguration(ShippedConfiguration()));
    } catch (const std::exception& broken) {
      Debug::LogError(std::string(fullName) + ": " + broken.what() + "; only the built-in states are kept.");
      Configure(BuiltInConfiguration());
    }
  }
  // A store that was new at start-up has nothing to keep: its states are
  // clamped hard, as after an update (known once the version manager runs).
  const bool newStore = PlayerPrefs::IsNew();
  // The callback captures this, which may be gone when the login comes. The weak pointer expires
  // together with the member alive, and so with the manager.
  std::weak_ptr<bool> living = alive;
  Network::UserManager::WaitAsyncLogin([this, living, newStore] {
    if (living.expired()) return;
    // The order matters: the states are clamped first, then AfterLogin subscribes and marks them
    // fetched, so code that waits for StatesFetched finds them already in line with the user's
    // progress.
    ClampStatesToProgress(newStore || VersionManager::IsNewerVersionNumber());
    AfterLogin();
  });
}

// The handler is kept in a member because OnDestroy has to remove the same delegate. That it is
// set also tells OnDestroy that this instance did subscribe.
void InstructionStateManager::AfterLogin() {
  progressHandler = [](Progress progress, bool added) { OnProgressChanged(progress, added); };
  Network::User::OnProgressChanged().Add(progressHandler);
  fetched = true;
}

void InstructionStateManager::OnDestroy() {
  *alive = false;
  // A scene's duplicate of the persistent host goes without having fetched
  // anything: the live manager's fetched states stay fetched.
  if (!progressHandler) return;
  Network::User::OnProgressChanged().Remove(progressHandler);
  fetched = false;
}

float InstructionStateManager::AnalyticsTime() { return Diagnostics::GetStopwatchTime("AppRunningTime", false); }

// A linear search, null for an unknown key. The pointer goes into stateDict and holds only until
// Configure replaces the list.
InstructionStateManager::StateDictItem* InstructionStateManager::Find(const std::string& key) {
  const auto found =
      std::find_if(stateDict.begin(), stateDict.end(), [&](const StateDictItem& item) { return item.key == key; });
  return found == stateDict.end() ? nullptr : &*found;
}

// --- reading and writing states ---

Value InstructionStateManager::StateDictItem::GetValue() const {
  if (key.empty())
    Debug::LogError(std::string(className) + ": Key wasn't set, make sure to update the manager before running.");
  const int stored = PlayerPrefs::GetLocalValue(keyPrefix + key, 0);
  // Any number other than 1 or 2, for example 7, reads as NONE, so a strange stored value never
  // becomes a Value outside the three.
  return stored == 1 ? Value::STARTED : stored == 2 ? Value::FINISHED : Value::NONE;
}

// Writing the value that is already stored ends early: no event, no store access and no progress
// check. A repeated FINISHED is therefore harmless.
void InstructionStateManager::StateDictItem::SetState(Value value, bool useAnalytics) {
  if (key.empty())
    Debug::LogError(std::string(className) + ": Key wasn't set, make sure to update the manager before running.");
  if (value == GetValue()) return;
  // Asks the scene directly instead of calling Instance, so a missing manager logs no error here;
  // the event is skipped and the value still stored.
  const InstructionStateManager* manager = ScenePersistent::GetSingletonComponent<InstructionStateManager>();
  const bool sortReported =
      manager && std::find(manager->analyticsSortStateList.begin(), manager->analyticsSortStateList.end(), sort) !=
                     manager->analyticsSortStateList.end();
  // Four conditions must hold: the caller wants analytics, the state allows it, the value is not a
  // reset to NONE, and the state's sort is in the configured list.
  if (useAnalytics && showAnalytics && value != Value::NONE && sortReported) {
    const std::string name = analyticsName.empty() ? key : analyticsName;
    if (!name.empty()) {
      std::string sortName = SortName(sort);
      // std::tolower is undefined for negative arguments, which a plain char may hold, hence the
      // unsigned char.
      std::transform(sortName.begin(), sortName.end(), sortName.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      // A TUTORIAL state "RunTutorial" without an analytics name, set to STARTED, sends
      // "state_tutorial" with name "RunTutorial" and progress "STARTED".
      Analytics::CustomEvent("state_" + sortName,
                             {{"name", name}, {"progress", Name(value)}, {"time", AnalyticsTime()}});
    }
  }
  // The value must be stored before the validation, which reads all states of the flag back from
  // the store, this one included.
  PlayerPrefs::SetLocalValue(keyPrefix + key, static_cast<int>(value));
  if (value == Value::FINISHED && progress != Progress::NONE) ValidateFinishedProgressAndStates(progress);
}

std::vector<std::string> InstructionStateManager::GetStateKeys() {
  std::vector<std::string> keys;
  const InstructionStateManager* manager = Instance();
  if (!manager) return keys;
  for (const auto& item : manager->stateDict) keys.push_back(item.key);
  return keys;
}

Value InstructionStateManager::GetState(StateDictID state) { return GetDictValue(Name(state)); }

const InstructionStateManager::StateDictItem* InstructionStateManager::GetStateItem(StateDictID state) {
  return GetDictItem(Name(state));
}

void InstructionStateManager::SetState(StateDictID state, Value value) { SetDictValue(Name(state), value, true); }

// Walks a copy of the keys and passes false, so a bulk finish does not send an event per state.
// Progress flags are still added as the last state of each flag is finished.
void InstructionStateManager::SetAllStatesFinished() {
  for (const std::string& key : GetStateKeys()) SetDictValue(key, Value::FINISHED, false);
}

// NONE is also the answer for an unknown key or a missing manager, so use HasDictKey where the
// difference matters.
Value InstructionStateManager::GetDictValue(const std::string& key) {
  InstructionStateManager* manager = Instance();
  const StateDictItem* item = manager ? manager->Find(key) : nullptr;
  if (!item) {
    Debug::LogError(std::string(fullName) + ": Tried getting value from dictionary but the key didn't exist. " + key);
    return Value::NONE;
  }
  return item->GetValue();
}

// The pointer goes into the manager's list; do not keep it across a Configure.
const InstructionStateManager::StateDictItem* InstructionStateManager::GetDictItem(const std::string& key) {
  InstructionStateManager* manager = Instance();
  const StateDictItem* item = manager ? manager->Find(key) : nullptr;
  if (!item) Debug::LogError(std::string(fullName) + ": Tried getting value from dictionary but the key didn't exist.");
  return item;
}

bool InstructionStateManager::HasDictKey(const std::string& key) {
  InstructionStateManager* manager = Instance();
  return manager && manager->Find(key);
}

// The way in for every write made by name. Without a user nothing is stored, since a finished
// state may have to add progress to that user.
void InstructionStateManager::SetDictValue(const std::string& key, Value value, bool useAnalytics) {
  if (!LoggedIn()) {
    const std::runtime_error error(
        "Tried setting local value for dictionary before user existed, quitting application.");
    ErrorHandler::ErrorExceptionInterface::DoException(error, true);
    return;
  }
  InstructionStateManager* manager = Instance();
  StateDictItem* item = manager ? manager->Find(key) : nullptr;
  if (!item) {
    Debug::LogError(std::string(fullName) + ": Tried setting value from dictionary but the key didn't exist.");
    return;
  }
  item->SetState(value, useAnalytics);
  // Sent even when the value was the same as before, because SetState does not tell whether it
  // wrote. Listeners must cope with a repeated value.
  OnStateValueChanged().Invoke(key);
}

// A hard clamp lets the flag decide both ways, a soft one only raises. A stored FINISHED without
// the flag becomes NONE when hard and stays when soft; a stored STARTED with the flag becomes
// FINISHED in both.
void InstructionStateManager::ClampStatesToProgress(bool hard) {
  InstructionStateManager* manager = Instance();
  if (!manager || !LoggedIn()) return;
  const auto& user = *Network::UserManager::User;
  const StateDict states = manager->stateDict;  // a write may reach back into the manager
  for (const StateDictItem& item : states) {
    if (!IsFlag(item.progress)) continue;
    const bool has = user.HasProgressed(item.progress);
    if (hard) {
      SetDictValue(item.key, has ? Value::FINISHED : Value::NONE, false);
    } else if (has) {
      SetDictValue(item.key, Value::FINISHED, false);
    }
  }
}

// Losing the flag resets all its states to NONE, also those only STARTED. Writing FINISHED from
// here leads back into ValidateFinishedProgressAndStates, which stops at once if the user already
// has the flag.
void InstructionStateManager::OnProgressChanged(Progress progress, bool added) {
  if (!IsFlag(progress)) return;
  InstructionStateManager* manager = Instance();
  if (!manager) return;
  const StateDict states = manager->stateDict;
  for (const StateDictItem& item : states)
    if (item.progress == progress) SetDictValue(item.key, added ? Value::FINISHED : Value::NONE, true);
}

// Adds the flag once all states that carry it are FINISHED. With A and B on one flag, finishing A
// returns in the loop because B is open; finishing B then reaches AddProgress.
void InstructionStateManager::ValidateFinishedProgressAndStates(Progress progress) {
  if (!LoggedIn()) {
    const std::runtime_error error("InstructionStateManager.ValidateFinishedProgressAndStates: User is null!");
    ErrorHandler::ErrorExceptionInterface::DoException(error, true);
    return;
  }
  auto& user = *Network::UserManager::User;
  if (!IsFlag(progress) || user.HasProgressed(progress)) return;
  InstructionStateManager* manager = Instance();
  if (!manager) return;
  for (const StateDictItem& item : manager->stateDict)
    if (item.progress == progress && item.GetValue() != Value::FINISHED) return;
  user.AddProgress(progress);
}

}  // namespace TambleEngine::GraphicalInterface
