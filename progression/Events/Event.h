// One creation contest as the catalog describes it. Its phase is never
// stored: it follows from the UTC clock at each reading. Its three pictures
// arrive later; a caller waiting for one is called back once it is there.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Texture2D.h"
#include "progression/Events/EventManager.h"
#include "progression/Events/TierReward.h"

namespace TambleEngine::GraphicalInterface::Events {

class EventManager::Event {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Events.EventManager+Event";
  enum class TextureType { SmallIcon = 0, Banner = 1, Background = 2 };
  using Phase = EventPhase;
  using Texture = std::shared_ptr<Platform::Render::Texture2D>;
  using TextureCallback = std::function<void(const Texture&)>;
  using TimePoint = std::chrono::system_clock::time_point;
  using TimeSpan = std::chrono::system_clock::duration;

  std::chrono::system_clock::duration TimeUntilOpen() const { return openAt - utcNow(); }
  std::chrono::system_clock::duration TimeLeft() const { return openUntil - utcNow(); }
  std::chrono::system_clock::duration TimeLeftValidate() const { return validateUntil - utcNow(); }
  bool IsRunning() const;
  Phase CurrentPhase() const;

  // Chains the callback for the kind; calls back at once when the picture is there.
  void OnTextureFetched(TextureType textureType, TextureCallback callback);
  Texture GetTexture(TextureType textureType) const;
  // Replaces the picture of the kind; a present picture serves the waiting callbacks once.
  void SetTexture(TextureType textureType, Texture texture);
  // Downloads the picture unless one of the kind is loaded.
  void TryFetchTexture(const std::string& remotePath, const std::string& localPath, TextureType textureType);

  static const char* TypeName(TextureType type);
  static const char* PhaseName(Phase phase);
  // "/Events/<id>/SmallIcon" and the like: the catalog's name never becomes part of a path.
  static std::string LocalPicturePath(int eventId, TextureType textureType);
  // PNG or JPEG bytes as a texture; none when they do not decode.
  static Texture DecodePicture(const std::vector<std::uint8_t>& bytes);

  std::string name;
  std::string description;
  int id = 0;
  std::vector<std::string> taskInfoList;
  std::string graphicsKeyType;
  EventType type = EventType::LEVEL_CREATION;
  TimePoint openAt;
  TimePoint openUntil;
  TimePoint validateUntil;
  std::vector<std::shared_ptr<TierReward>> tierRewardList;
  std::vector<TierReward::RewardEntry> voteRewardList;
  std::vector<std::string> scoreTypeNameList;

private:
  void RunTextureCallbacks(TextureType textureType);

  std::map<TextureType, Texture> textureDict;
  std::map<TextureType, std::vector<TextureCallback>> textureCallbackDict;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace TambleEngine::GraphicalInterface::Events
