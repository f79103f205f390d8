/*
 * Connects a camera to a replaceable light-and-shadow pass. The renderer is shared by all light
 * cameras, while each camera component fills its own command buffer from it before rendering and
 * detaches that buffer on destruction.
 */
#include "engine_objects/ShadowMaker/LightCamera.h"

#include "platform/render/CameraComponent.h"
#include "platform/render/CommandBuffer.h"

namespace ShadowMaker {
namespace {

LightCamera::Renderer& TheRenderer() {
  static LightCamera::Renderer renderer;
  return renderer;
}

}  // namespace

void LightCamera::SetRenderer(Renderer renderer) { TheRenderer() = std::move(renderer); }

void LightCamera::Awake() {
  if (TheRenderer().prepare) TheRenderer().prepare();
  commandBuffer = std::make_shared<Platform::Render::CommandBuffer>();
  commandBuffer->name = "ShadowMaker";
  auto* camera = GetComponent<Platform::Render::CameraComponent>();
  if (!camera) return;
  Platform::Render::Camera& view = camera->View();
  view.AddCommandBuffer(commandBuffer);
  // The callback holds the buffer itself, not this component, and looks the renderer up at each
  // render, so a pass installed later still takes effect.
  view.SetPreRender([buffer = commandBuffer] {
    // Without clearing, commands would pile up from render to render.
    buffer->Clear();
    if (TheRenderer().record) TheRenderer().record(*buffer);
  });
}

void LightCamera::OnDestroy() {
  auto* camera = GetComponent<Platform::Render::CameraComponent>();
  if (!camera || !commandBuffer) return;
  Platform::Render::Camera& view = camera->View();
  view.RemoveCommandBuffer(commandBuffer);
  view.SetPreRender({});
}

}  // namespace ShadowMaker
