/*
 * Implements an orthographic camera: it converts points between world, viewport (0 to 1) and
 * target pixels, and draws a list of renderers into its part of the target. The conversions and
 * matrices are worked out on each call from position, rotation, size and viewport, so nothing
 * needs refreshing after a change. Render runs the callback and command buffers first, then
 * switches target and view-projection, clears, filters, sorts and draws, and finally puts the
 * previous target and view-projection back.
 */
#include "platform/render/Camera.h"

#include <GLES3/gl3.h>

#include <algorithm>

#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace Platform::Render {
namespace {

// Without a render texture the camera uses the current context's screen. With no context either
// the size is 0 by 0, and Aspect then falls back to 1 unless it was set explicitly.
Vector2 TargetSize(const std::shared_ptr<RenderTexture>& target) {
  if (target) return {static_cast<float>(target->Width()), static_cast<float>(target->Height())};
  if (const GraphicsContext* context = GraphicsContext::Current()) {
    return {static_cast<float>(context->ScreenWidth()), static_cast<float>(context->ScreenHeight())};
  }
  return {0, 0};
}

}  // namespace

Rect Camera::PixelRect() const {
  const Vector2 size = TargetSize(target_);
  return {viewport_.x * size.x, viewport_.y * size.y, viewport_.width * size.x, viewport_.height * size.y};
}

// Adding 0.5 before the cast rounds to the nearest pixel: 320.6 becomes 321, where plain
// truncation would give 320.
int Camera::PixelWidth() const { return static_cast<int>(PixelRect().width + 0.5f); }
int Camera::PixelHeight() const { return static_cast<int>(PixelRect().height + 0.5f); }

float Camera::Aspect() const {
  if (aspect_) return *aspect_;
  const Rect rect = PixelRect();
  return rect.height > 0 ? rect.width / rect.height : 1.0f;
}

Matrix4x4 Camera::CameraToWorldMatrix() const { return Matrix4x4::TRS(position_, rotation_, {1, 1, 1}); }

Matrix4x4 Camera::WorldToCameraMatrix() const {
  // The camera looks along its local +z, while OpenGL view space looks along -z. The flip is
  // applied after the inverse, so a point 5 ahead ends up at z = -5.
  return Matrix4x4::Scale({1, 1, -1}) * CameraToWorldMatrix().Inverse();
}

