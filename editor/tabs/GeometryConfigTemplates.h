// The draw tool's layout in the game's look, made in code: the photo in its
// framed input area, the brush ring and the paint dot that follow the
// finger, the undo and clear buttons over the photo's corners (where a
// press never draws), the paint and erase tools with their selection marks
// and hints, three brush sizes and the done button. The brush stamp is a
// soft round texture drawn here. The page gets a canvas page of its own
// name.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

class GeometryConfigTab;

class GeometryConfigTemplates {
public:
  static constexpr const char* pageName = "GeometryConfigTab";
  // Side of the brush stamp texture, in pixels.
  static constexpr int brushTextureSize = 64;
  // The brush sizes offered, as factors of the starting size.
  static constexpr float brushSizeMults[3] = {0.5f, 1.0f, 2.0f};

  // The page under pageParent and its canvas page under canvasParent.
  static GeometryConfigTab& Build(Platform::Engine::SceneObject& pageParent,
                                  Platform::Engine::SceneObject& canvasParent, const std::string& name = pageName);
  // The layout of a page already made (its canvas page takes the page's name).
  static void BuildLayout(GeometryConfigTab& page, Platform::Engine::SceneObject& canvasParent);
  // White, its alpha a disc with a soft rim; none without a graphics context.
  static std::shared_ptr<Platform::Render::Texture2D> BrushTexture();
};

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
