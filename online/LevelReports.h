// The level viewer's report action: the cloud is told, and the level's
// checksum is added to the blocked-levels file so that lists leave it out.
#pragma once

#include <string>
#include <string_view>

#include "shell/pages/LevelMetaData.h"

namespace TambleEngine::Network {

class LevelReports {
public:
  // Appends md5 + ";" to "/blockedlevels.txt" when it is 32 hexadecimal
  // digits; anything else would split or widen the list and is refused.
  static bool BlockLevel(std::string_view md5);
  static void Report(const LevelMetaData& level, const std::string& reason);
};

}  // namespace TambleEngine::Network
