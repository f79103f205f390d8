/*
 * Turns an animator state's name and the time spent in it into positions and scales for the
 * character's parts. Set has to run while the parts stand at rest, because it records where the
 * feet and hands are. Each LateUpdate then reads the animator and hands over to Pose, which writes
 * fresh values from that record, so nothing adds up from frame to frame. A part whose handle no
 * longer resolves is skipped.
 */
#include "play_screen/Character/CharacterRigPose.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Transform.h"
#include "platform/ui/Animator.h"
#include "shell/effects/UIAnimator.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::Transform;
using Platform::Engine::Vec3;

constexpr float tau = 2 * std::numbers::pi_v<float>;

Vec3 Offset(Vec3 at, float dx, float dy) { return {at.x + dx, at.y + dy, at.z}; }

void Place(const CharacterRigPose::TransformHandle& part, Vec3 position) {
  if (Transform* transform = part.Get()) transform->SetLocalPosition(position);
}

void Scale(const CharacterRigPose::TransformHandle& part, float x, float y) {
  if (Transform* transform = part.Get()) transform->SetLocalScale({x, y, 1});
}

Vec3 Rested(const CharacterRigPose::TransformHandle& part) {
  const Transform* transform = part.Get();
  return transform != nullptr ? transform->LocalPosition() : Vec3{};
}

}  // namespace

void CharacterRigPose::Set(UIAnimator& initialAnimator, Parts initialParts) {
  animator = Platform::Engine::Handle<UIAnimator>(&initialAnimator);
  parts = initialParts;
  rest = {Rested(parts.frontFoot), Rested(parts.backFoot), Rested(parts.frontHand), Rested(parts.backHand)};
}

void CharacterRigPose::LateUpdate() {
  const UIAnimator* found = animator.Get();
  if (found == nullptr) return;
  Pose(found->Get().CurrentState(), found->Get().StateTime());
}

void CharacterRigPose::Pose(std::string_view state, float time) {
  // Body height over its rest place, body stretch, eye openness, and the
  // feet's and hands' offsets (front, back).
  float lift = 0, stretch = 1, eyesOpen = 1;
  float frontFootX = 0, frontFootY = 0, backFootX = 0, backFootY = 0;
  float handsY = 0, handsX = 0;
  if (state == "Walk") {
    // One stride takes 0.5 s. At 0.125 s the phase is 1: the front foot is 0.08 ahead and 0.05 up,
    // the back foot 0.08 behind and kept on the ground by the max.
    const float phase = std::sin(time / 0.5f * tau);
    frontFootX = 0.08f * phase;
    backFootX = -0.08f * phase;
    frontFootY = std::max(0.0f, 0.05f * phase);
    backFootY = std::max(0.0f, -0.05f * phase);
    lift = 0.025f * std::abs(phase);
    handsX = -0.04f * phase;
  } else if (state == "Jump") {
    stretch = 1.12f;
    lift = 0.06f;
    frontFootY = backFootY = 0.05f;
    frontFootX = 0.04f;
    backFootX = -0.06f;
    handsY = 0.08f;
  } else if (state == "Fall") {
    const float flap = std::sin(time / 0.3f * tau);
    stretch = 1.05f;
    frontFootY = backFootY = -0.03f;
    handsY = 0.14f + 0.03f * flap;
  } else if (state == "Land" || state == "TakeDamage") {
    // The half sine leaves and returns to full height, lowest at 0.8 halfway; the clamp holds full
    // height if the state lasts longer.
    const float t = std::clamp(time / (state == "Land" ? 0.25f : 0.4f), 0.0f, 1.0f);
    stretch = 1 - 0.2f * std::sin(t * std::numbers::pi_v<float>);
    if (state == "TakeDamage") eyesOpen = 0.15f;
  } else if (state == "Death") {
    stretch = 1 - 0.45f * std::clamp(time / 0.3f, 0.0f, 1.0f);
    eyesOpen = 0.1f;
    frontFootX = 0.1f;
    backFootX = -0.1f;
  } else if (state == "Cheer" || state == "Victory") {
    const float hop = std::abs(std::sin(time / 0.8f * tau));
    lift = 0.12f * hop;
    frontFootY = backFootY = 0.12f * hop;
    handsY = 0.3f;
    handsX = 0.04f;
    stretch = 1 + 0.05f * hop;
  } else {
    // Any state name not listed above, an empty one included, breathes.
    stretch = 1 + 0.025f * std::sin(time / 1.6f * tau);
  }
  // The body's rest place is its parent's origin, so unlike the feet and hands it needs no
  // recorded position.
  Place(parts.body, {0, lift, 0});
  // Width moves against height: a stretch of 1.12 narrows the body to about 0.94. The branches
  // keep stretch at 0.55 or more, so the root and the division stay valid.
  Scale(parts.body, 1 / std::sqrt(stretch), stretch);
  Scale(parts.eyes, 1, eyesOpen);
  Place(parts.frontFoot, Offset(rest.frontFoot, frontFootX, frontFootY));
  Place(parts.backFoot, Offset(rest.backFoot, backFootX, backFootY));
  Place(parts.frontHand, Offset(rest.frontHand, handsX, handsY));
  Place(parts.backHand, Offset(rest.backHand, -handsX, handsY));
}

}  // namespace TambleEngine::GraphicalInterface
