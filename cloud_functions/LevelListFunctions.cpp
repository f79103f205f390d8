/*
 * Answers a request for a list of levels: the JSON filter is read and checked first, then the
 * published levels are fetched with one index query, filtered row by row, ordered, cut to a page
 * and written out as JSON rows of texts. The helpers treat two kinds of input differently: a
 * stored attribute that is missing or of another type becomes an empty text or 0, while a request
 * member read as text or number is refused with a FunctionError when its type is wrong. The
 * include list steers both the filtering and the order, so it must be settled, story levels and
 * all, before the rows are walked.
 */
#include "cloud_functions/LevelListFunctions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <vector>

#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PrivilegedCalls.h"
#include "platform/engine/UriData.h"

namespace CloudFunctions {
namespace {

using Json = nlohmann::json;
using Platform::Cloud::CloudResult;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;
using Item = TableService::Item;

using PrivilegedCalls::Now;

// An attribute as text: a string as it stands, a number in its decimal form.
std::string Plain(const Item& item, const std::string& name) {
  const auto found = item.find(name);
  if (found == item.end()) return {};
  // An attribute holds its value under a type letter, and a number is itself kept as text under
  // "N", so both are read as strings. Other types give an empty text, just like a missing
  // attribute.
  if (found->second.contains("S")) return found->second.at("S").get<std::string>();
  if (found->second.contains("N")) return found->second.at("N").get<std::string>();
  return {};
}

// Parses the leading whole number of the attribute's text, so "12.7" gives 12. A missing
// attribute, a text that starts with no number or one too large for long long leaves the 0 set
// beforehand, because from_chars does not touch the value on failure.
long long Number(const Item& item, const std::string& name) {
  const std::string text = Plain(item, name);
  long long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Works byte by byte. The cast to unsigned char is needed because std::tolower is undefined for
// negative values, which the bytes of non-ASCII letters are where char is signed.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool IsMd5(std::string_view token) {
  return token.size() == 32 && std::all_of(token.begin(), token.end(),
                                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The blocked checksums: tokens split at ";", only 32 hexadecimal digits
// count, at most maxNotTokens of them are read.
std::set<std::string> BlockedChecksums(const std::string& text) {
  std::set<std::string> blocked;
  if (text == "INVALID") return blocked;
  std::size_t start = 0;
  std::size_t read = 0;
  // The bound is inclusive so that the text after the last ";" is a token too, even an empty one.
  // For "a;b" the tokens start at 0 and 2; start then becomes 4, past the size of 3, and the loop
  // ends.
  while (start <= text.size() && read < LevelListFunctions::maxNotTokens) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    const std::string_view token(text.data() + start, end - start);
    // Counted before the check, so empty and malformed tokens use up the limit as well.
    ++read;
    if (IsMd5(token)) {
      // Kept in upper case because GetLevelList upper-cases each row's checksum before the lookup;
      // with different cases a blocked level would not be found.
      std::string upper(token);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      blocked.insert(std::move(upper));
    }
    start = end + 1;
  }
  return blocked;
}

std::string TextMember(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) return {};
  if (!found->is_string()) throw FunctionError(std::string("GetLevelList_JS: \"") + name + "\" must be a text.");
  return found->get<std::string>();
}

long long NumberMember(const Json& object, const char* name, long long fallback) {
  const auto found = object.find(name);
  if (found == object.end() || found->is_null()) return fallback;
  if (!found->is_number_integer())
    throw FunctionError(std::string("GetLevelList_JS: \"") + name + "\" must be a number.");
  return found->get<long long>();
}

// Gives a time only when all seven fields down to the milliseconds were read; the caller decides
// what an unreadable stamp means.
std::optional<std::chrono::system_clock::time_point> ParseStamp(const std::string& stamp) {
  std::tm parts{};
  int millis = 0;
  if (std::sscanf(stamp.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &millis) != 7)
    return std::nullopt;
  // std::tm counts years from 1900 and months from 0, so March is stored as 2. timegm reads the
  // parts as UTC, where mktime would apply the server's time zone.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  return std::chrono::system_clock::from_time_t(timegm(&parts)) + std::chrono::milliseconds(millis);
}

}  // namespace

nlohmann::json LevelListFunctions::RowOf(const Item& item) {
  Json row = Json::object();
  // These members are in each row, as an empty text where the item lacks the attribute, unlike the
  // contest scores further down.
  for (const char* name : {"uuid", "name", "description", "creator_id", "username", "md5", "version", "type",
                           "creation_date", "updated_date", "enabled", "event", "likes", "plays", "wins"})
    row[name] = Plain(item, name);
  // The contest a level entered travels as its "eventID".
  row["eventID"] = Plain(item, "event");
  // A contest level's scores, only where it has them: a reader parses each one that is there.
  for (const char* name :
       {"event_score_1", "event_score_2", "event_score_3", "event_total_votes", "event_plays", "event_score_1_average",
        "event_score_2_average", "event_score_3_average", "event_score_total_average"})
    if (item.contains(name)) row[name] = Plain(item, name);
  return row;
}

double LevelListFunctions::Hotness(double likes, double plays, double ageHours) {
  // With 10 likes and 20 plays, a level 2 hours old scores 40 / 4^1.5 = 5, and the same level at
  // 14 hours 40 / 16^1.5 = 0.625. Clamping the age at 0 keeps the base at 2 or more, so a creation
  // time in the future cannot lead to a power of a negative number.
  return (likes * 2.0 + plays) / std::pow(std::max(ageHours, 0.0) + 2.0, 1.5);
}

void LevelListFunctions::Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog) {
  // The lambda holds its own shared_ptr, so the catalog copy lives as long as the registered
  // function. An empty pointer is passed on as null, which GetLevelList accepts.
  registry.AddFunction("GetLevelList_JS", [catalog](const std::string& payload, FunctionContext& context) {
    return GetLevelList(payload, context, catalog.get());
  });
}

