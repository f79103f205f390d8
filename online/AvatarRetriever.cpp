/*
 * Finds the avatar sprites of level creators in batches. FetchAvatar only queues a request; the
 * per-frame Update takes the whole queue and hands it to Serve, which looks in the cache file
 * first and asks the server for the ids still missing. Answer then runs the callback of every
 * request in the batch, in the same frame when the cache covers all ids, otherwise when the
 * server's reply arrives. The file is the only cache, read anew for each batch.
 */
#include "online/AvatarRetriever.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "foundation/Debug.h"
#include "online/NetworkManager.h"
#include "online/UserNeighbours.h"
#include "platform/engine/Application.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::Network {
namespace {

constexpr const char* typeFullName = "TambleEngine.Network.AvatarRetriever";
using Clock = std::chrono::system_clock;
using Json = nlohmann::json;

// All or nothing: one entry with a missing field or a wrong type throws and loses the whole map,
// so both callers catch. Dates are whole seconds since the clock's epoch.
std::map<std::string, AvatarRetriever::CacheData> ParseCache(const std::string& text) {
  const Json parsed = Json::parse(text);  // throws on text that is not JSON
  if (!parsed.is_object()) throw std::runtime_error("not a map");
  std::map<std::string, AvatarRetriever::CacheData> cache;
  for (const auto& [creator, entry] : parsed.items()) {
    cache[creator] = {entry.at("avatarID").get<std::string>(),
                      Clock::time_point(std::chrono::seconds(entry.at("cachedDate").get<long long>()))};
  }
  return cache;
}

// Replaces the whole file, so the map passed in must hold every entry worth keeping. A folder or
// file that cannot be made raises no exception here; the avatars are then just not cached.
void WriteCache(const std::map<std::string, AvatarRetriever::CacheData>& cache) {
  Json text = Json::object();
  for (const auto& [creator, entry] : cache)
    text[creator] = {
        {"avatarID", entry.avatarID},
        {"cachedDate", std::chrono::duration_cast<std::chrono::seconds>(entry.cachedDate.time_since_epoch()).count()}};
  const std::filesystem::path path = AvatarRetriever::cachePath();
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text.dump();
}

// Nullopt means the file could not be opened; an existing empty file gives an empty string.
std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

std::vector<AvatarRetriever::FetchRequest> AvatarRetriever::nextUpdateFetchList;
bool AvatarRetriever::hooked = false;

std::string AvatarRetriever::cachePath() {
  return Platform::Engine::Application::PersistentDataPath().string() + "/catalog/avatars.cache";
}

void AvatarRetriever::FetchAvatar(const LevelMetaData* level, Callback callback) {
  if (!level || !callback) {
    Debug::LogError(std::string(typeFullName) + ": null values passed.");
    return;
  }
  // Registers the per-frame hook once, on the first valid request.
  if (!hooked) {
    hooked = true;
    GraphicalInterface::Utility::Coroutine::RegisterUpdate([] { Update(); });
  }
  // Only the creator's id is taken from the level, which need not outlive this call.
  nextUpdateFetchList.push_back({level->creatorID, std::move(callback)});
}

void AvatarRetriever::ResetForTests() {
  nextUpdateFetchList.clear();
  hooked = false;
}

void AvatarRetriever::Update() {
  if (nextUpdateFetchList.empty()) return;
  // The list is emptied before any callback runs, so a callback that calls FetchAvatar queues for
  // a later update instead of changing the batch being walked.
  std::vector<FetchRequest> batch = std::move(nextUpdateFetchList);
  nextUpdateFetchList.clear();
  Serve(std::move(batch));
}

void AvatarRetriever::Serve(std::vector<FetchRequest> batch) {
  // The set merges duplicates: ten levels by one creator cost one lookup, yet Answer still calls
  // all ten callbacks.
  std::set<std::string> ids;
  for (const auto& request : batch) ids.insert(request.creatorID);
  // Takes the ids it can answer out of the set, so what remains is what the server must be asked
  // for.
  AvatarMap avatars = ReadCache(ids);
  if (ids.empty()) return Answer(batch, avatars);
  // Shared because both the success and the failure callback need the batch, and it must live
  // until one of them runs.
  auto shared = std::make_shared<std::vector<FetchRequest>>(std::move(batch));
  NetworkManager::GetOtherUsersData(
      {"avatarID"}, ids,
      [shared, ids, avatars](std::map<std::string, MultiTypeValue> data) mutable {
        for (const std::string& id : ids) {
          // An empty id gets no avatar and is not cached; its requests end with a null sprite and
          // false.
          if (id.empty()) continue;
          const auto found = data.find(id);
          // Each test guards the next. A creator missing from the reply, or without a text
          // "avatarID", gets the default avatar, which is cached like a real one.
          const bool named = found != data.end() && found->second.IsDictionary() &&
                             found->second.AsDictionary().ContainsKey("avatarID") &&
                             found->second.Item("avatarID").IsString();
          avatars[id] = named ? found->second.Item("avatarID").AsString() : defaultAvatar;
        }
        StoreInCache(avatars);
        Answer(*shared, avatars);
      },
      [shared, avatars](const std::exception&) {
        Debug::LogError(std::string(typeFullName) + ": Failed fetching avatars from server.");
        // Only the cache hits are known here. The other requests get a null sprite and false, and
        // as nothing is stored, a later request asks the server again.
        Answer(*shared, avatars);
      });
}

AvatarRetriever::AvatarMap AvatarRetriever::ReadCache(std::set<std::string>& ids) {
  AvatarMap avatars;
  const std::string path = cachePath();
  const auto text = ReadFile(path);
  if (!text) return avatars;
  std::map<std::string, CacheData> cache;
  try {
    cache = ParseCache(*text);
  } catch (const std::exception&) {
    Debug::LogError("Could not deserialize avatar cache. Destroying cache file.");
    std::error_code error;
    std::filesystem::remove(path, error);
    return avatars;
  }
  const auto now = Clock::now();
  bool dropped = false;
  for (auto entry = cache.begin(); entry != cache.end();) {
    // An entry aged exactly 24 hours is already expired. Expired entries are dropped whether or
    // not this batch asked for them.
    if (now - entry->second.cachedDate >= cacheLifetime) {
      entry = cache.erase(entry);
      dropped = true;
      continue;
    }
    // The erase returns 1 only for an id that was asked for, so it tests and removes in one step.
    if (ids.erase(entry->first)) avatars[entry->first] = entry->second.avatarID;
    ++entry;
  }
  if (dropped) WriteCache(cache);
  return avatars;
}

void AvatarRetriever::StoreInCache(const AvatarMap& avatars) {
  std::map<std::string, CacheData> cache;
  // Read again because another batch may have stored its avatars while this one waited for the
  // server.
  if (const auto text = ReadFile(cachePath()); text && !text->empty()) {
    try {
      cache = ParseCache(*text);
    } catch (const std::exception&) {
      cache.clear();  // an unreadable cache is replaced
    }
  }
  const auto now = Clock::now();
  for (const auto& [creator, avatar] : avatars) cache[creator] = {avatar, now};
  WriteCache(cache);
}

void AvatarRetriever::Answer(const std::vector<FetchRequest>& batch, const AvatarMap& avatars) {
  for (const auto& request : batch) {
    const auto found = avatars.find(request.creatorID);
    // No known id gives a null sprite; a known id gives its catalog sprite or, failing that, the
    // default one. Success is false only when no sprite was found at all.
    std::shared_ptr<const Platform::UI::Sprite> sprite =
        found == avatars.end() ? nullptr : UserProgression::Current().AvatarSprite(found->second);
    if (!sprite && found != avatars.end()) {
      // An avatar this catalog does not hold (a newer game's, a removed one) shows the default picture.
      Debug::LogWarning(std::string(typeFullName) + ": No avatar " + found->second + " in the catalog, showing " +
                        defaultAvatar + ".");
      sprite = UserProgression::Current().AvatarSprite(defaultAvatar);
    }
    request.callback(sprite, sprite != nullptr);
  }
}

}  // namespace TambleEngine::Network
