// The presentation scene of a shipped story level, as story/presentation.json
// authors it by level uuid: speakers (a trigger area with its client and a
// speech-bubble client saying authored lines when the player comes near)
// and movers (objects with a transform sequence, played when the player
// enters a named speaker's area). The scene gets a speech-bubble manager when
// it has none, so the lines show. A level the file does not name has no
// presentation; a file that cannot be read or holds a wrong entry is
// reported and nothing of that level is built. Main thread only.
#pragma once

#include <filesystem>
#include <string>

namespace Platform::Engine {
class SceneObject;
}

namespace TambleEngine::GraphicalInterface::OfficialLevels {

class StoryPresentation {
public:
  static constexpr const char* className = "StoryPresentation";
  static constexpr const char* rootName = "StoryPresentation";

  // The root object of the level's presentation, made at the scene's top;
  // none when the level has none or its entry is wrong. Destroying the root
  // takes the whole presentation away.
  static Platform::Engine::SceneObject* Build(const std::filesystem::path& file, const std::string& levelUuid);
  // The shipped file: story/presentation.json of the shipped assets.
  static std::filesystem::path ShippedFile();
};

}  // namespace TambleEngine::GraphicalInterface::OfficialLevels
