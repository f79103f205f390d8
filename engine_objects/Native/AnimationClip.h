// The engine-backed animation clip: one of the built-in clips, stored as its
// name. Built-in clips are made by code and registered by name at start-up.
#pragma once

#include <memory>
#include <string>

#include "engine_objects/AnimationClip.h"
#include "platform/ui/AnimatorController.h"

namespace TambleEngine::DataType::Native {

class AnimationClip : public DataType::AnimationClip {
public:
  using DataType::EngineMedia::Deserialize;
  using DataType::EngineMedia::Serialize;
  using EngineClip = Platform::UI::AnimationClip;

  // A clip that is not a built-in one (no path).
  explicit AnimationClip(std::shared_ptr<const EngineClip> animationClip);
  explicit AnimationClip(const std::string& path);
  ~AnimationClip() override;
  AnimationClip(const AnimationClip&) = delete;
  AnimationClip& operator=(const AnimationClip&) = delete;

  // Files the clip under the name in the built-in clips and the asset
  // catalogue; a malformed name throws std::invalid_argument.
  static void RegisterBuiltIn(const std::string& name, EngineClip clip);

  const std::shared_ptr<const EngineClip>& GetAnimationClip() const { return animationClip; }
  const std::string& ResourcePath() const { return resourcePath; }

  // A name the catalogue does not hold is logged and leaves no clip.
  void LoadDefault(const std::string& path) override;

  // {"path": name} while a clip is held, else {"none": ""}.
  Json Serialize(BinaryCollection& collection) override;
  void Deserialize(const Json& token, BinaryCollection& collection) override;
  // Built-in clips stay with the engine.
  void Destroy() override { Clear(); }
  void Clear() override { animationClip.reset(); }

  std::string_view FullClassName() const override { return "TambleEngine.DataType.Native.AnimationClip"; }

private:
  std::shared_ptr<const EngineClip> animationClip;
  std::string resourcePath;
};

}  // namespace TambleEngine::DataType::Native
