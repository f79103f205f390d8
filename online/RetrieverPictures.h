// The pictures of published levels as the level records fetch them: the
// thumbnail and avatar retrievers.
#pragma once

#include "shell/pages/LevelMetaData.h"

namespace TambleEngine::Network {

class RetrieverPictures final : public LevelMetaData::PictureSource {
public:
  void GetThumbnail(const LevelMetaData& level, TextureCallback success, std::function<void()> failure,
                    bool first) override;
  void FetchAvatar(const LevelMetaData& level, LevelMetaData::AvatarCallback callback) override;
};

}  // namespace TambleEngine::Network
