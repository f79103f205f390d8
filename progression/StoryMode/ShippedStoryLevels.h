// The story levels the game ships, as the embedded cloud publishes them:
// "story/levels.json" of the shipped assets names each level's storage
// key, name and shipped source level, which is packed here into the shared
// level file as a classic level (the lists show classic levels). A level
// whose source cannot be read is left out with an error.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace TambleEngine::Progression {

struct ShippedStoryLevel {
  std::string uuid;
  std::string name;
  std::string type;
  std::string file;
  // The source level's stored JSON, which its thumbnail is drawn from.
  std::string json;
};

struct ShippedStory {
  std::string creator;
  std::vector<ShippedStoryLevel> levels;
};

ShippedStory ShippedStoryLevels(const std::filesystem::path& assetsFolder);

}  // namespace TambleEngine::Progression
