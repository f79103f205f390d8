// A light source of the two-dimensional light-and-shadow renderer of the
// play screen: full brightness within fullBrightRadius (a fraction of the
// radius), fading out to radius, over an ambient share of light
// everywhere. Enabled emitters join the emitter list in the order they are
// enabled; the emitter at position r of the list owns row r of the shadow
// maps and entry r of the parameter arrays.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Vector.h"

namespace ShadowMaker {

class LightEmitter final : public Platform::Engine::Component {
public:
  static constexpr const char* className = "ShadowMaker.LightEmitter";
  // The rows of the shadow maps and the entries of the parameter arrays.
  static constexpr int EMITTERCOUNTMAX = 8;

  using ParameterArray = std::array<Platform::Render::Vector4, EMITTERCOUNTMAX>;
  struct ParameterArrays {
    ParameterArray emitterParams1Array{};
    ParameterArray emitterParams2Array{};
    ParameterArray emitterParams3Array{};
  };

  float spread = 360;
  float radius = 10;
  float falloffExponent = 1;
  float angleFalloffExponent = 0.0001f;
  float fullBrightRadius = 0;
  float ambient = 0;

  float Spread() const { return spread; }
  void SetSpread(float value) { spread = value; }
  float Radius() const { return radius; }
  void SetRadius(float value) { radius = value; }
  float FullBrightRadius() const { return fullBrightRadius; }
  void SetFullBrightRadius(float value) { fullBrightRadius = value; }
  float Ambient() const { return ambient; }
  void SetAmbient(float value) { ambient = value; }
  // The z angle of the object's world rotation, 0 to 360 degrees.
  float Angle() const;
  Platform::Render::Vector2 WorldPosition() const;

  static const std::vector<LightEmitter*>& GetActiveEmitterList();
  static void AddEmitter(LightEmitter* emitter);
  static void RemoveEmitter(LightEmitter* emitter);

  // The emitter's own block with "_EmitterParams" brought up to date.
  Platform::Render::MaterialPropertyBlock& GetMaterialPropertyBlock();
  // Writes this emitter's entries of the three arrays; an index outside
  // them writes nothing.
  void UpdateMaterialPropertiesArray(int index) const;
  static ParameterArrays& Parameters();

protected:
  void OnEnable() override { AddEmitter(this); }
  void OnDisable() override { RemoveEmitter(this); }

private:
  static std::vector<LightEmitter*>& emitterList();

  Platform::Render::MaterialPropertyBlock propertyBlock;
};

}  // namespace ShadowMaker
