// The thumbnail of a published level, drawn in code from the level's
// stored JSON (the world does not draw a level's platforms yet): squared
// paper with each placed object's box, platforms in green, moving objects
// in red and scripted ones in gold, the whole level fitted into the
// picture. A player's publish and the shipped story levels use the same.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/render/Vector.h"

namespace TambleApp {

inline constexpr int levelThumbnailWidth = 512;
inline constexpr int levelThumbnailHeight = 256;

// Row-major pixels, rows from the bottom as the level's y runs.
std::vector<Platform::Render::Color32> DrawLevelThumbnail(const nlohmann::json& document);
// The same picture as the JPEG the cloud stores beside the level; empty when it cannot be encoded.
std::string LevelThumbnailJpeg(const std::string& levelJson);

}  // namespace TambleApp
