/*
 * Turns a sprite, or a plain coloured rectangle when there is none, into quads and triangles.
 * PopulateMesh chooses by type between nine slices, a partial fill and a single quad; a radial
 * fill that is not complete goes on to PopulateRadial. DrawingRect first fits the rectangle to the
 * sprite's proportions if asked, except for slices, which use the whole rectangle. Fills cut
 * positions and texture coordinates by the same share, so the picture is uncovered rather than
 * squeezed.
 */
#include "platform/ui/Image.h"

#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace Platform::UI {
namespace {

// Degrees in one radian: multiplying turns radians into degrees, dividing goes back.
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

// A point of `rect` mapped to the same place in `uv`.
Vector2 MapUv(Vector2 p, const Rect& rect, const Rect& uv) {
  const float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
  const float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
  return {uv.x + u * uv.width, uv.y + v * uv.height};
}

// Where the ray from the rectangle's centre at `degrees` leaves it.
Vector2 EdgePoint(const Rect& rect, float degrees) {
  const float radians = degrees / kDegrees;
  const float dx = std::cos(radians), dy = std::sin(radians);
  const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
  const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : INFINITY;
  const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : INFINITY;
  // The ray leaves through whichever side it meets first. For a 200 by 100 rectangle at 45 degrees
  // tx is about 141 and ty about 71, so it leaves through the top, 50 right of the centre. A ray
  // nearly parallel to a pair of sides gets infinity for them, and the other pair decides.
  const float t = std::min(tx, ty);
  const Vector2 c = rect.Center();
  return {c.x + dx * t, c.y + dy * t};
}

// Angle in [0, 360).
float Wrap(float degrees) {
  // fmod keeps the sign of its argument, so -90 stays -90 here and becomes 270 below.
  float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

}  // namespace

void Image::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::SetNativeSize() {
  if (!sprite_) return;
  RectTransform& rect = GetRectTransform();
  // Anchors that meet in one point do not stretch, so the size set next is the sprite's own.
  rect.SetAnchorMax(rect.AnchorMin());
  rect.SetSizeDelta(sprite_->rect.Size());
}

std::shared_ptr<Render::Texture> Image::MainTexture() const { return sprite_ ? sprite_->texture : nullptr; }

Rect Image::DrawingRect(const Rect& rect) const {
  if (!preserveAspect_ || !sprite_ || sprite_->rect.width <= 0 || sprite_->rect.height <= 0) return rect;
  const float spriteAspect = sprite_->rect.width / sprite_->rect.height;
  // A rectangle without height takes the sprite's aspect, which avoids a division by zero.
  const float rectAspect = rect.height > 0 ? rect.width / rect.height : spriteAspect;
  Rect fitted = rect;
  // The wider shape is limited by width: a 200 by 100 sprite in a 100 by 100 rectangle becomes 50
  // high and moves up 25 to stay centred.
  if (spriteAspect > rectAspect) {
    fitted.height = rect.width / spriteAspect;
    fitted.y = rect.y + (rect.height - fitted.height) * 0.5f;
  } else {
    fitted.width = rect.height * spriteAspect;
    fitted.x = rect.x + (rect.width - fitted.width) * 0.5f;
  }
  return fitted;
}

void Image::PopulateMesh(MeshBuilder& mesh, const PopulateContext& context) const {
  const bool sliced = type_ == Type::Sliced && sprite_ && !sprite_->border.IsEmpty();
  if (sliced) {
    PopulateSliced(mesh, context.rect);
  } else if (type_ == Type::Filled) {
    PopulateFilled(mesh, DrawingRect(context.rect));
  } else {
    mesh.AddQuad(DrawingRect(context.rect), sprite_ ? sprite_->UvRect() : Rect{0, 0, 1, 1}, GetColor());
  }
}

// Four cut lines on each axis make nine cells: corners keep their border size, while edges and
// centre stretch. The caller must have checked that there is a sprite.
void Image::PopulateSliced(MeshBuilder& mesh, const Rect& rect) const {
  const Sprite& sprite = *sprite_;
  const Rect uv = sprite.UvRect();
  const SpriteBorder& border = sprite.border;
  // Borders in canvas units, shrunk together when the rectangle is smaller than they are.
  float left = border.left / pixelsPerUnitMultiplier_, right = border.right / pixelsPerUnitMultiplier_;
  float bottom = border.bottom / pixelsPerUnitMultiplier_, top = border.top / pixelsPerUnitMultiplier_;
  // Borders of 30 and 30 in a width of 40 are scaled by 40 / 60 to 20 each, which leaves the
  // middle column no width.
  if (left + right > rect.width && left + right > 0) {
    const float k = rect.width / (left + right);
    left *= k;
    right *= k;
  }
  if (bottom + top > rect.height && bottom + top > 0) {
    const float k = rect.height / (bottom + top);
    bottom *= k;
    top *= k;
  }
  const float xs[4] = {rect.x, rect.x + left, rect.x + rect.width - right, rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.height - top, rect.y + rect.height};
  const float tw = sprite.rect.width > 0 ? uv.width / sprite.rect.width : 0;
  const float th = sprite.rect.height > 0 ? uv.height / sprite.rect.height : 0;
  // Texture cuts use the original borders, not the shrunken ones, so a reduced corner still shows
  // its whole part of the picture.
  const float us[4] = {uv.x, uv.x + border.left * tw, uv.x + uv.width - border.right * tw, uv.x + uv.width};
  const float vs[4] = {uv.y, uv.y + border.bottom * th, uv.y + uv.height - border.top * th, uv.y + uv.height};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      if (!fillCenter_ && row == 1 && column == 1) continue;
      const Rect area{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      if (area.width <= 0 || area.height <= 0) continue;
      mesh.AddQuad(area, {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]}, GetColor());
    }
  }
}

