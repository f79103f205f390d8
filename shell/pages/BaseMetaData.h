// A level's record as the shell shows it: name, creator, plays, likes and
// description, and the creator's avatar and the level's thumbnail, which
// may have to be fetched. The online layer's level records derive from it.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Platform::Render {
class Texture2D;
}

namespace Platform::UI {
struct Sprite;
}

namespace TambleEngine {

class BaseMetaData {
public:
  using AvatarCallback = std::function<void(std::shared_ptr<const Platform::UI::Sprite> sprite, bool success)>;
  using ThumbnailCallback = std::function<void(std::shared_ptr<Platform::Render::Texture2D> texture, bool success)>;

  virtual ~BaseMetaData() = default;

  // The action gets the sprite (possibly none) at once when held, else once
  // fetched; on the main thread.
  virtual void FetchAvatarSprite(AvatarCallback callback) = 0;
  // The same for the thumbnail; `first` puts the download at the front.
  virtual void FetchThumbnail(ThumbnailCallback callback, bool first) = 0;

  // The level's key in the cloud; "type" contains "CLASSIC" for a classic
  // level; the creator's identity id (none for a built-in level).
  std::string uuid;
  std::string name;
  std::string type;
  std::string creatorID;
  std::string creatorUsername;
  int plays = 0;
  int likes = 0;
  std::string levelDescription;
};

}  // namespace TambleEngine
