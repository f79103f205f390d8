// "ReportLevel_JS": a player reports a published level. Only the level and
// the reason are the caller's words; the level's name and creator come from
// its row, the time from the cloud's clock and the reporter from the
// credentials. One report per reporter and level, a few an hour.
#pragma once

#include <cstddef>
#include <string>

#include "cloud_functions/FunctionRegistry.h"

namespace Platform::Cloud::Local {
class LocalCloudServer;
}

namespace CloudFunctions {

class ReportFunctions {
public:
  static constexpr const char* reportsTable = "KQ_Reports";
  static constexpr const char* reportsKey = "reportID";
  static constexpr const char* reporterIndex = "reporter-index";
  static constexpr std::size_t maxReasonLength = 200;
  static constexpr std::size_t maxReportsPerHour = 10;

  static void Register(FunctionRegistry& registry);
  static void DeclareTables(Platform::Cloud::Local::LocalCloudServer& server);
  static std::string ReportLevel(const std::string& payload, Platform::Cloud::FunctionContext& context);
};

}  // namespace CloudFunctions
