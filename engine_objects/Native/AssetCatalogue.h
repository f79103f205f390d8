// The catalogue of the assets shipped with the app. Levels come from other
// players, so an asset path read from a level document ("path",
// "resourcePath", "prefabPath") is only ever a name looked up here: the
// file or engine object behind a name comes from the catalogue, never from
// the document's text.
//
// Pictures (.png, .jpg) and sounds (.wav) are the files found below the
// streaming-assets folder, named by their path relative to it without the
// extension ("textures/background" for textures/background.png). Shipped
// files are named in lower case and names match without regard to case.
// Engine templates (particle effects, animation clips, character graphics)
// are made by code and registered by name by the layer that makes them.
// Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace TambleEngine::DataType::Native {

class AssetCatalogue {
public:
  enum class Kind { Texture = 0, AudioClip = 1, AnimationClip = 2, ParticleEffect = 3, Prefab = 4 };

  // A relative name of '/'-separated segments, each a plain file name: not
  // empty, not absolute, no backslash, drive colon or control character,
  // no "." or ".." segment, at most 256 characters.
  static bool IsWellFormed(std::string_view name);
  // The form names are compared in (lower case).
  static std::string NameKey(std::string_view name);

  // The shipped file of the name, or none. A malformed or unknown name is
  // refused and logged as "<caller>: Refused asset path (<name>): <why>.".
  static std::optional<std::filesystem::path> FindFile(Kind kind, std::string_view name, std::string_view caller);
  // Whether the name is catalogued, with the same refusals and logging.
  static bool Contains(Kind kind, std::string_view name, std::string_view caller);

  // Adds a name made by code (an engine template), or a file of the app;
  // a malformed name throws std::invalid_argument.
  static void Register(Kind kind, std::string_view name, std::filesystem::path file = {});
  static void Unregister(Kind kind, std::string_view name);
  // Forgets the files found so far; they are looked up again on next use
  // (the streaming-assets folder changed).
  static void Rescan();
};

}  // namespace TambleEngine::DataType::Native
