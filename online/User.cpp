/*
 * Holds the logged-in player's record: progress flags, creations, likes, inventory, equipped items
 * and play history. The constructor fills it from the login reply, takes equipped items from the
 * local settings and passes rank, achievements, daily levels and story data on to UserProgression,
 * whose catalog it needs for the items. Later changes go to memory and, depending on the method,
 * also to the settings store or the server. Play history sits in PlayInformation, whose datasets
 * arrive by asynchronous reads; records written before that wait in the dataset's queue.
 */
#include "online/User.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/PlayerPrefs.h"
#include "online/NetworkManager.h"
#include "online/UserManager.h"

namespace TambleEngine::Network {
namespace {

using ErrorHandler::ErrorExceptionInterface;

// The item catalog's version in the settings store.
constexpr const char* catalogVersionKey = "CatalogVersion";

std::int32_t Bits(User::Progress flag) { return static_cast<std::int32_t>(flag); }

// Reports the message with the inner one nested inside it, as the error dialog shows both.
void ReportNested(const std::string& message, const std::string& inner, bool quit) {
  // throw_with_nested attaches the exception being handled at that moment, so the inner one has to
  // be thrown and caught first and the outer one thrown inside its handler.
  try {
    throw std::runtime_error(inner);
  } catch (const std::exception&) {
    try {
      std::throw_with_nested(std::runtime_error(message));
    } catch (const std::exception& report) {
      ErrorExceptionInterface::DoException(report, quit);
    }
  }
}

// A missing key or a value that is no list gives an empty list, and entries that are not texts are
// skipped without failing.
std::vector<std::string> Texts(const MultiTypeDictionary& data, const char* key) {
  if (!data.ContainsKey(key) || !data.Item(key).IsList()) return {};
  std::vector<std::string> texts;
  for (const auto& value : data.GetList(key))
    if (value.IsString()) texts.push_back(value.AsString());
  return texts;
}

std::string UtcNowText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
  return text;
}

}  // namespace

// --- Progress flags ---

const std::vector<User::Progress> User::ProgressUtility::TypeFlags = {Progress::NONE,
                                                                      Progress::MENU_ACCESS,
                                                                      Progress::PLAY_ACCESS,
                                                                      Progress::EDIT_ACCESS,
                                                                      Progress::ALL_TUTORIAL_FINISHED,
                                                                      Progress::LEVELBROWSER_ACCESS,
                                                                      Progress::ADVANCEDEDITOR_ACCESS,
                                                                      Progress::STORYMODE_ACCESS,
                                                                      Progress::ALL};
std::vector<User::Progress> User::ProgressUtility::individualFlags;

// All bits of b must be in a: for a = 3 and b = 6 the common part is 2, not 6, so the answer is
// false. A b without bits is contained in everything.
bool User::ProgressUtility::Contains(Progress a, Progress b) { return (Bits(a) & Bits(b)) == Bits(b); }

// Any shared bit is enough here, unlike in Contains, so a flag of several bits is listed when only
// one of them matches. The result is a reference to one shared list that the next call overwrites;
// copy it to keep it.
const std::vector<User::Progress>& User::ProgressUtility::GetIndividualFlags(Progress flag) {
  individualFlags.clear();
  for (const Progress each : TypeFlags)
    if ((Bits(each) & Bits(flag)) != 0) individualFlags.push_back(each);
  return individualFlags;
}

// One list serves all User objects, so listeners stay registered when another login replaces the
// record; creating it on first use makes it independent of the order of static initialisation.
GraphicalInterface::CombinedAction<User::Progress, bool>& User::OnProgressChanged() {
  static GraphicalInterface::CombinedAction<Progress, bool> listeners;
  return listeners;
}

// --- The record ---

