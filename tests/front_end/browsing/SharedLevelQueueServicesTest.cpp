// The queue's levels on the main menu: a row of the cloud's level lists is
// downloaded by its key with its file's MD5 and loaded as a shared level,
// with the row's reward; shipped and own levels stay with the services the
// queue had before.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "front_end/browsing/SharedLevelQueueServices.h"
#include "play_screen/NextLevelStoredServices.h"
#include "shell/pages/LevelMetaData.h"

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using GI::NextLevelServices;
using GI::SharedLevelQueueServices;
using Bytes = NextLevelServices::Bytes;

// The shipped and own levels: notes what reaches it.
class LocalLevels final : public NextLevelServices {
public:
  // Holds a reference to the fixture's note list instead of its own copy, so local calls and
  // online calls end up in one list in the order they happened. The list has to outlive this
  // object.
  explicit LocalLevels(std::vector<std::string>& initialNotes) : notes(initialNotes) {}
  void GetProject(const TambleEngine::BaseMetaData& metadata,
                  std::function<void(std::optional<Bytes>)> callback) override {
    notes.push_back("local get " + metadata.uuid);
    // Answers inside the call with the single byte 7, which cannot be confused with the three
    // bytes 1, 2, 3 that the download hands back.
    callback(Bytes{7});
  }
  void LoadProject(const Bytes&, const TambleEngine::BaseMetaData& metadata,
                   std::function<void(ProjectPtr)> callback) override {
    notes.push_back("local load " + metadata.uuid);
    // A null project is enough, because the tests look at who was asked and whether the callback
    // ran, not at the loaded level.
    callback(nullptr);
  }
  std::shared_ptr<GI::LevelReward> LevelRewardOf(const TambleEngine::BaseMetaData& metadata) override {
    notes.push_back("local reward " + metadata.uuid);
    return nullptr;
  }
  // The callback has no name and is never run, which is why a test may pass an empty function here
  // without a bad call.
  void LoadCampaignLevel(const TambleEngine::CampaignLevelData& data,
                         std::function<void(ProjectPtr, std::shared_ptr<TambleEngine::CampaignLevelData>)>) override {
    notes.push_back("local campaign " + data.uuid);
  }
  // The one override that leaves no note, so a call to it would not show up in the expected lists.
  bool SetShippedMetaData(TambleEngine::Play::Project&, const std::string&, const std::string&) override {
    return false;
  }
  void GetLevelList(const Search& search, std::function<void(LevelList)>) override {
    // Notes the search's order text, which lets a test see that the search itself arrived and not
    // just that some list was asked for.
    notes.push_back("local list " + search.order);
  }
  std::vector<std::string>& notes;
};

// Puts the services under test between two recorders: the local levels they own and the two online
// functions. Since both write to the same notes, comparing the whole list shows which side
// answered and also that the other side stayed silent.
class SharedLevelQueueServicesTest : public testing::Test {
protected:
  SharedLevelQueueServicesTest()
      : services(std::make_unique<LocalLevels>(notes),
                 SharedLevelQueueServices::Online{
                     [this](const std::string& uuid, const std::string& md5,
                            std::function<void(std::optional<Bytes>)> done) {
                       // Key and checksum are both written down, so a row passed on with a missing
                       // or swapped MD5 changes the note.
                       notes.push_back("download " + uuid + " " + md5);
                       done(Bytes{1, 2, 3});
                     },
                     [this](const Bytes& bytes, std::function<void(NextLevelServices::ProjectPtr)> done) {
                       // The size of 3 ties the load to the downloaded bytes; the local answer
                       // would give 1.
                       notes.push_back("shared load " + std::to_string(bytes.size()));
                       done(nullptr);
                     }}) {}

  static std::shared_ptr<TambleEngine::LevelMetaData> Row(const std::string& uuid, const std::string& md5) {
    auto row = std::make_shared<TambleEngine::LevelMetaData>();
    row->uuid = uuid;
    row->md5 = md5;
    return row;
  }

  // Declared before the services, so it is constructed first and destroyed last. The local levels
  // and both online functions refer to it for as long as the services live.
  std::vector<std::string> notes;
  SharedLevelQueueServices services;
};

TEST_F(SharedLevelQueueServicesTest, ACloudRowIsDownloadedWithItsChecksumAndLoadedAsASharedLevelWithItsReward) {
  const auto row = Row("levels/tamble-story/MeadowWalk.lvl", "0123456789ABCDEF0123456789ABCDEF");
  std::optional<Bytes> got;
  // The check straight after this call relies on the download answering at once: the callback has
  // to fill the variable before GetProject returns.
  services.GetProject(*row, [&got](std::optional<Bytes> bytes) { got = std::move(bytes); });
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(*got, (Bytes{1, 2, 3}));
  bool loaded = false;
  services.LoadProject(*got, *row, [&loaded](NextLevelServices::ProjectPtr) { loaded = true; });
  EXPECT_TRUE(loaded);
  // Compared with the pointer in the row itself. The local side would return null and leave a
  // "local reward" note, which the exact list below would reveal.
  EXPECT_EQ(services.LevelRewardOf(*row), row->levelReward);
  EXPECT_EQ(notes,
            (std::vector<std::string>{"download levels/tamble-story/MeadowWalk.lvl 0123456789ABCDEF0123456789ABCDEF",
                                      "shared load 3"}));
}

TEST_F(SharedLevelQueueServicesTest, ShippedOwnAndCampaignLevelsAndTheListsStayWithTheLocalServices) {
  GI::StoredLevelRecord shipped;
  shipped.uuid = "FirstSteps";
  // A record without the stored file's checksum cannot be checked, so it is not downloaded.
  const auto unchecked = Row("levels/other/Unchecked.lvl", "");
  // Both records are passed as pointers to the base type, so the services have to tell them apart
  // by the object behind the pointer: one is a stored record, the other a cloud row with an empty
  // MD5.
  for (const TambleEngine::BaseMetaData* record : {static_cast<const TambleEngine::BaseMetaData*>(&shipped),
                                                   static_cast<const TambleEngine::BaseMetaData*>(unchecked.get())}) {
    services.GetProject(*record, [](std::optional<Bytes>) {});
    services.LoadProject(Bytes{7}, *record, [](NextLevelServices::ProjectPtr) {});
    services.LevelRewardOf(*record);
  }
  TambleEngine::CampaignLevelData campaign;
  campaign.uuid = "campaign_1";
  services.LoadCampaignLevel(campaign, {});
  // A default search is sent on unchanged; its order is the RANDOMHOT seen in the last note.
  services.GetLevelList(NextLevelServices::Search{}, {});
  // Eight notes in call order: get, load and reward for both records, then the campaign level and
  // the list. A download or shared load anywhere would break the equality.
  EXPECT_EQ(notes,
            (std::vector<std::string>{"local get FirstSteps", "local load FirstSteps", "local reward FirstSteps",
                                      "local get levels/other/Unchecked.lvl", "local load levels/other/Unchecked.lvl",
                                      "local reward levels/other/Unchecked.lvl", "local campaign campaign_1",
                                      "local list RANDOMHOT"}));
}

}  // namespace
