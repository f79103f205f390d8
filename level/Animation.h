// An animation clip: a blueprint's idle animation, played by its objects. Stored as "animationClip" after
// the resource keys.
#pragma once

#include "engine_objects/GameObjectResources.h"
#include "level/MediaResource.h"

namespace TambleEngine::Play {

class Animation : public MediaResource, public DataType::IAnimationResource {
public:
  explicit Animation(Project& initialProject)
      : MediaResource(initialProject, MediaFactory::Kind::AnimationClip, "animationClip", "Animation Clip") {}

  static std::string GetID() { return "Animation"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.Animation"; }
  // The item itself (none after Clear).
  DataType::SuperDataType* GetAnimationClip() const override { return Item(); }
};

}  // namespace TambleEngine::Play
