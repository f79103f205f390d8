#include "shell/utility/UtilityDate.h"

#include "foundation/JUtility.h"

namespace TambleEngine::GraphicalInterface {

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