User::User(const MultiTypeDictionary& loginReply) {
  playInfo = std::make_unique<PlayInformation>();
  const MultiTypeDictionary& events = loginReply.GetDictionary("events");
  const MultiTypeDictionary& userData = loginReply.GetDictionary("userData");
  if (events.ContainsKey("newUser") && events.Item("newUser").IsNumber() && events.GetBool("newUser")) {
    // The catalog cached on the device stays valid for a new player; without
    // its version every next start would download it again.
    const std::string catalogVersion = PlayerPrefs::GetLocalValue(catalogVersionKey, "");
    PlayerPrefs::DeleteLocalValues();
    if (!catalogVersion.empty()) PlayerPrefs::SetLocalValue(catalogVersionKey, catalogVersion);
    Debug::Log(std::string(className) + ": A new player; the local values start again.");
    SocialLinkManager::SetUsername(userData.GetString("username"));
  }
  username = userData.GetString("username");
  creations = Texts(userData, "creations");
  likedLevels = Texts(userData, "likes");
  const bool hasProgress = userData.ContainsKey("progress") && userData.Item("progress").IsNumber();
  // The value came from the server, so it is not sent back; listeners still hear of the flags that
  // differ.
  SetProgress(static_cast<Progress>(hasProgress ? userData.GetInt("progress") : 0), false);

  std::map<std::string, long long> amounts;
  for (const auto& [key, amount] : userData.GetDictionary("inventory"))
    if (amount.IsNumber()) amounts[key] = amount.AsLong();
  auto& progression = UserProgression::Current();
  inventory = progression.MakeInventory(std::move(amounts));

  const std::string equipped = PlayerPrefs::GetLocalValue(equippedKey, "");
  if (equipped.empty()) {
    SetDefaultEquippedItems();
  } else {
    // With exceptions off, a broken text parses to a discarded value, which is no array and so
    // ends in the defaults. A stored "[]" passes the check, and a player with nothing equipped
    // stays that way.
    const Json stored = Json::parse(equipped, nullptr, false);
    const bool texts =
        stored.is_array() && std::all_of(stored.begin(), stored.end(), [](const Json& key) { return key.is_string(); });
    if (texts) {
      equippedItems = stored.get<std::vector<std::string>>();
    } else {
      Debug::LogWarning(std::string(fullName) + ": Currently equipped items were corrupt, generating new ones.");
      SetDefaultEquippedItems();
    }
  }

  if (userData.ContainsKey("rank") && userData.Item("rank").IsDictionary()) {
    const auto& rank = userData.GetDictionary("rank");
    progression.InitializeRankFromServer(rank.GetInt("rank"), rank.GetInt("XP"), rank.GetInt("totalXP"));
    const Json record = userData.Item("rank").Serialise();
    std::vector<int> granted;
    if (record.contains("grantedRanks") && record["grantedRanks"].is_array())
      for (const auto& value : record["grantedRanks"])
        if (value.is_number_integer()) granted.push_back(value.get<int>());
    progression.SetGrantedRanks(granted);
  } else {
    progression.InitializeRankFromServer(1, 0, 100);
  }

  const Json achievements = userData.ContainsKey("achievements") ? userData.Item("achievements").Serialise() : Json();
  progression.SetAchievementOnlineData(achievements);
  if (achievements.is_object()) {
    for (const auto& [id, entry] : achievements.items()) {
      if (!entry.is_object()) continue;
      std::optional<std::string> completed;
      if (entry.contains("completiondate") && entry["completiondate"].is_string())
        completed = entry["completiondate"].get<std::string>();
      progression.InitRegularAchievement(std::stoi(id), entry.value("progress", 0), completed);
    }
  }

  if (events.ContainsKey("dailyLevels") && events.Item("dailyLevels").IsDictionary())
    progression.InitializeDailyLevels(events.Item("dailyLevels").Serialise());
  else
    progression.InitializeDailyLevels(std::nullopt);

  // Without story data the player still logs in; only story mode stays uninitialised.
  const auto story = progression.GetItemByKey("STORYMODE");
  if (story && story->metadata)
    progression.InitStoryMode(*story->metadata);
  else
    Debug::LogError(std::string(fullName) +
                    ": The catalog has no \"STORYMODE\" metadata item; story mode is not initialised.");
  isInitialized = true;
}

User::~User() = default;

void User::SetUserName(const std::string& name) {
  username = name;
  SocialLinkManager::SetUsername(name);
  NetworkManager::SetUsername(name);
}

void User::AddCreation(const std::string& levelKey) {
  if (std::find(creations.begin(), creations.end(), levelKey) == creations.end()) creations.push_back(levelKey);
}

void User::RemoveCreation(const std::string& levelKey) { std::erase(creations, levelKey); }

