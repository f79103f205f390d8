// The simple animation component: clips filed by name, one default clip,
// and playing that clip from its start. Time runs with the engine's frame
// time; a clip that does not loop stops once it has played through. Like
// the animator stand-in it animates no properties: what a clip does is up
// to whoever watches its state.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/AnimatorController.h"

namespace Platform::UI {

class Animation final : public Engine::Component {
public:
  enum class CullingType { AlwaysAnimate, BasedOnRenderers };

  // The default clip, played by Play(); none at first.
  const std::shared_ptr<const AnimationClip>& Clip() const { return clip_; }
  void SetClip(std::shared_ptr<const AnimationClip> clip) { clip_ = std::move(clip); }

  // Files the clip under the name, replacing one of that name.
  void AddClip(std::shared_ptr<const AnimationClip> clip, std::string name);
  // Drops the clip from the names it is filed under; playing it stops.
  void RemoveClip(const std::shared_ptr<const AnimationClip>& clip);
  std::shared_ptr<const AnimationClip> GetClip(std::string_view name) const;
  std::size_t ClipCount() const { return clips_.size(); }

  // Plays the default clip from its start; false without one.
  bool Play();
  void Stop();
  bool IsPlaying() const { return playing_ != nullptr; }
  float Time() const { return time_; }

  CullingType cullingType = CullingType::AlwaysAnimate;

protected:
  void Update() override;

private:
  std::shared_ptr<const AnimationClip> clip_;
  std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> clips_;
  std::shared_ptr<const AnimationClip> playing_;
  float time_ = 0;
};

}  // namespace Platform::UI
