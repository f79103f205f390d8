/*
 * Turns the catalog's chapter structure and a level list that arrives later into shared static
 * state: the chapters in order and a lookup of level records by uuid. Init sends the request, its
 * answer goes to Build, and Build fills both containers before it marks the manager ready and
 * releases the waiting action. OnReady may be called before or after that point, since both sides
 * end in TryInvokeOnReady. The request counter ties an answer to the Init that asked for it.
 */
#include "progression/StoryMode/StoryModeManager.h"

#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/VersionManager.h"
#include "online/User.h"
#include "progression/StoryMode/Chapter.h"

namespace TambleEngine {

bool StoryModeManager::isInitialized = false;
std::vector<std::shared_ptr<StoryModeManager::Chapter>> StoryModeManager::chapters;
std::map<std::string, std::shared_ptr<BaseMetaData>> StoryModeManager::metaDataSetup;
std::function<void()> StoryModeManager::onReady;
int StoryModeManager::initRequest = 0;

namespace {

void RequestStoryLevels(std::function<void(const StoryModeManager::LevelList&)> answer) {
  using Network::GetLevelManager;
  GetLevelManager::Search search;
  search.PageNr = 0;
  search.StoryMode = true;
  search.EventID = 0;
  GetLevelManager::GetLevelList(search, std::move(answer), false);
}

}  // namespace

std::function<void(std::function<void(const StoryModeManager::LevelList&)>)> StoryModeManager::requestLevelList =
    RequestStoryLevels;
std::function<bool(const std::string&)> StoryModeManager::isLevelBeaten = [](const std::string& uuid) {
  return Network::User::PlayInformation::IsLevelBeaten(uuid);
};
std::function<std::string()> StoryModeManager::appVersion = [] { return VersionManager::CurrentVersionNumber(); };

void StoryModeManager::Init(const Json& storyModeStructure) {
  const int request = ++initRequest;
  // The structure is captured as a copy because the answer may come after the caller's object is
  // gone.
  requestLevelList([request, structure = storyModeStructure](const LevelList& levels) {
    // With two Inits in a row numbered 1 and 2, the answer to 1 finds the counter at 2 and is
    // dropped, so it cannot overwrite the newer login.
    if (request != initRequest) return;
    Build(structure, levels);
  });
}

void StoryModeManager::Build(const Json& structure, const LevelList& levels) {
  // A later login builds the chapters again rather than adding a second copy of each.
  chapters.clear();
  metaDataSetup.clear();
  // Null entries are skipped, and of two records with the same uuid the first one stays.
  for (const auto& level : levels)
    if (level && !metaDataSetup.contains(level->uuid)) metaDataSetup.emplace(level->uuid, level);
  const auto found = structure.is_object() ? structure.find("chapters") : structure.end();
  if (found == structure.end() || !found->is_array() || found->empty()) {
    Debug::LogError(invalidChapters);
  } else {
    for (const auto& element : *found) {
      if (!element.is_object()) {
        Debug::LogError(std::string(invalidChapters) + ": a chapter is no object.");
        continue;
      }
      // A refused chapter takes no index: if the second of three throws, the third is found at
      // index 1. Exceptions of other types are not caught here.
      try {
        chapters.push_back(std::make_shared<Chapter>(element));
      } catch (const std::invalid_argument& invalid) {
        Debug::LogError(invalid.what());
      }
    }
  }
  // Set even when no chapter could be built, so waiting screens are released and find a count of
  // 0.
  isInitialized = true;
  TryInvokeOnReady();
}

void StoryModeManager::OnReady(std::function<void()> action) {
  onReady = std::move(action);
  TryInvokeOnReady();
}

void StoryModeManager::TryInvokeOnReady() {
  if (!isInitialized || !onReady) return;
  // The action is taken out before it runs, so it runs once and may itself call OnReady without
  // its new action being wiped afterwards.
  const auto action = std::move(onReady);
  onReady = nullptr;
  action();
}

std::shared_ptr<StoryModeManager::Chapter> StoryModeManager::GetChapterByIndex(int i) {
  if (i < 0) return nullptr;
  if (i >= GetChapterCount()) {
    Debug::Log("Tried to retrieve Story Mode chapter with index " + std::to_string(i) + ". Index too high.");
    return nullptr;
  }
  return chapters[static_cast<std::size_t>(i)];
}

std::shared_ptr<BaseMetaData> StoryModeManager::GetLevel(const std::string& uuid) {
  const auto found = metaDataSetup.find(uuid);
  return found == metaDataSetup.end() ? nullptr : found->second;
}

void StoryModeManager::ResetForTests() {
  isInitialized = false;
  chapters.clear();
  metaDataSetup.clear();
  onReady = nullptr;
  // Counting up instead of going back to 0 makes an answer still under way from before the reset
  // miss its number.
  ++initRequest;
  requestLevelList = RequestStoryLevels;
  isLevelBeaten = [](const std::string& uuid) { return Network::User::PlayInformation::IsLevelBeaten(uuid); };
  appVersion = [] { return VersionManager::CurrentVersionNumber(); };
}

}  // namespace TambleEngine