// Asks the logged-in user's record and not a particular object; with nobody logged in, no level
// counts as own.
bool User::IsOwnCreation(const std::string& levelKey) {
  if (!UserManager::User) return false;
  const auto& own = UserManager::User->creations;
  return std::find(own.begin(), own.end(), levelKey) != own.end();
}

// Takes the third part of each key up to its first dot: in "levels/u1/cave.lvl" the loop moves
// start to 7 and then to 10, the rest is "cave.lvl" and the name "cave". A key with fewer than
// three parts gives an empty name, so the result keeps the order and length of creations.
std::vector<std::string> User::GetLevelReferenceNameList() const {
  std::vector<std::string> names;
  for (const auto& key : creations) {
    std::size_t start = 0;
    for (int part = 0; part < 2 && start != std::string::npos; ++part) {
      start = key.find('/', start);
      if (start != std::string::npos) ++start;
    }
    if (start == std::string::npos) {
      names.emplace_back();
      continue;
    }
    const std::string third = key.substr(start, key.find('/', start) - start);
    names.push_back(third.substr(0, third.find('.')));
  }
  return names;
}

std::string User::GetLevelUUID(const std::string& referenceName) const {
  // The slash and the extension make the match cover the whole name: "cave" does not find
  // "levels/u1/icecave.lvl".
  const std::string wanted = "/" + referenceName + ".lvl";
  for (const auto& key : creations)
    if (key.find(wanted) != std::string::npos) return key;
  return {};
}

void User::ToggleLike(const std::string& levelKey) {
  const auto found = std::find(likedLevels.begin(), likedLevels.end(), levelKey);
  if (found != likedLevels.end())
    likedLevels.erase(found);
  else
    likedLevels.push_back(levelKey);
}

// Reports each changed flag on its own: going from 3 to 6, a flag of value 1 is reported as lost,
// one of value 4 as gained, and one of value 2 not at all. Listeners run before the member is
// assigned, so they must use the passed values; HasProgressed still answers with the old state.
void User::SetProgress(Progress newProgress, bool updateOnline) {
  if (newProgress == progress) return;
  const auto& listeners = OnProgressChanged();
  for (const Progress flag : ProgressUtility::TypeFlags) {
    if (flag == Progress::NONE || flag == Progress::ALL || listeners.Empty()) continue;
    const bool had = ProgressUtility::Contains(progress, flag);
    const bool has = ProgressUtility::Contains(newProgress, flag);
    if (has != had) listeners.Invoke(flag, has);
  }
  progress = newProgress;
  if (!updateOnline) return;
  NetworkManager::UpdateUserValues("progress", MultiTypeValue(Bits(progress)), {}, [](const std::exception& failure) {
    ErrorExceptionInterface::DoException(failure, true);
  });
}

// A flag already held sends nothing, so repeated calls cost no request.
void User::AddProgress(Progress flag) {
  if (!HasProgressed(flag)) SetProgress(progress | flag, true);
}

bool User::HasProgressed(Progress flag) const {
  if (!UserManager::HasLoggedIn())
    Debug::LogError(std::string(className) + ": User wasn't initialized yet. Will yield inaccurate results.");
  return ProgressUtility::Contains(progress, flag);
}

void User::RemoveProgress(Progress) {
  Debug::LogError(std::string(className) + ": Tried removing progress when not in native editor, not allowed.");
}

// --- Equipped items ---

void User::StoreEquippedItems() const { PlayerPrefs::SetLocalValue(equippedKey, Json(equippedItems).dump()); }

void User::SetDefaultEquippedItems() {
  const auto defaults = UserProgression::Current().GetItemByKey("DEFAULT_ITEMS");
  // The pointer refers into the metadata held by defaults, so defaults has to stay in scope until
  // the loop below is done.
  const Json* list = defaults && defaults->metadata && defaults->metadata->contains("ItemList")
                         ? &(*defaults->metadata)["ItemList"]
                         : nullptr;
  if (!list || !list->is_array()) {
    Debug::LogError(std::string(fullName) +
                    ": The catalog has no \"DEFAULT_ITEMS\" metadata item; nothing is equipped.");
    // Nothing is stored here, so the settings keep their old value; an empty or corrupt one sends
    // the next login through the defaults again.
    equippedItems.clear();
    return;
  }
  equippedItems.clear();
  for (const auto& key : *list)
    if (key.is_string()) equippedItems.push_back(key.get<std::string>());
  StoreEquippedItems();
}

