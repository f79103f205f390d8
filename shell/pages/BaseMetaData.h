// A level's record without its content: name, storage key, creator,
// counters, contest scores and the pictures of its card, which may have to
// be fetched. Two kinds exist, a published level (LevelMetaData) and a
// built-in story level (CampaignLevelData); both keep a JSON form tagged by
// "typefullname", and a list of them is stored as one JSON array.
// Names and descriptions come from other players: they are kept as plain
// text and go through DisplayText before a markup label shows them.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "shell/pages/LevelReward.h"

namespace Platform::Render {
class Texture2D;
}

namespace Platform::UI {
struct Sprite;
}

namespace TambleEngine {

class BaseMetaData {
public:
  using Json = nlohmann::ordered_json;
  using AvatarCallback = std::function<void(std::shared_ptr<const Platform::UI::Sprite> sprite, bool success)>;
  using ThumbnailCallback = std::function<void(std::shared_ptr<Platform::Render::Texture2D> texture, bool success)>;
  using List = std::vector<std::shared_ptr<BaseMetaData>>;

  // The smallest contest id, and the contest id of a level in no contest.
  static constexpr int EVENTMINID = 10;
  static constexpr int LEVELBROWSERID = 1;

  virtual ~BaseMetaData() = default;

  // The record's class name, written as "typefullname"; only the two kinds
  // of the list store are read back.
  virtual const char* TypeFullName() const { return "BaseMetaData"; }

  virtual std::shared_ptr<GraphicalInterface::LevelReward> LevelReward() { return levelReward; }
  virtual void SetLevelReward(std::shared_ptr<GraphicalInterface::LevelReward> reward) {
    levelReward = std::move(reward);
  }
  // The action gets the thumbnail (possibly none) at once when held, else
  // once fetched; on the main thread. `first` puts the download at the front.
  virtual void FetchThumbnail(ThumbnailCallback callback, bool first) = 0;
  // The same for the creator's avatar.
  virtual void FetchAvatarSprite(AvatarCallback callback) = 0;
  // Lets a list drop a thumbnail it no longer shows.
  virtual void ClearTextureReference() { thumbnail = nullptr; }
  virtual Json Serialize() const;
  // Fills the record from its JSON form; a missing member leaves its field
  // as it is. Throws on a member of the wrong JSON type.
  virtual void Deserialize(const Json& token);

  // The list store: a JSON array of the records' forms, in list order.
  static std::string Serialize(const List& records);
  // None (with the error logged) for an unknown "typefullname"; throws on
  // text that is not a JSON array of records.
  static std::optional<List> Deserialize(const std::string& text);

  // The plain text as a markup label shows it unchanged.
  static std::string DisplayText(std::string_view plain);

  int Likes() const { return likes_; }
  // Stores the count, then tells the listener and every subscriber.
  void SetLikes(int value);
  // Each card showing the record subscribes; the id lets it let go when it
  // moves on, so a reused card never follows an old record.
  int SubscribeLikes(std::function<void(int)> listener);
  void UnsubscribeLikes(int id);
  std::size_t LikesSubscriberCount() const { return likesSubscribers.size(); }

  std::string name;
  // The storage key: "levels/" + creator identity id + "/" + reference name
  // + ".lvl"; the level's identity everywhere.
  std::string uuid;
  std::string levelDescription;
  // "Platform_" + the project type's name ("CLASSIC" for a classic level).
  std::string type;
  std::string creatorID;
  std::string creatorUsername;
  int plays = 0;
  int wins = 0;
  // The contest the level belongs to: LEVELBROWSERID for none.
  int enabled = 0;
  int eventScore1 = 0;
  int eventScore2 = 0;
  int eventScore3 = 0;
  int eventTotalVotes = 0;
  float eventScore1Average = 0;
  float eventScore2Average = 0;
  float eventScore3Average = 0;
  float eventScoreTotalAverage = 0;
  int eventPlays = 0;
  std::shared_ptr<Platform::Render::Texture2D> thumbnail;
  std::shared_ptr<const Platform::UI::Sprite> avatarSprite;
  std::shared_ptr<GraphicalInterface::LevelReward> levelReward = std::make_shared<GraphicalInterface::LevelReward>();
  std::function<void(int)> OnLikesChanged;

private:
  int likes_ = 0;
  int nextLikesSubscriber = 0;
  std::vector<std::pair<int, std::function<void(int)>>> likesSubscribers;
};

}  // namespace TambleEngine
