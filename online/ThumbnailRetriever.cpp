/*
 * Fetches a level's thumbnail in queued steps and hands the texture to the callers that asked for
 * it. GetThumbnail opens an entry in fetchRequestDict, Download brings the file to the device,
 * Load decodes it, and Finish removes the entry and runs the callbacks. The entry is what joins
 * later callers to a running request, so each path has to end in Finish, or the level would stay
 * pending.
 */
#include "online/ThumbnailRetriever.h"

#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "foundation/FUtility.h"
#include "online/NetworkManager.h"
#include "platform/engine/Application.h"
#include "platform/render/Texture2D.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::Network {
namespace {

using Queue = GraphicalInterface::Utility::Coroutine::Request;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // does not loop; the searched text must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::map<std::string, ThumbnailRetriever::FetchRequest> ThumbnailRetriever::fetchRequestDict;

std::string ThumbnailRetriever::thumbnailsFolderPath() {
  return Platform::Engine::Application::PersistentDataPath().string() + "/thumbnails/";
}

// "levels/u1/cave.lvl" becomes "thumbnails/u1/cave.jpg".
std::string ThumbnailRetriever::RemoteKey(const std::string& levelKey) {
  return ReplaceAll(ReplaceAll(levelKey, "levels", "thumbnails"), ".lvl", ".jpg");
}

std::string ThumbnailRetriever::GetPath(const std::string& levelKey) {
  return thumbnailsFolderPath() + Utility::FUtility::SanitizePath(RemoteKey(levelKey));
}

void ThumbnailRetriever::GetThumbnail(const LevelMetaData* level, SuccessCallback success, FailCallback failure,
                                      bool first) {
  if (!level) {
    if (failure) failure();
    return;
  }
  const auto running = fetchRequestDict.find(level->uuid);
  if (running != fetchRequestDict.end()) {
    // A joining call adds only its callbacks; the running request keeps its own MD5 and its place
    // in the queue.
    running->second.successCallback.push_back(std::move(success));
    running->second.failCallback.push_back(std::move(failure));
    return;
  }
  FetchRequest request{level->uuid, level->md5, {std::move(success)}, {std::move(failure)}};
  fetchRequestDict.emplace(level->uuid, std::move(request));
  // The step runs later, so it holds a copy of the key and not the level pointer, which may be
  // gone by then.
  const std::string uuid = level->uuid;
  Queue::Enqueue([uuid, first] { Download(uuid, first); }, first);
}

void ThumbnailRetriever::Download(const std::string& uuid, bool first) {
  const auto found = fetchRequestDict.find(uuid);
  if (found == fetchRequestDict.end()) return;
  NetworkManager::DownloadObject(
      {}, RemoteKey(uuid), GetPath(uuid),
      [uuid, first](const auto&, const std::string&) { Queue::Enqueue([uuid, first] { Load(uuid, first); }, first); },
      found->second.md5, false, {},
      [uuid](const std::exception&) {
        Debug::LogError("Failed downloading thumbnail, probably due to slow network connection.");
        Finish(uuid, false, nullptr);
      },
      false, downloadAttempts);
}

void ThumbnailRetriever::Load(const std::string& uuid, bool first) {
  const std::string path = GetPath(uuid);
  Texture texture = DataType::Native::Texture2D::Utility::LoadImage(path, false);
  if (texture) {
    texture->SetName("Thumbnail(level)");
  } else {
    Debug::LogError("Could not load local thumbnail. Error: the file is missing or is not a picture! (" + path + ")");
  }
  // A picture that fails to decode still counts as success, so success callbacks must accept a
  // null texture.
  Queue::Enqueue([uuid, texture] { Finish(uuid, true, texture); }, first);
}

void ThumbnailRetriever::Finish(const std::string& uuid, bool success, const Texture& texture) {
  const auto found = fetchRequestDict.find(uuid);
  if (found == fetchRequestDict.end()) {
    Debug::LogError(
        "TambleEngine.Network.ThumbnailRetriever: Failed removing element from dictionary because it didn't exist, "
        "something went wrong.");
    return;
  }
  // The entry leaves the map before the callbacks run: one that asks for the same level again then
  // starts a new request and does not add to the lists being walked.
  const FetchRequest request = std::move(found->second);
  fetchRequestDict.erase(found);
  if (success) {
    for (const auto& callback : request.successCallback)
      if (callback) callback(texture);
  } else {
    for (const auto& callback : request.failCallback)
      if (callback) callback();
  }
}

}  // namespace TambleEngine::Network
