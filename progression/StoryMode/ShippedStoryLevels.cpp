/*
 * Reads the story levels delivered in the assets folder and packs each into the compressed form of
 * a shared level file. A manifest names the creator and the levels; for each entry the JSON text
 * and the unzipped binary are joined, compressed again and stored with the plain JSON beside them.
 * An unusable manifest gives an empty story, an unusable entry costs only that level.
 */
#include "progression/StoryMode/ShippedStoryLevels.h"

#include <nlohmann/json.hpp>

#include "foundation/Debug.h"
#include "foundation/IOCompression.h"
#include "foundation/MemoryStream.h"
#include "online/SharedLevelFile.h"
#include "platform/engine/AtomicFile.h"

namespace TambleEngine::Progression {

// The levels keep the manifest's order, without those that failed.
ShippedStory ShippedStoryLevels(const std::filesystem::path& assetsFolder) {
  ShippedStory story;
  const auto text = Platform::Engine::AtomicFile::Read(assetsFolder / "story" / "levels.json");
  // Parsing is told not to throw: broken text gives a discarded value, which is no object and
  // fails the next check just as a missing file does.
  const auto manifest = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!manifest.is_object() || !manifest.contains("levels") || !manifest["levels"].is_array()) {
    Debug::LogError("StoryModeManager: The shipped story levels are not listed; none are published.");
    return story;
  }
  story.creator = manifest.value("creator", "");
  for (const auto& entry : manifest["levels"]) {
    // The try sits inside the loop so that a missing field, an unreadable file or a failed
    // unpacking is logged and the next entry still gets its turn.
    try {
      // The stored pair as the level files ship: the JSON text and the gzipped byte collection.
      const auto source = assetsFolder / entry.at("source").get<std::string>();
      // The manifest gives a path without ending: "a/b" stands for a/b_json.txt and
      // a/b_binary.txt, and both must be readable.
      const auto json = Platform::Engine::AtomicFile::Read(source.string() + "_json.txt");
      const auto gzipped = Platform::Engine::AtomicFile::Read(source.string() + "_binary.txt");
      if (!json || !gzipped) throw std::runtime_error("the level " + source.string() + " cannot be read");
      Utility::MemoryStream compressed(std::vector<std::uint8_t>(gzipped->begin(), gzipped->end()));
      Utility::MemoryStream binary;
      Utility::IOCompression::Decompress(compressed, binary, Utility::IOCompression::defaultInflateLimit);
      // Only the packed copy takes the AsciiJson form; the entry's last field keeps the text as
      // read.
      const auto packed = Network::SharedLevelFile::Pack(Network::SharedLevelFile::AsciiJson(*json), binary.Bytes());
      const auto file = Network::SharedLevelFile::Compress(packed);
      story.levels.push_back({entry.at("uuid").get<std::string>(), entry.at("name").get<std::string>(),
                              Network::SharedLevelFile::TypeName(Play::ProjectType::CLASSIC),
                              std::string(file.begin(), file.end()), *json});
    } catch (const std::exception& failure) {
      Debug::LogError(std::string("StoryModeManager: A shipped story level cannot be packed: ") + failure.what());
    }
  }
  return story;
}

}  // namespace TambleEngine::Progression