void User::EquipItem(const std::string& itemKey, const std::string& tagToReplace) {
  if (!inventory->HasItem(itemKey)) {
    ReportNested("Couldn't find item to equip.", "Null_EquipItem", false);
    return;
  }
  // Removal comes before adding: when the equipped item is equipped again, the other order would
  // erase both entries and leave none.
  if (const auto replaced = GetCurrentlyEquippedItemWithTags({tagToReplace})) std::erase(equippedItems, *replaced);
  equippedItems.push_back(itemKey);
  StoreEquippedItems();
}

// The first equipped item that carries all the tags decides. If it is not an inventory item the
// answer is none, even when a later one would match; keys unknown to the catalog are passed over.
// An empty tag list would match the first item, so it is answered at once.
std::optional<std::string> User::GetCurrentlyEquippedItemWithTags(const std::vector<std::string>& tags) const {
  if (tags.empty()) return std::nullopt;
  auto& catalog = UserProgression::Current();
  for (const auto& key : equippedItems) {
    const auto item = catalog.GetItemByKey(key);
    if (!item) continue;
    const bool carriesAll = std::all_of(tags.begin(), tags.end(), [&](const std::string& tag) {
      return std::find(item->tags.begin(), item->tags.end(), tag) != item->tags.end();
    });
    if (carriesAll) return item->isInventoryItem ? std::optional<std::string>(key) : std::nullopt;
  }
  return std::nullopt;
}

// --- Dataset records ---

User::PlayInformation::DatasetRecords::DatasetRecords(std::string initialDatasetName)
    : datasetName(std::move(initialDatasetName)) {
  NetworkManager::GetDataset(datasetName, [this, alive = std::weak_ptr<bool>(alive_)](const auto& read) {
    // The owner may have been destroyed before the reply, as Reset does with both beaten-level
    // records; the expired weak pointer then keeps the callback away from this.
    if (!alive.lock()) return;
    // Set before the waiting writes run: each calls its SetItem again and would otherwise queue
    // itself once more.
    records = read;
    // What was written before the read arrived is written over what it brought.
    auto waiting = std::move(pending_);
    pending_.clear();
    for (auto& write : waiting) write();
  });
}

// No value can mean that the dataset has not arrived or that the key is unknown; only the first is
// reported.
std::optional<std::string> User::PlayInformation::DatasetRecords::Read(const std::string& key,
                                                                       const char* notReady) const {
  if (!records) {
    ErrorExceptionInterface::DoException(std::runtime_error(notReady), false);
    return std::nullopt;
  }
  const auto found = records->find(key);
  if (found == records->end()) return std::nullopt;
  return found->second;
}

// True tells the caller to write now. Otherwise the closure, which calls the same SetItem with
// copies of its arguments, waits in pending_ until the constructor's callback runs it.
bool User::PlayInformation::DatasetRecords::WriteWhenReady(const std::string& key, std::function<void()> write) {
  if (records) return true;
  Debug::LogWarning("User.PlayInformation: " + datasetName + " has not arrived yet; the record of " + key +
                    " is written once it has.");
  pending_.push_back(std::move(write));
  return false;
}

// Needs arrived records, so callers pass WriteWhenReady first. The local copy changes at once, and
// reads see the new value without waiting for the server.
void User::PlayInformation::DatasetRecords::Write(const std::string& key, std::string text) {
  (*records)[key] = text;
  NetworkManager::UpdateDataset(datasetName, {key, std::move(text)});
}

User::Json User::PlayInformation::BeatLevels::LevelData::ToJson() const {
  Json record = Json::object();
  record["completionDate"] = completionDate;
  record["star1Completed"] = star1Completed;
  record["star2Completed"] = star2Completed;
  record["star3Completed"] = star3Completed;
  return record;
}

// Text that is no JSON object gives none, while a missing or wrongly typed field only keeps its
// default, so partial records stay readable.
std::optional<User::PlayInformation::BeatLevels::LevelData> User::PlayInformation::BeatLevels::LevelData::FromText(
    const std::string& text) {
  const Json record = Json::parse(text, nullptr, false);
  if (!record.is_object()) return std::nullopt;
  LevelData data;
  if (record.contains("completionDate") && record["completionDate"].is_string())
    data.completionDate = record["completionDate"].get<std::string>();
  bool* stars[] = {&data.star1Completed, &data.star2Completed, &data.star3Completed};
  const char* names[] = {"star1Completed", "star2Completed", "star3Completed"};
  for (int i = 0; i < 3; ++i)
    if (record.contains(names[i]) && record[names[i]].is_boolean()) *stars[i] = record[names[i]].get<bool>();
  return data;
}