std::vector<std::string> LevelListFunctions::StoryLevels(const nlohmann::json& record) {
  std::vector<std::string> keys;
  // Each layer's type is tested before it is read. A record without a chapters array gives no
  // keys; a malformed chapter or level is skipped and the others still count.
  const auto custom = record.find("CustomData");
  if (custom == record.end() || !custom->is_object() || !custom->contains("chapters")) return keys;
  const auto& chapters = custom->at("chapters");
  if (!chapters.is_array()) return keys;
  for (const auto& chapter : chapters) {
    if (!chapter.is_object() || !chapter.contains("levels") || !chapter.at("levels").is_array()) continue;
    for (const auto& level : chapter.at("levels"))
      if (level.is_object() && level.contains("uuid") && level.at("uuid").is_string())
        keys.push_back(level.at("uuid").get<std::string>());
  }
  return keys;
}

std::string LevelListFunctions::GetLevelList(const std::string& payload, FunctionContext& context,
                                             CatalogCopy* catalog) {
  // With exceptions switched off, broken JSON parses to a discarded value, which is not an object,
  // so the one test below refuses both cases.
  const Json request = Json::parse(payload, nullptr, false);
  if (!request.is_object()) throw FunctionError("GetLevelList_JS: the filter is not an object.");
  const Json where =
      request.contains("where") && request.at("where").is_object() ? request.at("where") : Json::object();
  const long long page = std::max<long long>(0, NumberMember(request, "listpage", 0));
  const std::string order = TextMember(request, "orderby");
  const bool random = request.value("random", false) == true;
  // The fallback 1 lies below eventMinId, so a request without "eventID" is not narrowed to a
  // contest.
  const long long eventId = NumberMember(request, "eventID", 1);
  // A missing or malformed version gives no value here, and then no row is dropped for its
  // version.
  const std::optional<std::string> maxVersion = LevelFunctions::PackVersion(TextMember(request, "version"));

  const std::string type = TextMember(where, "type");
  const std::string search = TextMember(where, "search");
  if (search.size() > maxSearchLength) throw FunctionError("GetLevelList_JS: the search text is too long.");
  const std::string lowerSearch = Lower(search);
  const std::string by = TextMember(where, "by");
  if (!by.empty() && by != context.callerId) throw FunctionError("GetLevelList_JS: \"by\" must be the caller.");
  const std::string exactId = TextMember(where, "exactID");
  std::vector<std::string> include;
  if (where.contains("include") && where.at("include").is_array())
    for (const auto& key : where.at("include"))
      if (key.is_string()) include.push_back(key.get<std::string>());
  const std::set<std::string> blocked = BlockedChecksums(TextMember(where, "not"));
  const bool storyMode = request.value("storymode", false) == true;
  std::vector<std::string> story;
  if (storyMode && catalog)
    if (const auto record = catalog->Record(context, "STORYMODE")) story = StoryLevels(*record);
  // The story levels are listed like named ones, in chapter order; without
  // the catalog's chapters, the levels the cloud published as story levels.
  const bool storyByMark = storyMode && story.empty();
  if (storyMode && !storyByMark) {
    if (include.empty()) {
      include = story;
    } else {
      // The caller named levels in story mode: only those that are also story levels stay, in the
      // caller's order rather than chapter order.
      std::erase_if(include,
                    [&](const std::string& key) { return std::find(story.begin(), story.end(), key) == story.end(); });
      // Must answer here, because an empty include list means "no restriction" in the row loop and
      // would list all types of levels instead of none.
      if (include.empty()) return Json::array().dump();
    }
  }

  TableService::Query query;
  query.tableName = LevelFunctions::levelsTable;
  query.indexName = publishedIndex;
  query.keyConditionExpression = "published = :one";
  query.values = {{":one", Json{{"N", "1"}}}};
  // Descending order puts the newest levels first. The stable sorts below keep that order among
  // rows that compare equal.
  query.scanIndexForward = false;
  const auto found = Now<TableService::QueryResult>([&](auto reply) { context.table.QueryItems(query, reply); });
  if (!found.Ok()) throw std::runtime_error("GetLevelList_JS: reading the levels: " + found.error.message);

  // Points into the items held by the query result, so that result must stay alive and unchanged
  // until the rows are built.
  std::vector<const Item*> levels;
  for (const Item& item : found.value->items) {
    const std::string key = Plain(item, "uuid");
    if (!exactId.empty() && key != exactId) continue;
    if (storyByMark && Number(item, "storymode") != 1) continue;
    if (!include.empty() && std::find(include.begin(), include.end(), key) == include.end()) continue;
    if (!type.empty() && Plain(item, "type") != type) continue;
    std::string checksum = Plain(item, "md5");
    for (char& c : checksum) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (blocked.count(checksum)) continue;
    // A request for "1.5.0" packs to 1005000, so a row with version 1006000 is dropped and one
    // with 1005000 stays. A row without a version counts as 0 and passes.
    if (maxVersion && Number(item, "version") > std::stoll(*maxVersion)) continue;
    const long long contest = Number(item, "event");
    // For the caller's own levels only -1 has an effect, keeping those entered in a contest (event
    // 10 or higher). In other lists an "eventID" of 10 or more keeps just that contest's levels.
    if (!by.empty()) {
      if (Plain(item, "creator_id") != by) continue;
      if (eventId == -1 && contest < eventMinId) continue;
    } else if (eventId >= eventMinId && contest != eventId) {
      continue;
    }
    if (!lowerSearch.empty()) {
      // The stored name is unescaped before the comparison, so the search matches the readable
      // text. A name that cannot be unescaped never matches a search.
      const auto name = Platform::Engine::UriData::Unescape(Plain(item, "name"));
      if (!name || Lower(*name).find(lowerSearch) == std::string::npos) continue;
    }
    levels.push_back(&item);
  }

  if (!include.empty()) {
    // Exactly the named levels, in the order they were named.
    std::stable_sort(levels.begin(), levels.end(), [&](const Item* a, const Item* b) {
      return std::find(include.begin(), include.end(), Plain(*a, "uuid")) <
             std::find(include.begin(), include.end(), Plain(*b, "uuid"));
    });
  } else if (order == "LIKES") {
    std::stable_sort(levels.begin(), levels.end(),
                     [](const Item* a, const Item* b) { return Number(*a, "likes") > Number(*b, "likes"); });
  } else if (order == "HOTNESS" || order == "RANDOMHOT") {
    // Taken once, so that all comparisons of the sort measure age from the same moment and the
    // order stays consistent.
    const auto now = context.now();
    const auto hotness = [&](const Item* item) {
      // An unreadable creation date counts as age 0, which ranks the level as if it were brand
      // new.
      const auto created = ParseStamp(Plain(*item, "creation_date")).value_or(now);
      const double hours = std::chrono::duration<double, std::ratio<3600>>(now - created).count();
      return Hotness(static_cast<double>(Number(*item, "likes")), static_cast<double>(Number(*item, "plays")), hours);
    };
    std::stable_sort(levels.begin(), levels.end(),
                     [&](const Item* a, const Item* b) { return hotness(a) > hotness(b); });
  }
  // CREATION_DATE and MINE keep the index's newest-first order.

  std::vector<const Item*> chosen;
  if (random && order == "RANDOMHOT") {
    // A random page out of the hottest few pages.
    const std::size_t pool = std::min(levels.size(), static_cast<std::size_t>(pageSize) * 4);
    std::vector<const Item*> hottest(levels.begin(), levels.begin() + static_cast<std::ptrdiff_t>(pool));
    std::shuffle(hottest.begin(), hottest.end(), std::mt19937(std::random_device{}()));
    hottest.resize(std::min(hottest.size(), static_cast<std::size_t>(pageSize)));
    chosen = std::move(hottest);
  } else {
    const std::size_t start = static_cast<std::size_t>(std::min<long long>(page * pageSize, 1LL << 40));
    // Pages count from 0: page 2 starts at index 72 and ends at 107. A start past the last level
    // gives an empty array, not an error.
    for (std::size_t i = start; i < levels.size() && i < start + pageSize; ++i) chosen.push_back(levels[i]);
  }
  Json rows = Json::array();
  for (const Item* item : chosen) rows.push_back(LevelListFunctions::RowOf(*item));
  return rows.dump();
}

}  // namespace CloudFunctions
