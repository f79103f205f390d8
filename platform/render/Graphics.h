// Immediate drawing into the active render target: clears, meshes drawn
// now, blits and pixel read-back.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/render/Matrix4x4.h"
#include "platform/render/Vector.h"

namespace Platform::Render {

class Material;
class MaterialPropertyBlock;
class Mesh;
class RenderTexture;
class Texture;

class Graphics {
public:
  static constexpr int kAllPasses = -1;
  static constexpr int kAllSubMeshes = -1;

  static void Clear(bool clearDepth, bool clearColor, Color color);

  // Draws at once with `matrix` as object-to-world and the current view-
  // projection (identity unless a camera is rendering or it was set, so a
  // mesh in -1..1 covers the target).
  static void DrawMeshNow(Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass = kAllPasses,
                          const MaterialPropertyBlock* block = nullptr, int subMesh = kAllSubMeshes);

  // Draws `source` (as "_MainTex"; none leaves the material's) over the
  // whole of `dest` (none: the screen) with the material's pass, or a plain
  // copy without a material. `dest` stays the active target afterwards. A
  // source that is the destination is refused (nothing drawn).
  static void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& dest);
  static void Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& dest,
                   const Material& material, int pass = kAllPasses);

  // A block of the active target, rows from the bottom; parts outside the
  // target read as transparent black.
  static std::vector<Color32> ReadPixels(RectInt rect);

  static void SetViewProjection(const Matrix4x4& matrix);
  static Matrix4x4 ViewProjection();
  // Drawing limited to a pixel rectangle of the target, or not.
  static void SetScissor(std::optional<RectInt> rect);
  static std::optional<RectInt> Scissor();
};

}  // namespace Platform::Render
