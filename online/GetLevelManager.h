// The one place where the game asks for lists of published levels. Every
// fetched list is cached under its search until the cache is cleared;
// callers asking for a search whose request is out join it. The player's
// recently played levels, and the own levels of a player without any, are
// answered on the device; everything else is one "GetLevelList_JS" call.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "shell/pages/LevelMetaData.h"

namespace TambleEngine::Network {

class GetLevelManager {
public:
  static constexpr int pageSize = 36;
  static constexpr const char* blockedLevelsFile = "/blockedlevels.txt";
  static constexpr const char* failureText = "Something went wrong fetching online level list.";

  enum class OrderBy { CREATION_DATE = 1, LIKES = 2, HOTNESS = 3, MINE = 4, RECENTLYPLAYED = 5, RANDOMHOT = 6 };
  using LevelList = std::vector<std::shared_ptr<LevelMetaData>>;
  using Callback = std::function<void(const LevelList&)>;
  using Row = std::map<std::string, std::string>;

  // The level a shared link names.
  struct SharedLevel {
    std::string LevelID;
  };

  struct Search {
    Search() = default;
    Search(int pageNr, OrderBy orderBy, std::string text)
        : searchText(std::move(text)), PageNr(pageNr), OrderBy(orderBy), EventID(BaseMetaData::LEVELBROWSERID) {}

    std::string SearchText() const { return searchText.value_or(""); }
    // An empty text stores none.
    void SetSearchText(const std::string& text) { searchText = text.empty() ? std::nullopt : std::optional(text); }

    std::optional<std::string> searchText;
    int PageNr = 0;
    GetLevelManager::OrderBy OrderBy = static_cast<GetLevelManager::OrderBy>(0);
    // Compared by identity, as the callers hand the same object again.
    std::shared_ptr<const SharedLevel> LevelInfo;
    std::shared_ptr<const std::vector<std::string>> IncludeLevels;
    bool StoryMode = false;
    int EventID = 0;

    auto Tie() const { return std::tie(searchText, PageNr, OrderBy, LevelInfo, IncludeLevels, StoryMode, EventID); }
    bool operator==(const Search& other) const { return Tie() == other.Tie(); }
    bool operator<(const Search& other) const { return Tie() < other.Tie(); }
  };

  struct Data {
    std::vector<Callback> callbacks;
    std::optional<LevelList> levelList;
  };

  // True when the list was delivered before returning.
  static bool GetLevelList(const Search& search, Callback callback, bool forceRefresh = false);
  static void ClearLevelLists();

  // The filter object "GetLevelList_JS" receives for a search.
  static nlohmann::ordered_json Filter(const Search& search);
  // One reply row as a record; none, with a warning naming the row and the
  // key, when a required key is missing or a number does not parse.
  static std::shared_ptr<LevelMetaData> ConvertRow(const Row& row, bool eventIdFallback = true);
  static LevelList ConvertRows(const std::vector<Row>& rows, bool eventIdFallback = true);
  // "yyyy-MM-dd'T'HH:mm:ss.fffK"; none when the text is not in that form.
  static std::optional<LevelMetaData::DateTime> ParseCreationDate(std::string_view text);
  static const char* Name(OrderBy order);

  // Where the player's own creations and recently played levels come from:
  // the signed-in user record unless a test sets them.
  static std::function<std::vector<std::string>()> ownCreations;
  static std::function<LevelList()> recentlyPlayed;

  static std::map<Search, std::shared_ptr<Data>> dataDict;

private:
  static LevelList RecentlyPlayedPage(const Search& search);
  static std::string BlockedLevelsPath();
};

}  // namespace TambleEngine::Network
