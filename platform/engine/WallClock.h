// The calendar time of day, for names and stamps (not for game timing: use Clock).
#pragma once

#include <string>

namespace Platform::Engine {

class WallClock {
public:
  // Now, formatted by strftime, in local time or in UTC.
  static std::string Local(const char* format);
  static std::string Utc(const char* format);
};

}  // namespace Platform::Engine
