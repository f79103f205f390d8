// What the user record and the login need of the layers around the online
// layer, behind interfaces that those layers install: the item catalog, the
// owned items, rank, achievements, daily levels, story mode and the
// campaign (progression), and the user-name dialog (the dialogs layer).
// Until they are installed, the defaults here serve: no catalog (version
// "1", no items), plain item counts, no dialog (every question cancelled).
// Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::UI {
struct Sprite;
}

namespace TambleEngine::Network {

// Inventory: the player's owned items by catalog key.
class Inventory {
public:
  virtual ~Inventory() = default;
  virtual bool HasItem(const std::string& key) const = 0;
  // 0 for an item not owned.
  virtual long long Amount(const std::string& key) const = 0;
  // An amount of 0 or less removes the item.
  virtual void SetAmount(const std::string& key, long long amount) = 0;

  // Adds at once; the pair undoes it through RemoveTempItem (an item that
  // was not owned before is removed again).
  virtual std::pair<std::string, long long> AddTempItem(const std::string& key, long long amount) {
    const bool owned = HasItem(key);
    SetAmount(key, Amount(key) + amount);
    return {key, owned ? amount : Amount(key)};
  }
  virtual void RemoveTempItem(const std::pair<std::string, long long>& undo) {
    SetAmount(undo.first, Amount(undo.first) - undo.second);
  }
  // The whole inventory of a cloud reply (item key to amount): by default
  // the amounts of the items it names.
  virtual void SetInventory(const nlohmann::ordered_json& serverInventory) {
    if (!serverInventory.is_object()) return;
    for (const auto& [key, amount] : serverInventory.items())
      if (amount.is_number_integer()) SetAmount(key, amount.get<long long>());
  }
};

// The owned items as plain counts.
class ItemCounts final : public Inventory {
public:
  explicit ItemCounts(std::map<std::string, long long> initialAmounts) : amounts(std::move(initialAmounts)) {}
  bool HasItem(const std::string& key) const override { return amounts.contains(key); }
  long long Amount(const std::string& key) const override {
    const auto found = amounts.find(key);
    return found == amounts.end() ? 0 : found->second;
  }
  void SetAmount(const std::string& key, long long amount) override {
    if (amount <= 0)
      amounts.erase(key);
    else
      amounts[key] = amount;
  }
  std::map<std::string, long long> amounts;
};

class UserProgression {
public:
  using Json = nlohmann::ordered_json;
  // A catalog item as the user record reads it.
  struct CatalogItem {
    std::vector<std::string> tags;
    // TambleEngine::Items::InventoryItem.
    bool isInventoryItem = false;
    // The custom data of a TambleEngine::Items::MetadataItem; none for other kinds.
    std::optional<Json> metadata;
    // The combined User::Progress flags of a TambleEngine::Items::MetaProgressBaseItem; none for other kinds.
    std::optional<std::int32_t> progressFlags = std::nullopt;
  };

  virtual ~UserProgression() = default;

  // CatalogDatabase::CachedVersion, DownloadDatabase and GetItemByKey.
  virtual std::string CachedVersion() = 0;
  virtual void DownloadDatabase(std::function<void()> done, const std::string& announcedVersion) = 0;
  virtual std::optional<CatalogItem> GetItemByKey(const std::string& key) = 0;
  // Inventory::Inventory from the login reply's item counts.
  virtual std::unique_ptr<Inventory> MakeInventory(std::map<std::string, long long> amounts) = 0;
  // RankManager::InitializeFromServer.
  virtual void InitializeRankFromServer(int rank, int xp, int totalXP) = 0;
  // The ranks whose rewards the cloud has granted (the "rank" record's "grantedRanks").
  virtual void SetGrantedRanks(const std::vector<int>& /*ranks*/) {}
  // AchievementManager's online data and InitRegularAchievement.
  virtual void SetAchievementOnlineData(const Json& data) = 0;
  virtual void InitRegularAchievement(int id, int progress, std::optional<std::string> completionDate) = 0;
  // AchievementManager::UpdateAchievementProgress without instant feedback or callback.
  virtual void UpdateAchievementProgress(int /*id*/, int /*amount*/) {}
  // DailyLevelManager::InitializeLevels.
  virtual void InitializeDailyLevels(const std::optional<Json>& dailyLevels) = 0;
  // StoryModeManager::Init.
  virtual void InitStoryMode(const Json& story) = 0;
  // CampaignManager::GetAllCampaignIDs.
  virtual std::vector<std::string> GetAllCampaignIDs() = 0;
  // The sprite of the catalog's avatar item (AvatarItem::Sprite) under this
  // key; none when the key names no avatar item.
  virtual std::shared_ptr<const Platform::UI::Sprite> AvatarSprite(const std::string& /*key*/) { return nullptr; }

  static UserProgression& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<UserProgression> progression);
};

// The progression layer not installed: no catalog, nothing to initialise.
class NoUserProgression : public UserProgression {
public:
  std::string CachedVersion() override { return "1"; }
  void DownloadDatabase(std::function<void()> done, const std::string&) override {
    if (done) done();
  }
  std::optional<CatalogItem> GetItemByKey(const std::string&) override { return std::nullopt; }
  std::unique_ptr<Inventory> MakeInventory(std::map<std::string, long long> amounts) override {
    return std::make_unique<ItemCounts>(std::move(amounts));
  }
  void InitializeRankFromServer(int, int, int) override {}
  void SetAchievementOnlineData(const Json&) override {}
  void InitRegularAchievement(int, int, std::optional<std::string>) override {}
  void InitializeDailyLevels(const std::optional<Json>&) override {}
  void InitStoryMode(const Json&) override {}
  std::vector<std::string> GetAllCampaignIDs() override { return {}; }
};

// InputUserNameScreen: the user-name dialog.
class UserNameDialog {
public:
  struct Request {
    std::string infoText;
    int minLength = 0;
    int maxLength = 0;
    bool allowCancel = true;
    std::string startValue;
  };
  // The answer is the confirmed name, or none when cancelled.
  using Answer = std::function<void(std::optional<std::string>)>;

  virtual ~UserNameDialog() = default;
  virtual void Open(const Request& request, Answer answer) = 0;

  static UserNameDialog& Current();
  // None puts the default (no dialog: cancelled at once) back.
  static void Install(std::unique_ptr<UserNameDialog> dialog);
};

}  // namespace TambleEngine::Network
