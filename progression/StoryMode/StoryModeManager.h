// Story mode: the chapters of the catalog's "STORYMODE", each an ordered
// list of published story levels with an unlock requirement and an
// optional chapter reward. Built once the story-mode level list has
// arrived; the story screens wait for that through OnReady. Bad chapter
// data is left out with an error, never ends the program. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "online/GetLevelManager.h"
#include "shell/pages/BaseMetaData.h"

namespace TambleEngine {

class StoryModeManager {
public:
  static constexpr const char* className = "StoryModeManager";
  static constexpr const char* invalidChapters = "Story Mode Chapters are invalid";
  using Json = nlohmann::ordered_json;
  using LevelList = Network::GetLevelManager::LevelList;
  class Chapter;

  // Asks for the story-mode level list and builds the chapters from the
  // structure when it arrives, in place of those of an earlier login.
  static void Init(const Json& storyModeStructure);
  // Stores the one waiting ready action (replacing one that waits) and runs TryInvokeOnReady.
  static void OnReady(std::function<void()> action);
  static void TryInvokeOnReady();
  static bool IsInitialized() { return isInitialized; }
  static std::shared_ptr<Chapter> GetChapterByIndex(int i);
  static int GetChapterCount() { return static_cast<int>(chapters.size()); }
  // The record of a story level by uuid; none when the list lacks it.
  static std::shared_ptr<BaseMetaData> GetLevel(const std::string& uuid);

  // How the story-mode level list is asked for and whether the player has
  // beaten a level: the online layer unless a test sets them.
  static std::function<void(std::function<void(const LevelList&)>)> requestLevelList;
  static std::function<bool(const std::string&)> isLevelBeaten;
  // The running app's version text.
  static std::function<std::string()> appVersion;
  // Back to the state before the first login (tests).
  static void ResetForTests();

private:
  static void Build(const Json& structure, const LevelList& levels);

  static bool isInitialized;
  static std::vector<std::shared_ptr<Chapter>> chapters;
  static std::map<std::string, std::shared_ptr<BaseMetaData>> metaDataSetup;
  static std::function<void()> onReady;
  // Only the answer to the latest Init builds.
  static int initRequest;
};

}  // namespace TambleEngine
