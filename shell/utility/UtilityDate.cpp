#include "shell/utility/UtilityDate.h"

#include <tuple>

#include "foundation/JUtility.h"

namespace TambleEngine::GraphicalInterface {

std::optional<Utility::Date> Utility::Date::GetNewestDate(const Date& a, const Date& b) {
  // Field by field rather than through a clock time: the never-set default
  // has hour 24, which no clock time has.
  const auto key = [](const Date& d) { return std::tie(d.year, d.month, d.day, d.hour, d.minute); };
  if (key(a) == key(b)) return std::nullopt;
  return key(a) > key(b) ? a : b;
}

Json Utility::Date::Serialize(BinaryCollection&, SerializeAttribute::Flag) {
  Json token = Json::object();
  token["year"] = year;
  token["month"] = month;
  token["day"] = day;
  token["hour"] = hour;
  token["minute"] = minute;
  return token;
}

void Utility::Date::Deserialize(const Json& token, BinaryCollection&, SerializeAttribute::Flag) {
  using TambleEngine::Utility::JUtility;
  JUtility::Get(token, "year", year);
  JUtility::Get(token, "month", month);
  JUtility::Get(token, "day", day);
  JUtility::Get(token, "hour", hour);
  JUtility::Get(token, "minute", minute);
}

}  // namespace TambleEngine::GraphicalInterface
