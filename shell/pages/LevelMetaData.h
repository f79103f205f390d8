// A published level of the cloud, made from a level-list row or read back
// from the recently played store. Its thumbnail and the creator's avatar
// are not fetched yet: both answer none.
#pragma once

#include <chrono>
#include <cstdint>

#include "shell/pages/BaseMetaData.h"

namespace TambleEngine {

class LevelMetaData : public BaseMetaData {
public:
  static constexpr const char* typeFullName = "LevelMetaData";
  // 100-nanosecond ticks, counted in the stored form from midnight,
  // 1 January of year 1, with no zone conversion.
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;
  static constexpr std::int64_t ticksAtUnixEpoch = 621'355'968'000'000'000;

  const char* TypeFullName() const override { return typeFullName; }
  void FetchThumbnail(ThumbnailCallback callback, bool first) override;
  void FetchAvatarSprite(AvatarCallback callback) override;
  Json Serialize() const override;
  void Deserialize(const Json& token) override;

  static std::int64_t ToTicks(DateTime time) { return time.time_since_epoch().count() + ticksAtUnixEpoch; }
  static DateTime FromTicks(std::int64_t ticks) { return DateTime(Ticks(ticks - ticksAtUnixEpoch)); }

  // The upper-case hexadecimal MD5 of the stored level file.
  std::string md5;
  std::string appVersion;
  DateTime creationDate = FromTicks(0);
};

}  // namespace TambleEngine
