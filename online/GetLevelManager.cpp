/*
 * Serves lists of levels, keeping one cache entry per search. The first request creates the entry
 * and fetches; requests for the same search join its waiting callbacks until the list arrives, and
 * later ones get the stored list. The player's own levels when there are none, and the recently
 * played ones, are answered locally; other searches become a JSON filter for NetworkManager.
 * Returned rows are checked and converted into level records, and a malformed row is dropped
 * without failing the list.
 */
#include "online/GetLevelManager.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/FUtility.h"
#include "foundation/VersionManager.h"
#include "online/LevelHandler.h"
#include "online/NetworkManager.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "platform/engine/UriData.h"
#include "platform/engine/Application.h"

namespace TambleEngine::Network {

// An entry without a `levelList` is a fetch under way. It is stored before the fetch starts, which
// is what lets equal searches share it.
std::map<GetLevelManager::Search, std::shared_ptr<GetLevelManager::Data>> GetLevelManager::dataDict;

std::function<std::vector<std::string>()> GetLevelManager::ownCreations = [] {
  return UserManager::User ? UserManager::User->GetCreations() : std::vector<std::string>{};
};

std::function<GetLevelManager::LevelList()> GetLevelManager::recentlyPlayed = [] {
  return UserManager::User ? UserManager::User->PlayInfo().GetRecentlyPlayed() : LevelList{};
};

namespace {

// The list is stored before the callbacks run, so a callback that repeats the search is answered
// from the cache. The callbacks are moved out first, so the vector being walked cannot change
// under them.
void Deliver(const std::shared_ptr<GetLevelManager::Data>& data, const GetLevelManager::LevelList& list) {
  data->levelList = list;
  const auto waiting = std::move(data->callbacks);
  data->callbacks.clear();
  for (const auto& callback : waiting)
    if (callback) callback(list);
}

// The whole text must be one number that fits: "12" gives 12, while "", "12a", "+5" and an
// overflowing value give nothing.
std::optional<int> Integer(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Follows the same whole-text rule as Integer. std::from_chars ignores the locale, so "3.5" is
// read alike everywhere and "3,5" is refused.
std::optional<float> Float(std::string_view text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

// These strings go into the filter's "orderby" field, so renaming one changes the request.
const char* GetLevelManager::Name(OrderBy order) {
  switch (order) {
    case OrderBy::CREATION_DATE: return "CREATION_DATE";
    case OrderBy::LIKES: return "LIKES";
    case OrderBy::HOTNESS: return "HOTNESS";
    case OrderBy::MINE: return "MINE";
    case OrderBy::RECENTLYPLAYED: return "RECENTLYPLAYED";
    case OrderBy::RANDOMHOT: return "RANDOMHOT";
  }
  return "";
}

std::string GetLevelManager::BlockedLevelsPath() {
  return Platform::Engine::Application::PersistentDataPath().string() + blockedLevelsFile;
}

// Returns true when the callback was answered before the return, and false when it waits for a
// fetch. A forced refresh puts a new entry in place of the old one; callbacks waiting on the old
// entry are still served, because its fetch holds the data itself.
bool GetLevelManager::GetLevelList(const Search& search, Callback callback, bool forceRefresh) {
  const auto found = dataDict.find(search);
  if (found != dataDict.end() && !forceRefresh) {
    if (!found->second->levelList) {
      found->second->callbacks.push_back(std::move(callback));
      return false;
    }
    if (callback) callback(*found->second->levelList);
    return true;
  }
  auto data = std::make_shared<Data>();
  data->callbacks.push_back(std::move(callback));
  dataDict[search] = data;

  // With no creations there is nothing to ask for. The empty list is cached like any other, so a
  // first creation shows up after a forced refresh or ClearLevelLists.
  if (search.OrderBy == OrderBy::MINE && ownCreations().empty()) {
    Deliver(data, {});
    return true;
  }
  if (search.OrderBy == OrderBy::RECENTLYPLAYED) {
    Deliver(data, RecentlyPlayedPage(search));
    return true;
  }
  NetworkManager::GetLevelList(
      [data](const std::vector<Row>& rows) { Deliver(data, ConvertRows(rows)); }, Filter(search),
      [search, data](const std::exception& error) {
        // A later request for this search fetches again instead of waiting here.
        const auto entry = dataDict.find(search);
        // A forced refresh may have replaced the entry in the meantime, so the failed fetch
        // removes it only if it is still its own.
        if (entry != dataDict.end() && entry->second == data) dataDict.erase(entry);
        try {
          throw error;
        } catch (...) {
          ErrorHandler::ErrorExceptionInterface::DoException(ErrorHandler::WrappedException(failureText), false);
        }
      },
      3);
  return false;
}

void GetLevelManager::ClearLevelLists() { dataDict.clear(); }

// Blocked levels and those from old app versions are removed before the page is cut, so they leave
// no gaps in a page.
GetLevelManager::LevelList GetLevelManager::RecentlyPlayedPage(const Search& search) {
  LevelList list = recentlyPlayed();
  std::vector<std::string> blocked;
  const std::string text = Utility::FUtility::ReadText(BlockedLevelsPath(), true);
  // Splits at semicolons and keeps empty pieces: "a;b;" gives "a", "b" and "".
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(';', start);
    blocked.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // The blocked file holds checksums, so the records are matched by theirs.
  for (std::size_t i = list.size(); i-- > 0;) {
    // Going from the back means an erase shifts only records that were already checked.
    const auto& level = list[i];
    const bool isBlocked = std::find(blocked.begin(), blocked.end(), level->md5) != blocked.end();
    if (isBlocked || GraphicalInterface::LevelHandler::IsOldAppVersion(level->appVersion))
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // A negative page counts as page 0. With 25 records left and a page size of 10, page 2 would
  // hold records 20 to 24, and page 3 would start at 30 and be empty.
  const std::size_t start = static_cast<std::size_t>(std::max(0, search.PageNr)) * pageSize;
  if (start >= list.size()) return {};
  const std::size_t end = std::min(start + pageSize, list.size());
  return {list.begin() + static_cast<std::ptrdiff_t>(start), list.begin() + static_cast<std::ptrdiff_t>(end)};
}

// A search with LevelInfo asks for one shared level by its exact id. The search text, creator,
// block list, page and order of the search are then replaced by neutral values, so that none of
// them can hide that level.
nlohmann::ordered_json GetLevelManager::Filter(const Search& search) {
  const bool shared = search.LevelInfo != nullptr;
  nlohmann::ordered_json include = nlohmann::ordered_json::array();
  // Starting from an array makes a search without included levels send [] instead of null.
  if (search.IncludeLevels)
    for (const auto& key : *search.IncludeLevels) include.push_back(key);
  std::string blocked;
  if (!shared) blocked = Utility::FUtility::ReadText(BlockedLevelsPath(), false);
  nlohmann::ordered_json where = nlohmann::ordered_json::object();
  where["type"] = "Platform_CLASSIC";
  where["search"] = shared ? "" : search.SearchText();
  where["by"] = !shared && search.OrderBy == OrderBy::MINE ? NetworkManager::CognitoID() : "";
  where["exactID"] = shared ? search.LevelInfo->LevelID : "";
  where["include"] = include;
  where["not"] = blocked;
  nlohmann::ordered_json filter = nlohmann::ordered_json::object();
  filter["version"] = VersionManager::CurrentVersionNumber();
  filter["listpage"] = shared ? 0 : search.PageNr;
  filter["orderby"] = shared ? "HOTNESS" : Name(search.OrderBy);
  filter["random"] = !shared && search.OrderBy == OrderBy::RANDOMHOT;
  filter["storymode"] = !shared && search.StoryMode;
  filter["eventID"] = shared ? BaseMetaData::LEVELBROWSERID : search.EventID;
  filter["where"] = where;
  return filter;
}

// Reads "2021-03-04T05:06:07.890" followed by nothing, "Z" or an offset. With "+02:00" the offset
// is 120 minutes, and taking it off gives 03:06:07.890 UTC.
std::optional<LevelMetaData::DateTime> GetLevelManager::ParseCreationDate(std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0, used = 0;
  const std::string copy(text);
  // %n stores the number of characters read and is not counted in the result, hence 7 for eight
  // targets. Requiring 23 refuses short fields such as "2021-3-4" and guarantees that the zone can
  // be cut off at 23.
  if (std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%n", &year, &month, &day, &hour, &minute, &second, &millis,
                  &used) != 7 ||
      used != 23)
    return std::nullopt;
  std::tm parts{};
  // std::tm counts years from 1900 and months from 0, so March 2021 becomes 121 and 2.
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  const std::string_view zone = text.substr(23);
  std::chrono::minutes offset{0};
  if (zone.empty()) {
    // No zone: the time is already local.
    const std::time_t local = std::mktime(&parts);
    return std::chrono::time_point_cast<LevelMetaData::Ticks>(std::chrono::system_clock::from_time_t(local) +
                                                              std::chrono::milliseconds(millis));
  }
  if (zone != "Z") {
    int hours = 0, minutes = 0;
    // The length is tested first, so the fixed positions below exist. "+0200" and "+02" are
    // refused.
    if (zone.size() != 6 || (zone[0] != '+' && zone[0] != '-') || zone[3] != ':') return std::nullopt;
    const auto h = Integer(zone.substr(1, 2));
    const auto m = Integer(zone.substr(4, 2));
    if (!h || !m) return std::nullopt;
    hours = *h;
    minutes = *m;
    // The sign covers hours and minutes together: "-03:30" gives -210 minutes.
    offset = std::chrono::minutes(hours * 60 + minutes) * (zone[0] == '-' ? -1 : 1);
  }
  // timegm reads the parts as UTC, untouched by the machine's zone. An offset ahead of UTC is
  // subtracted, one behind it is added.
  const auto utc = std::chrono::system_clock::from_time_t(timegm(&parts)) + std::chrono::milliseconds(millis) - offset;
  return std::chrono::time_point_cast<LevelMetaData::Ticks>(utc);
}

// Returns null for a row that can't be trusted as a record. The six text fields are required;
// other fields may be missing and keep a default, but a number or date that is present and
// unreadable rejects the row.
std::shared_ptr<LevelMetaData> GetLevelManager::ConvertRow(const Row& row, bool eventIdFallback) {
  const std::string rowName = row.count("uuid") ? row.at("uuid") : std::string("(no uuid)");
  // Logs and returns null in one step, so each check can end with `return malformed(key)`.
  const auto malformed = [&](const std::string& key) {
    Debug::LogWarning("GetLevelManager: skipped the level row " + rowName + ": \"" + key + "\" is missing or invalid.");
    return nullptr;
  };
  auto level = std::make_shared<LevelMetaData>();
  const auto text = [&](const char* key) -> const std::string* {
    const auto found = row.find(key);
    return found == row.end() ? nullptr : &found->second;
  };
  for (const char* key : {"name", "creator_id", "username", "uuid", "md5", "description"})
    if (!text(key)) return malformed(key);
  // Name and description arrive percent-encoded. Unescaping can fail, which rejects the row
  // instead of showing raw text.
  const auto name = Platform::Engine::UriData::Unescape(*text("name"));
  const auto description = Platform::Engine::UriData::Unescape(*text("description"));
  if (!name) return malformed("name");
  if (!description) return malformed("description");
  level->name = *name;
  level->levelDescription = *description;
  level->creatorID = *text("creator_id");
  level->creatorUsername = *text("username");
  level->uuid = *text("uuid");
  level->md5 = *text("md5");
  // A row without a version counts as made with the running one.
  level->appVersion = text("version") ? *text("version") : VersionManager::CurrentVersionNumber();
  level->type = text("type") ? *text("type") : "Platform_CLASSIC";

  struct IntegerField {
    const char* key;
    int* into;
  };
  int likes = 0;
  const int fallbackEvent = BaseMetaData::LEVELBROWSERID;
  // `enabled` is set in up to three steps, the later winning: the level browser's id, then
  // "eventID" if the caller allows it, then an "enabled" field in the loop below. A row with
  // eventID 7 and enabled 9 ends with 9.
  level->enabled = fallbackEvent;
  if (eventIdFallback && text("eventID")) {
    const auto eventId = Integer(*text("eventID"));
    if (!eventId) return malformed("eventID");
    level->enabled = *eventId;
  }
  for (const IntegerField field :
       {IntegerField{"likes", &likes}, IntegerField{"plays", &level->plays}, IntegerField{"wins", &level->wins},
        IntegerField{"enabled", &level->enabled}, IntegerField{"event_score_1", &level->eventScore1},
        IntegerField{"event_score_2", &level->eventScore2}, IntegerField{"event_score_3", &level->eventScore3},
        IntegerField{"event_total_votes", &level->eventTotalVotes}, IntegerField{"event_plays", &level->eventPlays}}) {
    if (const auto* value = text(field.key)) {
      const auto parsed = Integer(*value);
      if (!parsed) return malformed(field.key);
      *field.into = *parsed;
    }
  }
  level->SetLikes(likes);
  struct FloatField {
    const char* key;
    float* into;
  };
  for (const FloatField field : {FloatField{"event_score_1_average", &level->eventScore1Average},
                                 FloatField{"event_score_2_average", &level->eventScore2Average},
                                 FloatField{"event_score_3_average", &level->eventScore3Average},
                                 FloatField{"event_score_total_average", &level->eventScoreTotalAverage}}) {
    if (const auto* value = text(field.key)) {
      const auto parsed = Float(*value);
      if (!parsed) return malformed(field.key);
      *field.into = *parsed;
    }
  }
  if (const auto* date = text("creation_date")) {
    const auto parsed = ParseCreationDate(*date);
    if (!parsed) return malformed("creation_date");
    level->creationDate = *parsed;
  } else {
    // A row without a date is stamped with the time of conversion, so it looks newly created.
    level->creationDate = std::chrono::time_point_cast<LevelMetaData::Ticks>(std::chrono::system_clock::now());
  }
  return level;
}

// Keeps the order of the rows, but the list can be shorter than the input, so positions in the two
// need not match.
GetLevelManager::LevelList GetLevelManager::ConvertRows(const std::vector<Row>& rows, bool eventIdFallback) {
  LevelList list;
  for (const auto& row : rows)
    if (auto level = ConvertRow(row, eventIdFallback)) list.push_back(std::move(level));
  return list;
}

}  // namespace TambleEngine::Network
