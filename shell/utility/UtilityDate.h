// A calendar date stored in project metadata. The default, 9999-12-31 24:59,
// marks a date that was never set: its hour 24 lies outside a clock's 0-23.
#pragma once

#include <optional>

#include "foundation/ISerializable.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class Utility::Date final : public ISerializable {
public:
  int year = 9999;
  int month = 12;
  int day = 31;
  int hour = 24;
  int minute = 59;

  // The later of two dates, to the minute; none when they are equal. Dates
  // compare field by field, so the never-set default counts as the latest.
  static std::optional<Date> GetNewestDate(const Date& a, const Date& b);

  // {"year", "month", "day", "hour", "minute"}; the collection is not used.
  Json Serialize(BinaryCollection& collection, SerializeAttribute::Flag flag) override;
  // A missing key leaves its field as it is.
  void Deserialize(const Json& token, BinaryCollection& collection, SerializeAttribute::Flag flag) override;
};

}  // namespace TambleEngine::GraphicalInterface