int User::PlayInformation::BeatLevels::GetTotalStars() const {
  if (!records) return 0;
  int stars = 0;
  for (const auto& [key, text] : *records) {
    // Each bool adds 0 or 1, so a record with stars 1 and 3 adds 2; an unreadable one adds
    // nothing.
    if (const auto data = LevelData::FromText(text))
      stars += data->star1Completed + data->star2Completed + data->star3Completed;
  }
  return stars;
}

std::optional<User::PlayInformation::BeatLevels::LevelData> User::PlayInformation::BeatLevels::Item(
    const std::string& levelKey) const {
  const auto text = Read(levelKey, "Tried to fetch beat levels before they were ready, will yield inaccurate result.");
  return text ? LevelData::FromText(*text) : std::nullopt;
}

void User::PlayInformation::BeatLevels::SetItem(const std::string& levelKey, const LevelData& record) {
  if (!WriteWhenReady(levelKey, [this, levelKey, record] { SetItem(levelKey, record); })) return;
  Write(levelKey, record.ToJson().dump());
}

// One record holds a level's scores for several contests, keyed by contest id: from
// {"7":{"Item1":4,"Item2":3,"Item3":5}} id 7 gives 4, 3, 5 and id 8 gives none. A missing score
// reads as 0.
std::optional<User::PlayInformation::EventVotes::Scores> User::PlayInformation::EventVotes::Item(
    const std::string& levelKey, int eventId) const {
  const auto text = Read(levelKey, "Tried to fetch beat levels before they were ready, will yield inaccurate result.");
  if (!text) return std::nullopt;
  const Json record = Json::parse(*text, nullptr, false);
  const std::string id = std::to_string(eventId);
  if (!record.is_object() || !record.contains(id) || !record[id].is_object()) return std::nullopt;
  const Json& scores = record[id];
  return Scores{scores.value("Item1", 0), scores.value("Item2", 0), scores.value("Item3", 0)};
}

void User::PlayInformation::EventVotes::SetItem(const std::string& levelKey, int eventId, Scores scores) {
  if (!WriteWhenReady(levelKey, [this, levelKey, eventId, scores] { SetItem(levelKey, eventId, scores); })) return;
  // The old record is the starting point, so votes in other contests survive; a text that is no
  // object is replaced by a fresh one. A queued call gets here after the read and so merges with
  // what arrived.
  Json record = Json::object();
  if (const auto found = records->find(levelKey); found != records->end()) {
    record = Json::parse(found->second, nullptr, false);
    if (!record.is_object()) record = Json::object();
  }
  record[std::to_string(eventId)] = {
      {"Item1", std::get<0>(scores)}, {"Item2", std::get<1>(scores)}, {"Item3", std::get<2>(scores)}};
  Write(levelKey, record.dump());
}

// --- Play information ---

User::PlayInformation::PlayInformation()
    : beatLevels(std::make_unique<BeatLevels>("beatlevels")),
      beatCampaignLevels(std::make_unique<BeatLevels>("beatCampaignLevels")),
      eventVotes(std::make_unique<EventVotes>("eventVotes")) {
  ReadTimesAt1();
  const std::string stored = PlayerPrefs::GetLocalValue(recentlyPlayedKey, "");
  if (stored.empty()) return;
  try {
    if (const auto list = BaseMetaData::Deserialize(stored)) {
      // Records of another kind are skipped, which also keeps null out of recentlyPlayed; the uuid
      // comparisons further down rely on that.
      for (const auto& record : *list)
        if (auto level = std::dynamic_pointer_cast<LevelMetaData>(record)) recentlyPlayed.push_back(std::move(level));
    }
  } catch (const std::exception& failure) {
    Debug::LogError(std::string(fullName) + ".PlayInformation: " + failure.what());
    recentlyPlayed.clear();
  }
}

