// An orthographic camera: a view of the world onto a render target (or the
// screen) with its conversions between world, viewport and screen points.
// The camera looks along +z; screen points are pixels of its target from
// the bottom-left corner, their z the distance in front of the camera.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/render/Matrix4x4.h"
#include "platform/render/Vector.h"

namespace Platform::Render {

class CommandBuffer;
class Renderer;
class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera {
public:
  void SetPosition(Vector3 position) { position_ = position; }
  Vector3 Position() const { return position_; }
  // Rotation about the view axis, degrees counter-clockwise.
  void SetRotation(float degrees) { rotation_ = degrees; }
  float Rotation() const { return rotation_; }

  // Half the height of the view in world units.
  void SetOrthographicSize(float size) { orthographicSize_ = size; }
  float OrthographicSize() const { return orthographicSize_; }
  // Width / height; follows the pixel rectangle unless set.
  float Aspect() const;
  void SetAspect(float aspect) { aspect_ = aspect; }
  void ResetAspect() { aspect_.reset(); }
  void SetClipPlanes(float nearPlane, float farPlane) {
    near_ = nearPlane;
    far_ = farPlane;
  }
  float NearClipPlane() const { return near_; }
  float FarClipPlane() const { return far_; }

  void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
  CameraClearFlags ClearFlags() const { return clearFlags_; }
  void SetBackgroundColor(Color color) { background_ = color; }
  Color BackgroundColor() const { return background_; }
  // Cameras render in ascending depth.
  void SetDepth(float depth) { depth_ = depth; }
  float Depth() const { return depth_; }
  // Bit n set: renderers on engine layer n are drawn.
  void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
  std::uint32_t CullingMask() const { return cullingMask_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool IsEnabled() const { return enabled_; }

  // None: the screen.
  void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
  const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
  // Part of the target drawn into, in 0..1 of its size.
  void SetViewportRect(Rect rect) { viewport_ = rect; }
  Rect ViewportRect() const { return viewport_; }
  Rect PixelRect() const;
  int PixelWidth() const;
  int PixelHeight() const;

  Matrix4x4 CameraToWorldMatrix() const;
  // World to view space (view space looks down -z).
  Matrix4x4 WorldToCameraMatrix() const;
  Matrix4x4 ProjectionMatrix() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // Clears as set and draws the enabled renderers on its culling mask, in
  // draw order (sorting layer, order, then the farther along the view
  // first, then their order in the list). The active render target is
  // restored afterwards.
  void Render(std::span<Renderer* const> renderers) const;

  // Called at the start of every Render, before the command buffers play:
  // the place to record them again for this frame. None: nothing.
  void SetPreRender(std::function<void()> preRender) { preRender_ = std::move(preRender); }
  // Buffers played, in the order added, before the camera draws its opaque
  // objects (they may draw into other targets; the camera's own target and
  // viewport are set up again afterwards).
  void AddCommandBuffer(std::shared_ptr<CommandBuffer> buffer);
  void RemoveCommandBuffer(const std::shared_ptr<CommandBuffer>& buffer);
  const std::vector<std::shared_ptr<CommandBuffer>>& CommandBuffers() const { return commandBuffers_; }

private:
  Vector3 position_{0, 0, -10};
  float rotation_ = 0;
  float orthographicSize_ = 5;
  std::optional<float> aspect_;
  float near_ = 0.3f;
  float far_ = 1000;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  Color background_ = Color::Black();
  float depth_ = 0;
  std::uint32_t cullingMask_ = 0xFFFFFFFFu;
  bool enabled_ = true;
  std::shared_ptr<RenderTexture> target_;
  Rect viewport_{0, 0, 1, 1};
  std::function<void()> preRender_;
  std::vector<std::shared_ptr<CommandBuffer>> commandBuffers_;
  mutable std::vector<Renderer*> sorted_;  // reused between frames
};

}  // namespace Platform::Render
