/*
 * Holds the one current set of services behind the queue and supplies a default whose requests all
 * fail at once. Callers can therefore use Current without testing whether a layer has installed
 * its own.
 */
#include "play_screen/NextLevelServices.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

// Until the layers above install theirs: nothing can be downloaded or loaded.
class FailingNextLevelServices final : public NextLevelServices {
public:
  // Answers during the call itself, so callers must have their own state ready before they ask.
  void GetProject(const BaseMetaData&, std::function<void(std::optional<Bytes>)> callback) override {
    if (callback) callback(std::nullopt);
  }
  void LoadProject(const Bytes&, const BaseMetaData&, std::function<void(ProjectPtr)> callback) override {
    if (callback) callback(nullptr);
  }
  std::shared_ptr<LevelReward> LevelRewardOf(const BaseMetaData&) override { return nullptr; }
  void LoadCampaignLevel(const CampaignLevelData&,
                         std::function<void(ProjectPtr, std::shared_ptr<CampaignLevelData>)> callback) override {
    if (callback) callback(nullptr, nullptr);
  }
  // False makes a campaign package treat the level as failed to load.
  bool SetShippedMetaData(Play::Project&, const std::string&, const std::string&) override { return false; }
  // An empty list, not an error: a refill that gets it ends with the no-levels message.
  void GetLevelList(const Search&, std::function<void(LevelList)> callback) override {
    if (callback) callback({});
  }
};

// Both Current and Install go through this slot, so a later Install changes what the next Current
// returns.
ServiceSlot<NextLevelServices>& Slot() { return SlotWithDefault<NextLevelServices, FailingNextLevelServices>(); }

}  // namespace

NextLevelServices& NextLevelServices::Current() { return Slot().Get(); }
void NextLevelServices::Install(std::unique_ptr<NextLevelServices> services) { Slot().Set(std::move(services)); }

}  // namespace TambleEngine::GraphicalInterface
