// State one graphics context keeps for the renderer's own use: the shader
// cache, the active render target, the view-projection of immediate draws
// and the shared helper objects. Holds no GL headers.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/render/Matrix4x4.h"
#include "platform/render/Vector.h"

namespace Platform::Render {

class Shader;
class RenderTexture;
class Texture2D;
class Mesh;
class Material;

struct ContextState {
  unsigned screenFramebuffer = 0;
  std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders;
  std::shared_ptr<RenderTexture> activeTarget;
  Matrix4x4 viewProjection = Matrix4x4::Identity();
  std::optional<RectInt> scissor;
  std::shared_ptr<Texture2D> whiteTexture;
  std::shared_ptr<Texture2D> blackTexture;
  std::shared_ptr<Mesh> blitQuad;
  std::shared_ptr<Material> blitMaterial;
  // Counts the draws and clears that reached the screen.
  std::uint64_t screenRevision = 0;
};

// Notes a draw or clear on the active target: the screen's revision or the
// render texture's.
void NoteTargetChanged(ContextState& state);

// The state of the live context; throws std::logic_error when there is none.
ContextState& CurrentState();

// (0, 0, width, height) of the active render target, or of the screen.
RectInt ActiveTargetRect();

}  // namespace Platform::Render
