#include "shell/pages/LevelMetaData.h"

#include <stdexcept>

namespace TambleEngine {

// The pictures of published levels are not fetched yet.
void LevelMetaData::FetchThumbnail(ThumbnailCallback callback, bool) {
  if (callback) callback(nullptr, false);
}

void LevelMetaData::FetchAvatarSprite(AvatarCallback callback) {
  if (callback) callback(nullptr, false);
}

BaseMetaData::Json LevelMetaData::Serialize() const {
  Json token = BaseMetaData::Serialize();
  token["md5"] = md5;
  token["appVersion"] = appVersion;
  token["creationDate"] = ToTicks(creationDate);
  return token;
}

void LevelMetaData::Deserialize(const Json& token) {
  BaseMetaData::Deserialize(token);
  for (auto [member, field] : {std::pair{"md5", &md5}, std::pair{"appVersion", &appVersion}}) {
    const auto found = token.find(member);
    if (found == token.end() || found->is_null()) continue;
    if (!found->is_string()) throw std::invalid_argument(std::string("\"") + member + "\" must be a text.");
    *field = found->get<std::string>();
  }
  const auto date = token.find("creationDate");
  if (date == token.end()) {
    creationDate = FromTicks(0);
  } else if (date->is_number_integer()) {
    creationDate = FromTicks(date->get<std::int64_t>());
  } else {
    throw std::invalid_argument("\"creationDate\" must be a whole number of ticks.");
  }
}

}  // namespace TambleEngine
