// A recorded list of drawing commands that a camera plays before it draws
// its objects: render target changes, clears and mesh draws. The commands
// stay readable, so what a pass records can be checked without a GPU.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Matrix4x4.h"
#include "platform/render/Vector.h"

namespace Platform::Render {

class Material;
class Mesh;
class RenderTexture;

class CommandBuffer {
public:
  enum class Kind { SetRenderTarget, ClearRenderTarget, DrawMesh };

  struct Command {
    Kind kind = Kind::DrawMesh;
    std::shared_ptr<RenderTexture> target;  // SetRenderTarget
    bool clearDepth = false, clearColor = false;
    Color color;  // ClearRenderTarget
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 matrix;
    std::shared_ptr<Material> material;
    int subMesh = 0;
    int pass = -1;                                    // all passes
    std::optional<MaterialPropertyBlock> properties;  // a copy as it was when recorded
  };

  std::string name;

  void Clear() { commands_.clear(); }
  void SetRenderTarget(std::shared_ptr<RenderTexture> target);
  void ClearRenderTarget(bool clearDepth, bool clearColor, Color color);
  void DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                int subMesh = 0, int pass = -1, const MaterialPropertyBlock* properties = nullptr);

  const std::vector<Command>& Commands() const { return commands_; }
  // Plays the commands; the active render target and view-projection are
  // restored afterwards.
  void Execute() const;

private:
  std::vector<Command> commands_;
};

}  // namespace Platform::Render
