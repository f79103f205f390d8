// Puts the two-dimensional lights and line rendering in place of the lower
// layers' stand-ins: the start-up's shadow set-up, the line objects of
// geometry layers with line rendering, the light cameras' pass and the
// player's shadow switch. The line-rendering setting is read from the
// settings key "LineRendererEnabled" (on unless stored off).
#pragma once

#include "engine_objects/Native/OutlineLayerData.h"
#include "platform/engine/SceneObject.h"

namespace ShadowMaker {

class ShadowRendering {
  static inline bool installed = false;

public:
  static constexpr const char* settingsKey = "LineRendererEnabled";
  static constexpr float lineWidth = 0.006f;
  static constexpr float lineDepth = -0.001f;

  static void Install();
  // Whether Install ran: the shadow maps are then set up at each scene start.
  static bool Installed() { return installed; }
  // Gives a geometry layer its "LineObject": a mesh renderer, mesh filter,
  // blocker and receiver showing the outlines.
  static Platform::Engine::SceneObject* CreateLineObject(
      Platform::Engine::SceneObject& layerObject,
      const TambleEngine::DataType::Native::OutlineLayerData::Outlines& outlines);
};

}  // namespace ShadowMaker