void Image::PopulateFilled(MeshBuilder& mesh, const Rect& rect) const {
  if (fillAmount_ <= 0.0f) return;
  const Rect uv = sprite_ ? sprite_->UvRect() : Rect{0, 0, 1, 1};
  if (fillMethod_ == FillMethod::Radial360) {
    // A full circle needs no fan; its start and end would fall on the same point.
    if (fillAmount_ >= 1.0f) {
      mesh.AddQuad(rect, uv, GetColor());
    } else {
      PopulateRadial(mesh, rect, uv);
    }
    return;
  }
  Rect area = rect;
  Rect part = uv;
  if (fillMethod_ == FillMethod::Horizontal) {
    area.width = rect.width * fillAmount_;
    part.width = uv.width * fillAmount_;
    // At amount 0.25 a width of 200 leaves 50. From the right, the area starts at 150 and the
    // texture part three quarters along; otherwise both stay at the left edge.
    if (fillOrigin_ == kOriginRight) {
      area.x = rect.x + rect.width - area.width;
      part.x = uv.x + uv.width - part.width;
    }
  } else {
    area.height = rect.height * fillAmount_;
    part.height = uv.height * fillAmount_;
    if (fillOrigin_ == kOriginTop) {
      area.y = rect.y + rect.height - area.height;
      part.y = uv.y + uv.height - part.height;
    }
  }
  mesh.AddQuad(area, part, GetColor());
}

// Builds a fan around the centre from the point where the sweep starts to where it ends. Corners
// passed on the way must be part of the outline, or the straight line between edge points would
// cut them off.
void Image::PopulateRadial(MeshBuilder& mesh, const Rect& rect, const Rect& uv) const {
  static constexpr float kStart[4] = {270.0f, 0.0f, 90.0f, 180.0f};  // bottom, right, top, left
  const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
  const float sweep = fillAmount_ * 360.0f;
  const float direction = fillClockwise_ ? -1.0f : 1.0f;
  // How far along the sweep an angle lies.
  auto along = [&](float degrees) { return Wrap((degrees - start) * direction); };

  std::vector<std::pair<float, Vector2>> outline;
  outline.emplace_back(0.0f, EdgePoint(rect, start));
  const Vector2 c = rect.Center();
  const std::array<Vector2, 4> corners{Vector2{rect.x, rect.y}, Vector2{rect.x, rect.y + rect.height},
                                       Vector2{rect.x + rect.width, rect.y + rect.height},
                                       Vector2{rect.x + rect.width, rect.y}};
  for (const Vector2& corner : corners) {
    // On a square filled clockwise from the bottom at 0.5, the sweep is 180. The lower-left corner
    // lies at 45 and the upper-left at 135, so both are kept; the right-hand corners, at 225 and
    // 315, are not.
    const float position = along(std::atan2(corner.y - c.y, corner.x - c.x) * kDegrees);
    if (position > 0.0f && position < sweep) outline.emplace_back(position, corner);
  }
  outline.emplace_back(sweep, EdgePoint(rect, start + direction * sweep));
  // The corners are listed in a fixed order, which a counter-clockwise sweep meets the other way
  // round; unsorted, the triangles would overlap.
  std::sort(outline.begin(), outline.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

  const Color color = GetColor();
  const int centre = mesh.AddVertex(c, color, MapUv(c, rect, uv));
  int previous = mesh.AddVertex(outline.front().second, color, MapUv(outline.front().second, rect, uv));
  for (std::size_t i = 1; i < outline.size(); ++i) {
    const int next = mesh.AddVertex(outline[i].second, color, MapUv(outline[i].second, rect, uv));
    mesh.AddTriangle(centre, previous, next);
    previous = next;
  }
}

}  // namespace Platform::UI
