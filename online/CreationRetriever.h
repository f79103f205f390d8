// The player's own published levels as level records, fetched by two
// own-level searches (all levels, and contest entries) and handed to every
// request waiting for the end of the refresh, in the order they asked.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/GetLevelManager.h"

namespace TambleEngine::Network {

class CreationRetriever {
public:
  enum class LevelType { MINE = 0, MINEINEVENT = 1 };
  using LevelList = GetLevelManager::LevelList;
  using ListCallback = std::function<void(const LevelList&)>;
  using LevelDict = std::vector<std::pair<std::string, std::shared_ptr<LevelMetaData>>>;

  struct SearchType {
    std::function<void(std::pair<LevelType, LevelList>)> onFinished;
    bool aborted = false;
    CreationRetriever::LevelType LevelType = LevelType::MINE;
    GetLevelManager::Search Search;
    bool IsFinished = false;
    bool IsAboutToFinish = false;

    static void Begin(const std::shared_ptr<SearchType>& search);
    void Abort() { aborted = true; }
  };

  void Update();
  void FetchAll(ListCallback callback, bool update);
  void FetchInEvent(ListCallback callback, bool update, int specificEventID);
  // Replaces every queued request with this one; runs it at once when no refresh is under way.
  void SetOnUpdated(std::function<void()> request);
  bool IsUpdating() const { return isUpdating; }

  static const char* Name(LevelType type) { return type == LevelType::MINE ? "MINE" : "MINEINEVENT"; }
  // How the retriever waits for the login; the user manager's unless a test sets it.
  static std::function<void(std::function<void()>)> waitForLogin;

private:
  void AddRequest(std::function<void()> request);
  void RunQueued();
  void Store(LevelType type, const LevelList& list);
  const LevelDict& TryGetLevelDict(LevelType type) const;

  std::optional<std::map<LevelType, LevelDict>> creationDict;
  std::vector<std::shared_ptr<SearchType>> currSearchList;
  bool isUpdating = false;
  std::vector<std::function<void()>> onUpdated;
  // Tells a login wait of an earlier refresh that it is no longer wanted.
  std::shared_ptr<int> refresh_ = std::make_shared<int>(0);
};

}  // namespace TambleEngine::Network
