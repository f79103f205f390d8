/*
 * Fills two pools with contest entries and draws random play lists from them. A refill asks for
 * one page at a time; each answer is sorted into the pools by IsValidLevel and may ask for the
 * next page. A waiting action runs once the pools hold an entry or a round has ended with none.
 * Requests carry the search ID and a weak handle, so an answer is ignored once the handler is
 * aborted or gone.
 */
#include "front_end/contests/EventLevelHandler.h"

#include <algorithm>
#include <utility>

#include "foundation/Debug.h"
#include "front_end/contests/ContestServices.h"

namespace TambleEngine::GraphicalInterface::Events {
namespace {

bool Contains(const LevelHandler::LevelList& list, const std::string& uuid) {
  return std::any_of(list.begin(), list.end(), [&uuid](const auto& level) { return level && level->uuid == uuid; });
}

const char* PoolName(LevelHandler::LevelType type) {
  return type == LevelHandler::LevelType::Prio ? "Prio" : "NonPrio";
}

}  // namespace

// The shared token holds this object's address, so a copied or moved handler would send its
// answers to the old one.
LevelHandler::LevelHandler(int eventId) : eventID(eventId), alive(std::make_shared<LevelHandler*>(this)) {}

LevelHandler::LevelList LevelHandler::GetPlayList(const LevelList* exclude, int maxToGive) {
  LevelList excluded = exclude ? *exclude : LevelList{};
  // Half as many tries again as levels wanted, rounded down: 10 wanted gives 15 tries, 5 gives 7.
  // Each pool gets this full number.
  const int maxTries = static_cast<int>(maxToGive * 1.5);
  LevelList levels = TryGetLevelsFromList(LevelType::Prio, excluded, maxToGive, maxTries);
  // An entry can sit in both pools, so the priority picks are excluded before the rest is drawn.
  excluded.insert(excluded.end(), levels.begin(), levels.end());
  const int missing = maxToGive - static_cast<int>(levels.size());
  if (missing > 0) {
    const LevelList others = TryGetLevelsFromList(LevelType::NonPrio, excluded, missing, maxTries);
    levels.insert(levels.end(), others.begin(), others.end());
  }
  return levels;
}

LevelHandler::LevelList LevelHandler::TryGetLevelsFromList(LevelType type, const LevelList& exclude, int maxToGive,
                                                           int maxTries) {
  const Pool pool = GetDict(type) ? *GetDict(type) : Pool{};
  LevelList taken;
  if (pool.empty()) {
    Debug::Log(std::string(className) + ": Empty list (" + PoolName(type) + ").");
    return taken;
  }
  const int count = static_cast<int>(pool.size());
  // Draws at random instead of walking the pool, so the list can come back short although unused
  // levels remain. A try ends at the first usable level or after 6 draws; 15 tries make at most 90
  // draws.
  for (int tryNr = 0; tryNr < maxTries && static_cast<int>(taken.size()) < maxToGive; ++tryNr) {
    for (int attempt = 0; attempt < attemptsPerTry; ++attempt) {
      const int index = std::clamp(ContestServices::Current().RandomIndex(count), 0, count - 1);
      const LevelPtr& level = pool[static_cast<std::size_t>(index)];
      if (!level || Contains(exclude, level->uuid) || Contains(taken, level->uuid)) continue;
      taken.push_back(level);
      break;
    }
  }
  return taken;
}

void LevelHandler::ValidateCurrentLevels() {
  if (const Pool* prio = GetDict(LevelType::Prio)) {
    // Loops over a copy because SubDict erases from the priority pool during the walk.
    const Pool current = *prio;
    for (const LevelPtr& level : current) {
      if (!level || IsValidLevel(level->uuid)) continue;
      SubDict(LevelType::Prio, level->uuid);
      AddDict(LevelType::NonPrio, level);
    }
  }
  if (ShouldFetch()) FetchMoreLevels(3);
  TryInvokeOnLevelsReady();
}

void LevelHandler::ValidateFetchedLevels(const LevelList& list, int triesLeft, int searchId, int page) {
  if (searchId != currSearchID) {
    Debug::Log(std::string(className) + ": Aborted search.");
    return;
  }
  for (const LevelPtr& level : list) {
    if (!level) continue;
    AddDict(IsValidLevel(level->uuid) ? LevelType::Prio : LevelType::NonPrio, level);
  }
  // Asking the same page again would bring the same entries: a contest
  // larger than one page would never fill its pools.
  const bool lastOfRound = triesLeft < 2 || !ShouldFetch();
  // A refill of 3 tries asks pages 0, 1 and 2 while the pools are short; at triesLeft 1 the call
  // passes 0 and FetchPage returns at once. After an empty page the next try starts over at page
  // 0.
  if (triesLeft > 0 && ShouldFetch()) FetchPage(triesLeft - 1, list.empty() ? 0 : page + 1);
  if (lastOfRound && GetLevelCount(LevelType::Prio) + GetLevelCount(LevelType::NonPrio) < 1) foundNoLevels = true;
  if (triesLeft < 1 || (AnyPool() && !list.empty()) || foundNoLevels) TryInvokeOnLevelsReady();
}

void LevelHandler::FetchMoreLevels(int tries) { FetchPage(tries, 0); }

void LevelHandler::FetchPage(int tries, int page) {
  if (tries < 1) return;
  // A new request withdraws an earlier finding of no entries, so a waiting action waits for this
  // answer.
  foundNoLevels = false;
  Debug::Log(std::string(className) + ": Fetching more levels...(" + std::to_string(tries) + ")");
  search = Network::GetLevelManager::Search(page, Network::GetLevelManager::OrderBy::HOTNESS, "");
  search.LevelInfo = nullptr;
  search.IncludeLevels = nullptr;
  search.StoryMode = false;
  search.EventID = eventID;
  const int searchId = currSearchID;
  const std::weak_ptr<LevelHandler*> handle = alive;
  ContestServices::Current().FetchLevelList(search, [handle, tries, searchId, page](const LevelList& list) {
    if (const auto self = handle.lock()) (*self)->ValidateFetchedLevels(list, tries, searchId, page);
  });
}

// True below 50 entries in total or below 25 priority ones: 30 and 20 are enough, while 20 and 40
// still fetch.
bool LevelHandler::ShouldFetch() const {
  if (!AnyPool()) return true;
  const int prio = GetLevelCount(LevelType::Prio);
  return prio + GetLevelCount(LevelType::NonPrio) <= maxListCount - 1 || prio < maxListCount / 2;
}

bool LevelHandler::IsValidLevel(const std::string& uuid) const {
  return ContestServices::Current().IsUnvotedAndUnbeaten(uuid, eventID);
}

const LevelHandler::Pool* LevelHandler::GetDict(LevelType type) const {
  const auto found = levelDict.find(type);
  return found == levelDict.end() ? nullptr : &found->second;
}

void LevelHandler::SetDict(LevelType type, Pool pool) { levelDict[type] = std::move(pool); }

LevelHandler::Pool& LevelHandler::EnsureDict(LevelType type) { return levelDict[type]; }

// The size check comes before the search, so at 50 entries even a newer record of a held level is
// ignored.
void LevelHandler::AddDict(LevelType type, const LevelPtr& level) {
  Pool& pool = EnsureDict(type);
  if (!level || static_cast<int>(pool.size()) > maxListCount - 1) return;
  const auto found = std::find_if(pool.begin(), pool.end(),
                                  [&level](const LevelPtr& held) { return held && held->uuid == level->uuid; });
  if (found != pool.end())
    *found = level;
  else
    pool.push_back(level);
}

void LevelHandler::SubDict(LevelType type, const std::string& uuid) {
  Pool& pool = EnsureDict(type);
  std::erase_if(pool, [&uuid](const LevelPtr& held) { return held && held->uuid == uuid; });
}

int LevelHandler::GetLevelCount(LevelType type) const {
  const Pool* pool = GetDict(type);
  return pool ? static_cast<int>(pool->size()) : 0;
}

void LevelHandler::OnLevelsReady(std::function<void()> action) {
  onLevelsReady = std::move(action);
  TryInvokeOnLevelsReady();
}

void LevelHandler::TryInvokeOnLevelsReady() {
  if (!onLevelsReady) return;
  const bool held = AnyPool() && GetLevelCount(LevelType::Prio) + GetLevelCount(LevelType::NonPrio) >= 1;
  if (!held && !foundNoLevels) return;
  // Cleared before it runs, so the action runs once and may set a new one from inside.
  const std::function<void()> action = std::exchange(onLevelsReady, {});
  action();
}

void LevelHandler::Abort() { ++currSearchID; }

}  // namespace TambleEngine::GraphicalInterface::Events
