// The player's tutorial and instruction states: named flags, each NONE,
// STARTED or FINISHED, kept on the device in the settings store under "%%"
// + key and kept in line with the player's progress flags of the cloud user
// record. The configured states (sort, progress flag, analytics switch and
// name) come from the data file "tutorials/states.json" of the streaming
// assets. A persistent manager; main thread only.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "online/User.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "shell/utility/Delegate.h"

namespace TambleEngine::GraphicalInterface {

// One state to set, as a campaign level's record carries it.
struct InstructionState;

class InstructionStateManager : public ScenePersistentObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::InstructionStateManager>();
  static constexpr const char* statesFileName = "states.json";
  // Initialised after the shell's version manager (order 1).
  static constexpr int invokeOrderAfterVersion = 2;
  using Progress = Network::User::Progress;

  enum class Value { NONE = 0, STARTED = 1, FINISHED = 2 };
  enum class StateDictID {
    HasEditorTutorial = 0,
    RunTutorial = 1,
    ReadyToShowDailyLevelOnline = 2,
    HasStoryMode = 3,
    HasStoryModePromptedEditor = 4
  };
  enum class SortState { NORMAL = 0, TUTORIAL = 1 };

  class StateDictItem {
  public:
    static constexpr const char* className = "TambleEngine.GraphicalInterface.InstructionStateManager.StateDictItem";
    static constexpr const char* keyPrefix = "%%";

    SortState sort = SortState::NORMAL;
    Progress progress = Progress::NONE;
    std::string key;
    bool showAnalytics = true;
    std::string analyticsName;

    Progress GetProgress() const { return progress; }
    const std::string& GetKey() const { return key; }
    Value GetValue() const;
    void SetState(Value value, bool useAnalytics);
  };
  // In configuration order.
  using StateDict = std::vector<StateDictItem>;

  static std::string Name(StateDictID id);
  static std::string Name(Value value);

  // The configuration read from a states file; throws std::runtime_error
  // naming what is wrong (the five keys of StateDictID must be there).
  struct Configuration {
    StateDict states;
    std::vector<SortState> analyticsSortStateList;
  };
  static Configuration ReadConfiguration(const std::filesystem::path& file);
  // The shipped file: the streaming assets' "tutorials/states.json".
  static std::filesystem::path ShippedConfiguration();

  static InstructionStateManager* Instance();
  static bool StatesFetched();
  static void SetStatesFetched(bool fetched);
  static CombinedAction<const std::string&>& OnStateValueChanged();

  static std::vector<std::string> GetStateKeys();
  static Value GetState(StateDictID state);
  static const StateDictItem* GetStateItem(StateDictID state);
  static void SetState(StateDictID state, Value value);
  static void SetAllStatesFinished();
  static Value GetDictValue(const std::string& key);
  static const StateDictItem* GetDictItem(const std::string& key);
  static bool HasDictKey(const std::string& key);
  static void SetDictValue(const std::string& key, Value value, bool useAnalytics);
  static void ClampStatesToProgress(bool hard);
  static void OnProgressChanged(Progress progress, bool added);
  static void ValidateFinishedProgressAndStates(Progress progress);

  // Reads the shipped configuration (a broken file is logged and leaves
  // only the five built-in states), then waits for the login to clamp the
  // states and subscribe to the player's progress.
  void Init() override;
  void OnDestroy() override;
  // Configuration for tests and tools; replaces what Init would read.
  void Configure(Configuration configuration);

  // The time in seconds that "time" reports (the "AppRunningTime" stopwatch).
  static float AnalyticsTime();

private:
  StateDictItem* Find(const std::string& key);
  void AfterLogin();

  StateDict stateDict;
  std::vector<SortState> analyticsSortStateList;
  bool configured = false;
  Delegate<Progress, bool> progressHandler;
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

struct InstructionState {
  std::string key;
  InstructionStateManager::Value value = InstructionStateManager::Value::NONE;
};

}  // namespace TambleEngine::GraphicalInterface
