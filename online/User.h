// The signed-in player as the rest of the game sees it, built once from
// the cloud login's reply: name, published and liked levels, progress
// flags, owned and equipped items, and the play information (completion
// sets and contest votes in the identity's sync datasets, the first-place
// count, the recently played levels in the settings store). The parts of
// the reply that belong to progression are handed to its managers.
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "online/CreationRetriever.h"
#include "online/MultiTypeDictionary.h"
#include "online/MultiTypeList.h"
#include "online/SocialLinkManager.h"
#include "online/UserNeighbours.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/utility/Delegate.h"

namespace TambleEngine::Network {

class User {
public:
  using Json = nlohmann::ordered_json;

  enum class Progress : std::int32_t {
    NONE = 0,
    MENU_ACCESS = 1,
    PLAY_ACCESS = 2,
    EDIT_ACCESS = 4,
    ALL_TUTORIAL_FINISHED = 16,
    LEVELBROWSER_ACCESS = 32,
    ADVANCEDEDITOR_ACCESS = 64,
    STORYMODE_ACCESS = 128,
    ALL = 2147483647,
  };

  class ProgressUtility {
  public:
    static const std::vector<Progress> TypeFlags;
    static bool Contains(Progress a, Progress b);
    // Every flag of TypeFlags that shares a bit with the flag, in order, in
    // one shared list that the next call refills.
    static const std::vector<Progress>& GetIndividualFlags(Progress flag);

  private:
    static std::vector<Progress> individualFlags;
  };

  class PlayInformation;

  static constexpr const char* equippedKey = "equipped";
  static constexpr const char* recentlyPlayedKey = "recentlyPlayedStored";
  static constexpr const char* className = "User";
  static constexpr const char* fullName = "TambleEngine.Network.User";

  // Builds the record from the login reply.
  explicit User(const MultiTypeDictionary& loginReply);
  ~User();
  User(const User&) = delete;
  User& operator=(const User&) = delete;

  // Raised per flag gained (true) or lost (false), to every subscriber in order.
  static GraphicalInterface::CombinedAction<Progress, bool>& OnProgressChanged();

  const std::string& GetUserName() const { return username; }
  const std::vector<std::string>& GetCreations() const { return creations; }
  const std::vector<std::string>& GetLikes() const { return likedLevels; }
  Network::Inventory& Inventory() { return *inventory; }
  Network::CreationRetriever& CreationRetriever() { return creationRetriever; }
  PlayInformation& PlayInfo() { return *playInfo; }
  bool IsInitialized() const { return isInitialized; }
  Progress GetProgress() const { return progress; }
  const std::vector<std::string>& EquippedItems() const { return equippedItems; }

  void SetUserName(const std::string& name);
  void AddCreation(const std::string& levelKey);
  void RemoveCreation(const std::string& levelKey);
  static bool IsOwnCreation(const std::string& levelKey);
  std::vector<std::string> GetLevelReferenceNameList() const;
  std::string GetLevelUUID(const std::string& referenceName) const;
  void ToggleLike(const std::string& levelKey);

  void SetProgress(Progress newProgress, bool updateOnline);
  void AddProgress(Progress flag);
  bool HasProgressed(Progress flag) const;
  void RemoveProgress(Progress flag);

  void SetDefaultEquippedItems();
  void EquipItem(const std::string& itemKey, const std::string& tagToReplace);
  // The key of the first equipped item carrying every tag, when it is an
  // inventory item; none otherwise.
  std::optional<std::string> GetCurrentlyEquippedItemWithTags(const std::vector<std::string>& tags) const;
  void UpdateInventory(std::function<void()>) {}

private:
  void StoreEquippedItems() const;

  std::unique_ptr<PlayInformation> playInfo;
  bool isInitialized = false;
  std::string username;
  std::vector<std::string> creations;
  std::vector<std::string> likedLevels;
  std::vector<std::string> equippedItems;
  std::unique_ptr<Network::Inventory> inventory;
  Progress progress = Progress::NONE;
  Network::CreationRetriever creationRetriever;
};

constexpr User::Progress operator|(User::Progress a, User::Progress b) {
  return static_cast<User::Progress>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

class User::PlayInformation {
public:
  enum class LevelType { USERLEVEL = 0, CAMPAIGN = 1 };
  static constexpr std::size_t maxRecentlyPlayed = 18;

  // A dataset of record texts by level key, read once at construction.
  // Writes made before the read has arrived wait and are written over what
  // the read brings for their keys.
  class DatasetRecords {
  public:
    explicit DatasetRecords(std::string initialDatasetName);
    DatasetRecords(const DatasetRecords&) = delete;
    DatasetRecords& operator=(const DatasetRecords&) = delete;
    bool IsReady() const { return records.has_value(); }
    int GetCount() const { return records ? static_cast<int>(records->size()) : 0; }

    const std::string datasetName;
    std::optional<std::map<std::string, std::string>> records;

  protected:
    // None (with the report) before the read has arrived.
    std::optional<std::string> Read(const std::string& key, const char* notReady) const;
    // Stores the text and writes it to the dataset; before the read has
    // arrived, false: the write is kept for then.
    bool WriteWhenReady(const std::string& key, std::function<void()> write);
    void Write(const std::string& key, std::string text);

  private:
    std::vector<std::function<void()>> pending_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  };

  class BeatLevels : public DatasetRecords {
  public:
    struct LevelData {
      std::string completionDate;
      bool star1Completed = false;
      bool star2Completed = false;
      bool star3Completed = false;
      LevelData Copy() const { return *this; }
      Json ToJson() const;
      // None for a record that is not this shape.
      static std::optional<LevelData> FromText(const std::string& text);
    };
    using DatasetRecords::DatasetRecords;
    int GetTotalStars() const;
    std::optional<LevelData> Item(const std::string& levelKey) const;
    void SetItem(const std::string& levelKey, const LevelData& record);
  };

  class EventVotes : public DatasetRecords {
  public:
    using Scores = std::tuple<int, int, int>;
    using DatasetRecords::DatasetRecords;
    std::optional<Scores> Item(const std::string& levelKey, int eventId) const;
    void SetItem(const std::string& levelKey, int eventId, Scores scores);
  };

  PlayInformation();

  void Reset();
  int GetNrBeatenLevels() const;
  int GetTotalStars() const;
  void AddHighscoreLeader();
  void AddRecentlyPlayed(std::shared_ptr<LevelMetaData> level);
  void RemoveRecentlyPlayed(const std::string& levelKey);
  std::vector<std::shared_ptr<LevelMetaData>> GetRecentlyPlayed() const;
  static void SetBeatenLevel(const std::string& levelKey, const BeatLevels::LevelData& record, LevelType type);
  static std::optional<BeatLevels::LevelData> GetBeatenLevel(const std::string& levelKey);
  static bool IsLevelBeaten(const std::string& levelKey) { return GetBeatenLevel(levelKey).has_value(); }
  void SetAllCampaignLevelsBeaten();
  bool CompletionSetsReady() const { return beatLevels->IsReady() && beatCampaignLevels->IsReady(); }

  std::unique_ptr<BeatLevels> beatLevels;
  std::unique_ptr<BeatLevels> beatCampaignLevels;
  std::unique_ptr<EventVotes> eventVotes;
  std::deque<std::shared_ptr<LevelMetaData>> recentlyPlayed;
  int timesAt1 = 0;
  // Levels ever liked, for the one-time like achievement.
  std::vector<std::string> likedLevels;

private:
  void ReadTimesAt1();
  void StoreRecentlyPlayed() const;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace TambleEngine::Network
