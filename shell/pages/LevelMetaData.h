// A published level of the cloud, made from a level-list row or read back
// from the recently played store. Its thumbnail and the creator's avatar
// come from the online layer's picture source and are kept on the record;
// without a source both answer none.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include "shell/pages/BaseMetaData.h"

namespace TambleEngine {

class LevelMetaData : public BaseMetaData, public std::enable_shared_from_this<LevelMetaData> {
public:
  // Where the pictures of published levels come from (the online layer's
  // thumbnail and avatar retrievers). Main thread only.
  class PictureSource {
  public:
    using TextureCallback = std::function<void(std::shared_ptr<Platform::Render::Texture2D> texture)>;
    virtual ~PictureSource() = default;
    virtual void GetThumbnail(const LevelMetaData& level, TextureCallback success, std::function<void()> failure,
                              bool first) = 0;
    virtual void FetchAvatar(const LevelMetaData& level, AvatarCallback callback) = 0;
  };
  // None takes the source away: the pictures then answer none.
  static void SetPictureSource(std::shared_ptr<PictureSource> source);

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
