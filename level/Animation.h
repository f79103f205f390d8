// An animation clip: a blueprint's idle animation, played by its objects. Stored as "animationClip" after
// the resource keys.
#pragma once

#include "level/MediaResource.h"

namespace TambleEngine::Play {

class Animation : public MediaResource {
public:
  explicit Animation(Project& project) : MediaResource(project, MediaFactory::Kind::AnimationClip, "animationClip", "Animation Clip") {}

  static std::string GetID() { return "Animation"; }
  std::string_view FullClassName() const override { return "TambleEngine.Play.Animation"; }
  // The item itself (none after Clear).
  DataType::SuperDataType* GetAnimationClip() const { return Item(); }
};

}  // namespace TambleEngine::Play
