// Makes the media data types that level resources hold (textures, collision
// geometry, meshes, audio and animation clips, particle effects). Until the
// engine-backed classes register their makers here, each kind is a
// StoredDataType that carries its stored form through unchanged.
#pragma once

#include <functional>
#include <memory>

#include "engine_objects/SuperDataType.h"

namespace TambleEngine::Play {

class MediaFactory {
public:
  enum class Kind { Texture2D, Geometry, Mesh, AudioClip, AnimationClip, ParticleEffect };
  using Maker = std::function<std::unique_ptr<DataType::SuperDataType>()>;

  // An empty item of the kind: an empty texture, geometry or mesh, a clip or
  // effect without content.
  static std::unique_ptr<DataType::SuperDataType> Make(Kind kind);
  // Replaces the maker of one kind; an empty maker restores the stand-in.
  static void Register(Kind kind, Maker maker);
};

}  // namespace TambleEngine::Play
