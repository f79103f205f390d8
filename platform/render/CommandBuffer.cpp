/*
 * Records commands as plain values and replays them later in the order they were added. The
 * recording methods make no GL calls; Execute turns each entry into a call on Graphics or
 * RenderTexture, then puts back the scissor, view-projection and target it found. It leaves the
 * list as it is, so the same recording can be played again until Clear empties it.
 */
#include "platform/render/CommandBuffer.h"

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"

namespace Platform::Render {

void CommandBuffer::SetRenderTarget(std::shared_ptr<RenderTexture> target) {
  Command command;
  command.kind = Kind::SetRenderTarget;
  command.target = std::move(target);
  commands_.push_back(std::move(command));
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color color) {
  Command command;
  command.kind = Kind::ClearRenderTarget;
  command.clearDepth = clearDepth;
  command.clearColor = clearColor;
  command.color = color;
  commands_.push_back(std::move(command));
}

void CommandBuffer::DrawMesh(std::shared_ptr<Mesh> mesh, const Matrix4x4& matrix, std::shared_ptr<Material> material,
                             int subMesh, int pass, const MaterialPropertyBlock* properties) {
  Command command;
  command.kind = Kind::DrawMesh;
  command.mesh = std::move(mesh);
  command.matrix = matrix;
  command.material = std::move(material);
  command.subMesh = subMesh;
  command.pass = pass;
  if (properties) command.properties = *properties;
  commands_.push_back(std::move(command));
}

void CommandBuffer::Execute() const {
  const auto previousTarget = RenderTexture::Active();
  const Matrix4x4 previousViewProjection = Graphics::ViewProjection();
  const auto previousScissor = Graphics::Scissor();
  // A scissor left on would also cut down glClear, so buffers play with none and the earlier one
  // returns at the end.
  Graphics::SetScissor(std::nullopt);
  for (const Command& command : commands_) {
    switch (command.kind) {
      case Kind::SetRenderTarget: RenderTexture::SetActive(command.target); break;
      case Kind::ClearRenderTarget: Graphics::Clear(command.clearDepth, command.clearColor, command.color); break;
      case Kind::DrawMesh:
        // A draw recorded without a mesh or material is skipped, since DrawMeshNow takes
        // references. The recorded submesh defaults to 0, where DrawMeshNow's own default is every
        // submesh.
        if (command.mesh && command.material) {
          Graphics::DrawMeshNow(*command.mesh, command.matrix, *command.material, command.pass,
                                command.properties ? &*command.properties : nullptr, command.subMesh);
        }
        break;
    }
  }
  Graphics::SetScissor(previousScissor);
  Graphics::SetViewProjection(previousViewProjection);
  RenderTexture::SetActive(previousTarget);
}

}  // namespace Platform::Render
