/*
 * Holds a shared, read-only engine clip and stores it in a level by name only. Registration enters
 * a name both in the asset catalogue and in a local map of clips; loading asks the catalogue
 * first, which checks and logs the name, and then takes the clip from the map. Both maps use the
 * same lower-case key.
 */
#include "engine_objects/Native/AnimationClip.h"

#include <map>

#include "engine_objects/Native/AssetCatalogue.h"
#include "engine_objects/Native/StoredMedia.h"
#include "foundation/Debug.h"

namespace TambleEngine::DataType::Native {
namespace {

using Clips = std::map<std::string, std::shared_ptr<const Platform::UI::AnimationClip>, std::less<>>;

Clips& BuiltInClips() {
  static Clips clips;
  return clips;
}

}  // namespace

AnimationClip::AnimationClip(std::shared_ptr<const EngineClip> clip) : animationClip(std::move(clip)) {}

AnimationClip::AnimationClip(const std::string& path) { LoadDefault(path); }

AnimationClip::~AnimationClip() {
  // Releasing the clip needs no help here; the message points to an owner that did not call
  // Destroy or Clear first.
  if (animationClip) Debug::Log(std::string(FullClassName()) + ".~Finalizer: Animation Clip was not destroyed.");
}

void AnimationClip::RegisterBuiltIn(const std::string& name, EngineClip clip) {
  // Comes first because it throws on a malformed name, which then never reaches the clip map.
  AssetCatalogue::Register(AssetCatalogue::Kind::AnimationClip, name);
  BuiltInClips()[AssetCatalogue::NameKey(name)] = std::make_shared<const EngineClip>(std::move(clip));
}

void AnimationClip::LoadDefault(const std::string& path) {
  Clear();
  const std::string operation = std::string(FullClassName()) + ".LoadDefault";
  if (AssetCatalogue::Contains(AssetCatalogue::Kind::AnimationClip, path, operation)) {
    if (auto it = BuiltInClips().find(AssetCatalogue::NameKey(path)); it != BuiltInClips().end()) {
      // Shares the registered clip, so registering the name again later does not change clips
      // already loaded.
      animationClip = it->second;
    }
  }
  if (!animationClip) {
    Debug::LogError(operation + ": Unable to find path (" + path + ").");
    return;
  }
  resourcePath = path;
}

Json AnimationClip::Serialize(BinaryCollection&) {
  // Clear keeps resourcePath, so whether a clip is held is passed along and decides if the path is
  // written.
  return StoredMedia::BuiltInToken(animationClip != nullptr, resourcePath);
}

void AnimationClip::Deserialize(const Json& token, BinaryCollection&) {
  if (const auto path = StoredMedia::BuiltInPath(token, resourcePath, FullClassName())) {
    LoadDefault(*path);
  } else {
    Clear();
  }
}

}  // namespace TambleEngine::DataType::Native
