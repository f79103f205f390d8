/*
 * Keeps a shared list of light emitters and turns each one's transform and falloff settings into
 * shader parameters. These go out in one of two ways: through a property block for a single
 * emitter, or into shared arrays where the caller picks the slot. Both read the transform at the
 * time of the call, so they must be run again after an emitter moves.
 */
#include "engine_objects/ShadowMaker/LightEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace ShadowMaker {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180;

}  // namespace

std::vector<LightEmitter*>& LightEmitter::emitterList() {
  static std::vector<LightEmitter*> list;
  return list;
}

LightEmitter::ParameterArrays& LightEmitter::Parameters() {
  static ParameterArrays arrays;
  return arrays;
}

const std::vector<LightEmitter*>& LightEmitter::GetActiveEmitterList() { return emitterList(); }

void LightEmitter::AddEmitter(LightEmitter* emitter) {
  auto& list = emitterList();
  // A duplicate is logged and refused, so one removal is enough to take an emitter out.
  if (std::find(list.begin(), list.end(), emitter) != list.end()) {
    TambleEngine::Debug::LogError(std::string(className) + ".AddEmitter: Already in list.");
    return;
  }
  list.push_back(emitter);
}

void LightEmitter::RemoveEmitter(LightEmitter* emitter) {
  auto& list = emitterList();
  const auto found = std::find(list.begin(), list.end(), emitter);
  if (found == list.end()) {
    TambleEngine::Debug::LogError(std::string(className) + ".RemoveEmitter: Not in list.");
    return;
  }
  // Erasing shifts later emitters down one place, so list positions are not lasting identifiers.
  list.erase(found);
}

float LightEmitter::Angle() const {
  const auto* transform = Platform::Engine::Transform::Of(GetSceneObject());
  if (!transform) return 0;
  // fmod keeps the sign, so negative angles get a full turn added: 400 becomes 40 and -30 becomes
  // 330. Without a transform the angle is 0.
  const float angle = std::fmod(transform->EulerAngles().z, 360.0f);
  return angle < 0 ? angle + 360 : angle;
}

Platform::Render::Vector2 LightEmitter::WorldPosition() const {
  const auto* transform = Platform::Engine::Transform::Of(GetSceneObject());
  if (!transform) return {};
  const auto position = transform->Position();
  return {position.x, position.y};
}

Platform::Render::MaterialPropertyBlock& LightEmitter::GetMaterialPropertyBlock() {
  const auto position = WorldPosition();
  propertyBlock.SetVector("_EmitterParams", {position.x, position.y, Angle() * kDegreesToRadians, radius});
  return propertyBlock;
}

void LightEmitter::UpdateMaterialPropertiesArray(int index) const {
  // An index outside the arrays is ignored, so emitters beyond EMITTERCOUNTMAX write nothing.
  if (index < 0 || index >= EMITTERCOUNTMAX) return;
  const auto position = WorldPosition();
  ParameterArrays& arrays = Parameters();
  arrays.emitterParams1Array[index] = {position.x, position.y, falloffExponent, angleFalloffExponent};
  // Angles go out in radians, the spread as its half on either side. The last two values describe
  // the falloff: with radius 10 and fullBrightRadius 0.2, full brightness reaches 2 units and the
  // remaining 8 give a factor of 0.125.
  arrays.emitterParams2Array[index] = {Angle() * kDegreesToRadians, spread * kDegreesToRadians * 0.5f,
                                       1 / (radius * (1 - fullBrightRadius)), radius * fullBrightRadius};
  arrays.emitterParams3Array[index] = {radius, 0, 0, 0};
}

}  // namespace ShadowMaker
