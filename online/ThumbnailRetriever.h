// The thumbnails of published levels: one download per level however many
// cards ask, kept in the device's size-limited thumbnails folder under the
// level's MD5 (so the copy is reused until the level file changes), then
// decoded. The steps run on the frame-budgeted work queue; `first` puts a
// visible card's steps ahead of the rest. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Render {
class Texture2D;
}

namespace TambleEngine {
class LevelMetaData;
}

namespace TambleEngine::Network {

class ThumbnailRetriever {
public:
  using Texture = std::shared_ptr<Platform::Render::Texture2D>;
  using SuccessCallback = std::function<void(Texture texture)>;
  using FailCallback = std::function<void()>;

  static constexpr int downloadAttempts = 4;

  struct FetchRequest {
    std::string uuid;
    std::string md5;
    std::vector<SuccessCallback> successCallback;
    std::vector<FailCallback> failCallback;
  };

  // Joins the level's running request or starts one.
  static void GetThumbnail(const LevelMetaData* level, SuccessCallback success, FailCallback failure, bool first);
  // The persistent data folder followed by "/thumbnails/".
  static std::string thumbnailsFolderPath();
  // The key of the level's thumbnail in the level bucket.
  static std::string RemoteKey(const std::string& levelKey);
  static std::string GetPath(const std::string& levelKey);
  static std::size_t PendingCount() { return fetchRequestDict.size(); }
  static void ResetForTests() { fetchRequestDict.clear(); }

private:
  static void Download(const std::string& uuid, bool first);
  static void Load(const std::string& uuid, bool first);
  static void Finish(const std::string& uuid, bool success, const Texture& texture);

  static std::map<std::string, FetchRequest> fetchRequestDict;
};

}  // namespace TambleEngine::Network
