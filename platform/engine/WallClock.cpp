/*
 * Formats the current time through strftime; both public calls share one helper and differ only in
 * the conversion to calendar parts.
 */
#include "platform/engine/WallClock.h"

#include <ctime>

namespace Platform::Engine {
namespace {

std::string Format(const char* format, bool utc) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  if (utc) {
    gmtime_r(&now, &parts);
  } else {
    localtime_r(&now, &parts);
  }
  char text[64];
  // Returns 0 if the text does not fit, which gives an empty string.
  const std::size_t length = std::strftime(text, sizeof text, format, &parts);
  return std::string(text, length);
}

}  // namespace

std::string WallClock::Local(const char* format) { return Format(format, false); }
std::string WallClock::Utc(const char* format) { return Format(format, true); }

}  // namespace Platform::Engine
