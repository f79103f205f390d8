// The cloud's level listing, "GetLevelList_JS": published levels only, as
// rows whose members are all texts. The filter is the caller's words: its
// search text and blocked list are data (lengths capped, tokens checked),
// and "by" must name the caller.
#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"
#include "platform/cloud/TableService.h"

namespace CloudFunctions {

class LevelListFunctions {
public:
  static constexpr int pageSize = 36;
  static constexpr std::size_t maxSearchLength = 64;
  static constexpr std::size_t maxNotTokens = 1000;
  static constexpr int eventMinId = 10;
  // The levels table's index over "published", ordered by "creation_date".
  static constexpr const char* publishedIndex = "published-index";

  // The catalog copy names the story levels ("storymode": the levels of
  // its "STORYMODE" chapters, in chapter order); without its chapters, the
  // rows the cloud marked "storymode" 1.
  static void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog = {});
  static std::string GetLevelList(const std::string& payload, Platform::Cloud::FunctionContext& context,
                                  CatalogCopy* catalog = nullptr);
  // The level keys of the "STORYMODE" record's chapters, in order.
  static std::vector<std::string> StoryLevels(const nlohmann::json& record);
  // A level row as the lists answer it: its members as texts.
  static nlohmann::json RowOf(const Platform::Cloud::TableService::Item& item);
  // Recency-weighted popularity: (likes * 2 + plays) / (age in hours + 2)^1.5.
  static double Hotness(double likes, double plays, double ageHours);
};

}  // namespace CloudFunctions
