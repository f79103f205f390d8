// The avatars of levels' creators: the requests of one frame become one
// batch, answered from a device cache of creator avatar ids (each entry kept
// one day) and, for the rest, from one batch read of the users' public
// "avatarID"; each id becomes its catalog avatar's sprite. Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Platform::UI {
struct Sprite;
}

namespace TambleEngine {
class LevelMetaData;
}

namespace TambleEngine::Network {

class AvatarRetriever {
public:
  using Callback = std::function<void(std::shared_ptr<const Platform::UI::Sprite> sprite, bool success)>;
  // The shipped catalog's starting avatar: the picture of a creator without
  // one, and of one whose avatar the catalog does not hold.
  static constexpr const char* defaultAvatar = "AVATAR_FOX";
  static constexpr std::chrono::hours cacheLifetime{24};

  struct FetchRequest {
    std::string creatorID;
    Callback callback;
    const std::string& CreatorID() const { return creatorID; }
  };
  struct CacheData {
    std::string avatarID;
    std::chrono::system_clock::time_point cachedDate;
  };

  static void FetchAvatar(const LevelMetaData* level, Callback callback);
  // The persistent data folder followed by "/catalog/avatars.cache".
  static std::string cachePath();
  // Serves what was asked since the last frame (the per-frame hook).
  static void Update();
  // Forgets the waiting requests and the per-frame hook (the utility's own
  // reset drops the hook).
  static void ResetForTests();

private:
  using AvatarMap = std::map<std::string, std::string>;
  static void Serve(std::vector<FetchRequest> batch);
  // Fresh entries of the cache for the ids, which are taken out of the set.
  static AvatarMap ReadCache(std::set<std::string>& ids);
  static void StoreInCache(const AvatarMap& avatars);
  static void Answer(const std::vector<FetchRequest>& batch, const AvatarMap& avatars);

  static std::vector<FetchRequest> nextUpdateFetchList;
  static bool hooked;
};

}  // namespace TambleEngine::Network