Matrix4x4 Camera::ProjectionMatrix() const {
  const float halfHeight = orthographicSize_;
  const float halfWidth = orthographicSize_ * Aspect();
  return Matrix4x4::Ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, near_, far_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  // This uses the plain inverse without the z flip, so the returned z is the distance ahead of the
  // camera, positive in front.
  const Vector3 local = CameraToWorldMatrix().Inverse().MultiplyPoint(world);
  const float halfHeight = orthographicSize_;
  const float halfWidth = orthographicSize_ * Aspect();
  // With size 5 and aspect 2 the half width is 10, so a local x of 5 gives (0.5 + 1) * 0.5 = 0.75.
  // A zero extent maps to the middle instead of dividing by zero.
  const float u = halfWidth != 0 ? (local.x / halfWidth + 1) * 0.5f : 0.5f;
  const float v = halfHeight != 0 ? (local.y / halfHeight + 1) * 0.5f : 0.5f;
  return {u, v, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  const float halfHeight = orthographicSize_;
  const float halfWidth = orthographicSize_ * Aspect();
  // Undoes WorldToViewportPoint: 0.75 with a half width of 10 gives (1.5 - 1) * 10 = 5. The z must
  // be a distance ahead of the camera.
  const Vector3 local{(viewport.x * 2 - 1) * halfWidth, (viewport.y * 2 - 1) * halfHeight, viewport.z};
  return CameraToWorldMatrix().MultiplyPoint(local);
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
  const Rect rect = PixelRect();
  return {rect.x + viewport.x * rect.width, rect.y + viewport.y * rect.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
  const Rect rect = PixelRect();
  // An empty pixel rectangle gives 0 rather than a division by zero.
  return {rect.width != 0 ? (screen.x - rect.x) / rect.width : 0,
          rect.height != 0 ? (screen.y - rect.y) / rect.height : 0, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

void Camera::AddCommandBuffer(std::shared_ptr<CommandBuffer> buffer) {
  // Null buffers are dropped here because Render calls Execute without a check. A buffer added
  // twice runs twice, and RemoveCommandBuffer takes out both entries.
  if (buffer) commandBuffers_.push_back(std::move(buffer));
}

void Camera::RemoveCommandBuffer(const std::shared_ptr<CommandBuffer>& buffer) { std::erase(commandBuffers_, buffer); }

void Camera::Render(std::span<Renderer* const> renderers) const {
  if (preRender_) preRender_();
  for (const auto& buffer : commandBuffers_) buffer->Execute();
  // Saved after the callback and the buffers have run, so what is restored at the end is the state
  // they left.
  const auto previousTarget = RenderTexture::Active();
  const Matrix4x4 previousViewProjection = Graphics::ViewProjection();
  RenderTexture::SetActive(target_);

  const Rect rect = PixelRect();
  const RectInt pixels{static_cast<int>(rect.x + 0.5f), static_cast<int>(rect.y + 0.5f), PixelWidth(), PixelHeight()};
  glViewport(pixels.x, pixels.y, pixels.width, pixels.height);
  if (clearFlags_ != CameraClearFlags::Nothing) {
    // Clear only this camera's part of the target.
    const auto previousScissor = Graphics::Scissor();
    // OpenGL clears ignore the viewport but obey the scissor box, so the scissor is what confines
    // the clear to this camera's pixels.
    Graphics::SetScissor(pixels);
    Graphics::Clear(true, clearFlags_ == CameraClearFlags::SolidColor, background_);
    Graphics::SetScissor(previousScissor);
  }

  sorted_.clear();
  for (Renderer* renderer : renderers) {
    // Checking mesh and material here lets the draw loop dereference both. The mask holds one bit
    // per layer: layer 3 needs the value 8 set.
    if (renderer && renderer->IsEnabled() && renderer->GetMesh() && renderer->SharedMaterial() &&
        (cullingMask_ & (1u << renderer->Layer()))) {
      sorted_.push_back(renderer);
    }
  }
  // There is no depth buffer in play: within one place in the order the
  // farther renderer draws first, so what stands at the far plane (the
  // level's background) never covers the level.
  const Matrix4x4 worldToView = CameraToWorldMatrix().Inverse();
  // Depth is taken at the renderer's origin, the translation column of its matrix, not at its
  // nearest or farthest vertex.
  const auto depth = [&worldToView](const Renderer* renderer) {
    const Matrix4x4& m = renderer->LocalToWorld();
    return worldToView.MultiplyPoint({m(0, 3), m(1, 3), m(2, 3)}).z;
  };
  // Layer decides first, then order, then depth from far to near: at equal layer and order, depth
  // 10 draws before depth 2. The sort is stable, so full ties keep the caller's order.
  std::stable_sort(sorted_.begin(), sorted_.end(), [&depth](const Renderer* a, const Renderer* b) {
    if (a->SortingLayer() != b->SortingLayer()) return a->SortingLayer() < b->SortingLayer();
    if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
    return depth(a) > depth(b);
  });

  Graphics::SetViewProjection(ProjectionMatrix() * WorldToCameraMatrix());
  for (Renderer* renderer : sorted_) {
    const MaterialPropertyBlock* block = renderer->HasPropertyBlock() ? &renderer->PropertyBlock() : nullptr;
    Graphics::DrawMeshNow(*renderer->GetMesh(), renderer->LocalToWorld(), *renderer->SharedMaterial(),
                          Graphics::kAllPasses, block);
  }
  Graphics::SetViewProjection(previousViewProjection);
  RenderTexture::SetActive(previousTarget);
}

}  // namespace Platform::Render
