/*
 * Forwards the level records' picture requests to the static thumbnail and avatar retrievers,
 * passing the level by address and moving the callbacks on; it keeps no state of its own.
 */
#include "online/RetrieverPictures.h"

#include "online/AvatarRetriever.h"
#include "online/ThumbnailRetriever.h"

namespace TambleEngine::Network {

void RetrieverPictures::GetThumbnail(const LevelMetaData& level, TextureCallback success, std::function<void()> failure,
                                     bool first) {
  ThumbnailRetriever::GetThumbnail(&level, std::move(success), std::move(failure), first);
}

void RetrieverPictures::FetchAvatar(const LevelMetaData& level, LevelMetaData::AvatarCallback callback) {
  AvatarRetriever::FetchAvatar(&level, std::move(callback));
}

}  // namespace TambleEngine::Network
