/*
 * Fetches and keeps a level's two pictures, and turns the record into JSON and back. Both fetches
 * go the same way: a kept picture is answered before the call returns, otherwise the shared source
 * is asked and its answer passes through WhileAlive, which hands over the record or null. The
 * caller's callback therefore still gets the source's answer when the record has died meanwhile.
 * The two JSON methods extend the base class's, which run first.
 */
#include "shell/pages/LevelMetaData.h"

#include <stdexcept>

#include "foundation/Debug.h"

namespace TambleEngine {
namespace {

std::shared_ptr<LevelMetaData::PictureSource>& Source() {
  static std::shared_ptr<LevelMetaData::PictureSource> source;
  return source;
}

// A fetch answers later: it writes into the record only while the record lives.
template <class Write>
auto WhileAlive(LevelMetaData& record, Write write) {
  // Empty when no shared_ptr owns the record; the picture is then passed on to the caller but not
  // kept.
  std::weak_ptr<LevelMetaData> weak = record.weak_from_this();
  return [weak, write = std::move(write)](auto&&... values) {
    std::shared_ptr<LevelMetaData> alive = weak.lock();
    write(alive.get(), std::forward<decltype(values)>(values)...);
  };
}

}  // namespace

void LevelMetaData::SetPictureSource(std::shared_ptr<PictureSource> source) { Source() = std::move(source); }

void LevelMetaData::FetchThumbnail(ThumbnailCallback callback, bool first) {
  if (thumbnail) {
    if (callback) callback(thumbnail, true);
    return;
  }
  // The copied pointer keeps this source alive through the call, even if SetPictureSource swaps it
  // meanwhile.
  const std::shared_ptr<PictureSource> source = Source();
  if (!source) {
    if (callback) callback(nullptr, false);
    return;
  }
  source->GetThumbnail(
      *this,
      WhileAlive(*this,
                 [callback](LevelMetaData* record, std::shared_ptr<Platform::Render::Texture2D> texture) {
                   if (record) record->thumbnail = texture;
                   if (callback) callback(texture, true);
                 }),
      WhileAlive(*this,
                 [callback](LevelMetaData* record) {
                   Debug::LogError(std::string(typeFullName) + ": Failed fetching thumbnail");
                   if (record) record->thumbnail = nullptr;
                   if (callback) callback(nullptr, false);
                 }),
      first);
}

void LevelMetaData::FetchAvatarSprite(AvatarCallback callback) {
  if (avatarSprite) {
    if (callback) callback(avatarSprite, true);
    return;
  }
  const std::shared_ptr<PictureSource> source = Source();
  if (!source) {
    if (callback) callback(nullptr, false);
    return;
  }
  source->FetchAvatar(
      *this, WhileAlive(*this, [callback](LevelMetaData* record, std::shared_ptr<const Platform::UI::Sprite> sprite,
                                          bool success) {
        if (!success) Debug::LogError(std::string(typeFullName) + ": Failed fetching avatar");
        // A failure leaves no picture, so the next call asks the source again instead of answering
        // at once.
        if (record) record->avatarSprite = success ? sprite : nullptr;
        if (callback) callback(success ? sprite : nullptr, success);
      }));
}

BaseMetaData::Json LevelMetaData::Serialize() const {
  Json token = BaseMetaData::Serialize();
  token["md5"] = md5;
  token["appVersion"] = appVersion;
  // A date of exactly the Unix epoch is stored as 621355968000000000.
  token["creationDate"] = ToTicks(creationDate);
  return token;
}

void LevelMetaData::Deserialize(const Json& token) {
  BaseMetaData::Deserialize(token);
  // A missing or null text leaves its field as it was; any other type throws, and what was read
  // before the throw stays changed.
  for (auto [member, field] : {std::pair{"md5", &md5}, std::pair{"appVersion", &appVersion}}) {
    const auto found = token.find(member);
    if (found == token.end() || found->is_null()) continue;
    if (!found->is_string()) throw std::invalid_argument(std::string("\"") + member + "\" must be a text.");
    *field = found->get<std::string>();
  }
  const auto date = token.find("creationDate");
  // Unlike the texts, a missing date resets the field to tick 0, and a null one throws like any
  // other non-integer.
  if (date == token.end()) {
    creationDate = FromTicks(0);
  } else if (date->is_number_integer()) {
    creationDate = FromTicks(date->get<std::int64_t>());
  } else {
    throw std::invalid_argument("\"creationDate\" must be a whole number of ticks.");
  }
}

}  // namespace TambleEngine
