/*
 * Refreshes the player's own levels and holds callers back until the result is complete. Update
 * empties the stored lists, waits for the login and starts two searches; Store files each result
 * by type, and the one that completes the set releases the queued requests. While `isUpdating` is
 * set, requests only pile up; otherwise they run at once. The searches go through GetLevelManager
 * with a forced refresh, so its cached lists are not reused here.
 */
#include "online/CreationRetriever.h"

#include <algorithm>
#include <stdexcept>

#include "foundation/ErrorExceptionInterface.h"
#include "online/UserManager.h"

namespace TambleEngine::Network {

std::function<void(std::function<void()>)> CreationRetriever::waitForLogin = [](std::function<void()> callback) {
  UserManager::WaitAsyncLogin(std::move(callback));
};

void CreationRetriever::SearchType::Begin(const std::shared_ptr<SearchType>& search) {
  GetLevelManager::GetLevelList(
      search->Search,
      [weak = std::weak_ptr<SearchType>(search)](const GetLevelManager::LevelList& list) {
        // The callback can outlive its search. One that a newer Update has dropped or aborted must
        // not write into the new refresh's lists.
        const auto self = weak.lock();
        if (!self || self->aborted) return;
        // Store checks inside onFinished whether all searches are done, before IsFinished is set.
        // Without this flag the last search would see itself as unfinished and the queue would
        // never be released.
        self->IsAboutToFinish = true;
        self->onFinished({self->LevelType, list});
        self->IsFinished = true;
        self->IsAboutToFinish = false;
      },
      true);
}

void CreationRetriever::Update() {
  isUpdating = true;
  creationDict.emplace();
  for (const auto& search : currSearchList) search->Abort();
  currSearchList.clear();
  // Replacing `refresh_` frees the previous counter, so an earlier login wait finds its weak
  // pointer expired and stops. The same happens when the retriever is destroyed, which keeps that
  // callback from using `this`.
  const auto thisRefresh = std::make_shared<int>(*refresh_ + 1);
  refresh_ = thisRefresh;
  waitForLogin([this, weak = std::weak_ptr<int>(thisRefresh)] {
    if (weak.expired()) return;
    for (const auto& [type, eventId] : {std::pair{LevelType::MINE, 0}, std::pair{LevelType::MINEINEVENT, -1}}) {
      auto search = std::make_shared<SearchType>();
      search->LevelType = type;
      search->Search = GetLevelManager::Search(0, GetLevelManager::OrderBy::MINE, "");
      search->Search.searchText.reset();
      search->Search.EventID = eventId;
      search->onFinished = [this](std::pair<LevelType, LevelList> result) { Store(result.first, result.second); };
      currSearchList.push_back(search);
    }
    // Both searches are listed before either begins, because one can finish inside Begin and would
    // otherwise look like the whole set. The loop runs over a copy, since a released request may
    // call Update and clear the list.
    const auto searches = currSearchList;
    for (const auto& search : searches) SearchType::Begin(search);
  });
}

void CreationRetriever::Store(LevelType type, const LevelList& list) {
  auto& dict = (*creationDict)[type];
  const auto own = GetLevelManager::ownCreations();
  for (const auto& level : list) {
    // The player's creation list decides what counts as own: a returned level whose uuid is not in
    // it is left out.
    if (std::find(own.begin(), own.end(), level->uuid) == own.end()) continue;
    const bool known =
        std::any_of(dict.begin(), dict.end(), [&](const auto& entry) { return entry.first == level->uuid; });
    if (!known) dict.emplace_back(level->uuid, level);
  }
  const bool done = std::all_of(currSearchList.begin(), currSearchList.end(),
                                [](const auto& search) { return search->IsFinished || search->IsAboutToFinish; });
  if (done) {
    isUpdating = false;
    RunQueued();
  }
}

void CreationRetriever::RunQueued() {
  if (isUpdating || onUpdated.empty()) return;
  // The queue is emptied before the requests run, so one that adds another request doesn't change
  // the vector being walked.
  const auto requests = std::move(onUpdated);
  onUpdated.clear();
  for (const auto& request : requests) request();
}

void CreationRetriever::AddRequest(std::function<void()> request) {
  onUpdated.push_back(std::move(request));
  RunQueued();
}

void CreationRetriever::SetOnUpdated(std::function<void()> request) {
  onUpdated.clear();
  if (request) onUpdated.push_back(std::move(request));
  RunQueued();
}

const CreationRetriever::LevelDict& CreationRetriever::TryGetLevelDict(LevelType type) const {
  if (creationDict) {
    const auto found = creationDict->find(type);
    if (found != creationDict->end()) return found->second;
  }
  const std::string message =
      std::string("Failed fetching own creations with type: ") + Name(type) + ". Quitting application...";
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(message), true);
  static const LevelDict none;
  return none;
}

void CreationRetriever::FetchAll(ListCallback callback, bool update) {
  // The refresh must start before the request is queued, or the request would run at once on the
  // old lists.
  if (update) Update();
  AddRequest([this, callback = std::move(callback)] {
    LevelList result;
    std::vector<std::string> keys;
    // Contest entries come first, and a level found by both searches is kept once: entries B and
    // all levels A, B, C give B, A, C.
    for (const LevelType type : {LevelType::MINEINEVENT, LevelType::MINE}) {
      for (const auto& [key, level] : TryGetLevelDict(type)) {
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
        result.push_back(level);
      }
    }
    if (callback) callback(result);
  });
}

void CreationRetriever::FetchInEvent(ListCallback callback, bool update, int specificEventID) {
  if (update || !creationDict) Update();
  AddRequest([this, callback = std::move(callback), specificEventID] {
    LevelList result;
    // An id of -1 takes all contest entries; 12 takes those whose `enabled` is 12.
    for (const auto& [key, level] : TryGetLevelDict(LevelType::MINEINEVENT))
      if (specificEventID == -1 || level->enabled == specificEventID) result.push_back(level);
    if (callback) callback(result);
  });
}

}  // namespace TambleEngine::Network
