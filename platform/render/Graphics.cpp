/*
 * Draws into the active render target, using the view-projection, scissor, and blit quad and
 * material held in the current ContextState. Mesh draws and blits both end in DrawPass, which
 * applies one material pass and then draws. They differ in that DrawMeshNow uses the stored
 * view-projection, while Blit uses identity matrices and switches the target itself. The state
 * comes from CurrentState, so a graphics context must be live first.
 */
#include "platform/render/Graphics.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/internal/ContextState.h"
#include "platform/render/internal/ShaderProgram.h"

namespace Platform::Render {
namespace {

Mesh& BlitQuad(ContextState& state) {
  // Built on first use and kept in the context state for later blits. The corners span -1..1, the
  // whole width and height of clip space under identity matrices.
  if (!state.blitQuad) {
    state.blitQuad = std::make_shared<Mesh>();
    state.blitQuad->SetName("BlitQuad");
    state.blitQuad->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    state.blitQuad->SetUVs(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    state.blitQuad->SetTriangles({0, 1, 2, 2, 3, 0});
    state.blitQuad->UploadMeshData(true);
  }
  return *state.blitQuad;
}

const Material* CopyMaterial(ContextState& state) {
  if (!state.blitMaterial) state.blitMaterial = std::make_shared<Material>(Shader::Find("Hidden/Blit"));
  return state.blitMaterial.get();
}

void DrawPass(Mesh& mesh, const Matrix4x4& matrix, const Matrix4x4& viewProjection, const Material& material,
              int pass, const MaterialPropertyBlock* block, int subMesh) {
  // The pass is set first because glUniform writes to the program in use. No program means nothing
  // is drawn.
  const ShaderProgram* program = material.SetPass(pass, block);
  if (!program) return;
  if (program->objectToWorld >= 0) glUniformMatrix4fv(program->objectToWorld, 1, GL_FALSE, matrix.Data());
  if (program->matrixVP >= 0) glUniformMatrix4fv(program->matrixVP, 1, GL_FALSE, viewProjection.Data());
  if (subMesh == Graphics::kAllSubMeshes) {
    for (int i = 0; i < mesh.SubMeshCount(); ++i) mesh.DrawSubMesh(i);
  } else {
    mesh.DrawSubMesh(subMesh);
  }
}

}  // namespace

void Graphics::Clear(bool clearDepth, bool clearColor, Color color) {
  GLbitfield mask = 0;
  if (clearColor) {
    glClearColor(color.r, color.g, color.b, color.a);
    mask |= GL_COLOR_BUFFER_BIT;
  }
  if (clearDepth) {
    // glClear obeys the depth write mask, so a pass that turned depth writes off would otherwise
    // leave the old depth in place.
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    mask |= GL_DEPTH_BUFFER_BIT;
  }
  if (!mask) return;
  glClear(mask);
  NoteTargetChanged(CurrentState());
}

void Graphics::DrawMeshNow(Mesh& mesh, const Matrix4x4& matrix, const Material& material, int pass,
                           const MaterialPropertyBlock* block, int subMesh) {
  const Matrix4x4 viewProjection = CurrentState().viewProjection;
  if (pass == kAllPasses) {
    for (int i = 0; i < material.PassCount(); ++i) DrawPass(mesh, matrix, viewProjection, material, i, block, subMesh);
  } else {
    DrawPass(mesh, matrix, viewProjection, material, pass, block, subMesh);
  }
}

void Graphics::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& dest) {
  const Material* copy = CopyMaterial(CurrentState());
  Blit(source, dest, *copy, 0);
}

void Graphics::Blit(const std::shared_ptr<Texture>& source, const std::shared_ptr<RenderTexture>& dest,
                    const Material& material, int pass) {
  ContextState& state = CurrentState();
  // Sampling a texture while drawing into it is undefined in GL. The check comes before SetActive,
  // so a refused blit leaves the active target alone.
  if (source && dest && source.get() == static_cast<const Texture*>(dest.get())) return;
  RenderTexture::SetActive(dest);
  MaterialPropertyBlock block;
  if (source) block.SetTexture("_MainTex", source);
  const Matrix4x4 identity = Matrix4x4::Identity();
  Mesh& quad = BlitQuad(state);
  if (pass == kAllPasses) {
    for (int i = 0; i < material.PassCount(); ++i) DrawPass(quad, identity, identity, material, i, &block, 0);
  } else {
    DrawPass(quad, identity, identity, material, pass, &block, 0);
  }
}

std::vector<Color32> Graphics::ReadPixels(RectInt rect) {
  // Starts as transparent black, so pixels outside the target need no further work; a negative
  // width or height gives an empty result.
  std::vector<Color32> result(static_cast<std::size_t>(std::max(rect.width, 0)) * std::max(rect.height, 0),
                              Color32{0, 0, 0, 0});
  const RectInt target = ActiveTargetRect();
  const int x0 = std::max(rect.x, 0);
  const int y0 = std::max(rect.y, 0);
  const int x1 = std::min(rect.x + rect.width, target.width);
  const int y1 = std::min(rect.y + rect.height, target.height);
  if (x1 <= x0 || y1 <= y0) return result;
  std::vector<Color32> block(static_cast<std::size_t>(x1 - x0) * (y1 - y0));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
  for (int y = y0; y < y1; ++y) {
    // Each clipped row goes to its place in the full rectangle. With rect {-2, 0, 4, 2} on a 10x10
    // target, x0 is 0 and x1 is 2, so row y is copied to index y * 4 + 2 and the first two columns
    // stay blank.
    std::copy_n(&block[static_cast<std::size_t>(y - y0) * (x1 - x0)], x1 - x0,
                &result[static_cast<std::size_t>(y - rect.y) * rect.width + (x0 - rect.x)]);
  }
  return result;
}

void Graphics::SetViewProjection(const Matrix4x4& matrix) { CurrentState().viewProjection = matrix; }

Matrix4x4 Graphics::ViewProjection() { return CurrentState().viewProjection; }

std::optional<RectInt> Graphics::Scissor() { return CurrentState().scissor; }

void Graphics::SetScissor(std::optional<RectInt> rect) {
  CurrentState().scissor = rect;
  if (rect) {
    glEnable(GL_SCISSOR_TEST);
    // GL rejects a negative scissor size with an error, so it becomes 0, which lets nothing
    // through.
    glScissor(rect->x, rect->y, std::max(rect->width, 0), std::max(rect->height, 0));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

}  // namespace Platform::Render
