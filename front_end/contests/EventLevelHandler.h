// The two pools of one contest's entries that the contest level browser
// draws from: the entries the player has neither voted on nor beaten
// (priority) and the rest, at most 50 each. The fetches of one refill walk
// the pages of the contest's list from the first, back to the first after
// an empty page; answers of an aborted handler are dropped. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "online/GetLevelManager.h"
#include "shell/pages/LevelMetaData.h"

namespace TambleEngine::GraphicalInterface::Events {

class LevelHandler {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Events::LevelHandler>();
  static constexpr int maxListCount = 50;
  static constexpr int attemptsPerTry = 6;

  enum class LevelType { Prio = 0, NonPrio = 1 };
  using LevelPtr = std::shared_ptr<LevelMetaData>;
  using LevelList = std::vector<LevelPtr>;
  // A pool keeps the order its levels came in.
  using Pool = std::vector<LevelPtr>;

  explicit LevelHandler(int eventId);

  // Priority levels first, then others, none of `exclude`, at most `maxToGive`.
  LevelList GetPlayList(const LevelList* exclude, int maxToGive);
  LevelList TryGetLevelsFromList(LevelType type, const LevelList& exclude, int maxToGive, int maxTries);
  void ValidateCurrentLevels();
  // `page` is the page the list answers; the refill goes on with the next.
  void ValidateFetchedLevels(const LevelList& list, int triesLeft, int searchId, int page = 0);
  // Starts a refill at the list's first page.
  void FetchMoreLevels(int tries);
  bool ShouldFetch() const;
  bool IsValidLevel(const std::string& uuid) const;
  // None when the pool was never used.
  const Pool* GetDict(LevelType type) const;
  void SetDict(LevelType type, Pool pool);
  // Adds or replaces by uuid while the pool holds fewer than the most.
  void AddDict(LevelType type, const LevelPtr& level);
  void SubDict(LevelType type, const std::string& uuid);
  int GetLevelCount(LevelType type) const;
  // Setting the action also tries to run it.
  void OnLevelsReady(std::function<void()> action);
  void TryInvokeOnLevelsReady();
  // Answers of searches started before are dropped.
  void Abort();

  int EventID() const { return eventID; }
  int CurrSearchID() const { return currSearchID; }
  const Network::GetLevelManager::Search& LastSearch() const { return search; }

private:
  void FetchPage(int tries, int page);
  Pool& EnsureDict(LevelType type);
  bool AnyPool() const { return !levelDict.empty(); }

  std::map<LevelType, Pool> levelDict;
  Network::GetLevelManager::Search search;
  std::function<void()> onLevelsReady;
  int eventID = 0;
  int currSearchID = 1;
  // The last fetch of a round answered and the pools hold nothing: a contest without entries is ready too,
  // so that its browser says so instead of waiting on its progress circle.
  bool foundNoLevels = false;
  // Answers hold this weakly: a handler replaced for another contest is gone.
  std::shared_ptr<LevelHandler*> alive;
};

}  // namespace TambleEngine::GraphicalInterface::Events