// The count arrives later. A missing entry gives 0, and so does text that stoi cannot read or that
// does not fit an int.
void User::PlayInformation::ReadTimesAt1() {
  NetworkManager::GetDataset("timesAt1", [this, alive = std::weak_ptr<bool>(alive_)](const auto& read) {
    if (!alive.lock()) return;
    const auto found = read.find("timesAt1");
    timesAt1 = 0;
    if (found == read.end()) return;
    try {
      timesAt1 = std::stoi(found->second);
    } catch (const std::exception&) {
      timesAt1 = 0;
    }
  });
}

// Wipes first, because the new records read their datasets as soon as they are built. Destroying
// the old ones drops their waiting writes and expires alive_, so late replies to them are ignored.
void User::PlayInformation::Reset() {
  NetworkManager::WipeDatasets();
  beatLevels = std::make_unique<BeatLevels>("beatlevels");
  beatCampaignLevels = std::make_unique<BeatLevels>("beatCampaignLevels");
  timesAt1 = 0;
}

int User::PlayInformation::GetNrBeatenLevels() const { return beatLevels->GetCount() + beatCampaignLevels->GetCount(); }

int User::PlayInformation::GetTotalStars() const {
  return beatLevels->GetTotalStars() + beatCampaignLevels->GetTotalStars();
}

void User::PlayInformation::AddHighscoreLeader() {
  ++timesAt1;
  NetworkManager::UpdateDataset("timesAt1", {"timesAt1", std::to_string(timesAt1)});
}

void User::PlayInformation::StoreRecentlyPlayed() const {
  PlayerPrefs::SetLocalValue(recentlyPlayedKey,
                             BaseMetaData::Serialize(BaseMetaData::List(recentlyPlayed.begin(), recentlyPlayed.end())));
}

// Moves a level to the front: a, b, c becomes c, a, b when c is played again, without a duplicate.
// The oldest entries fall off the end above maxRecentlyPlayed, and the whole list is saved each
// time.
void User::PlayInformation::AddRecentlyPlayed(std::shared_ptr<LevelMetaData> level) {
  if (!level) return;
  std::erase_if(recentlyPlayed, [&](const auto& each) { return each->uuid == level->uuid; });
  recentlyPlayed.push_front(std::move(level));
  while (recentlyPlayed.size() > maxRecentlyPlayed) recentlyPlayed.pop_back();
  StoreRecentlyPlayed();
}

void User::PlayInformation::RemoveRecentlyPlayed(const std::string& levelKey) {
  std::erase_if(recentlyPlayed, [&](const auto& each) { return each->uuid == levelKey; });
  Debug::Log("User.PlayInformation: " + std::to_string(recentlyPlayed.size()) + " recently played levels left.");
  StoreRecentlyPlayed();
}

std::vector<std::shared_ptr<LevelMetaData>> User::PlayInformation::GetRecentlyPlayed() const {
  return {recentlyPlayed.begin(), recentlyPlayed.end()};
}

// The record replaces the stored one entirely, so stars won earlier must already be in it. Level
// types other than the two below are not recorded, nor is anything without a logged-in user.
void User::PlayInformation::SetBeatenLevel(const std::string& levelKey, const BeatLevels::LevelData& record,
                                           LevelType type) {
  if (!UserManager::User) return;
  auto& info = UserManager::User->PlayInfo();
  if (type == LevelType::USERLEVEL)
    info.beatLevels->SetItem(levelKey, record);
  else if (type == LevelType::CAMPAIGN)
    info.beatCampaignLevels->SetItem(levelKey, record);
}

std::optional<User::PlayInformation::BeatLevels::LevelData> User::PlayInformation::GetBeatenLevel(
    const std::string& levelKey) {
  if (!UserManager::User) return std::nullopt;
  auto& info = UserManager::User->PlayInfo();
  // User levels are asked first; the campaign dataset answers only for a key without a readable
  // record there.
  if (auto own = info.beatLevels->Item(levelKey)) return own;
  return info.beatCampaignLevels->Item(levelKey);
}

void User::PlayInformation::SetAllCampaignLevelsBeaten() {
  // One time stamp serves all the levels, but each id is still written to the dataset separately.
  BeatLevels::LevelData record{UtcNowText(), true, true, true};
  for (const auto& id : UserProgression::Current().GetAllCampaignIDs()) beatCampaignLevels->SetItem(id, record);
}

}  // namespace TambleEngine::Network
