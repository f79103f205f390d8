/*
 * Turns anchors, pivot, offsets, scale and rotation into a place on the screen, and back. Only the
 * layout values are stored; sizes, corners and positions are worked out on each call, so setters
 * have nothing to invalidate. Placement climbs to the root or the driving canvas, then applies
 * ChildPlacement level by level on the way down. World positions and point tests build on it,
 * while the position setters solve the same equations for the anchored position.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <utility>
#include <vector>

namespace Platform::UI {
namespace {

constexpr Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
constexpr Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// UI trees are a few levels deep; such chains stay on the stack.
constexpr int kMaxInlineDepth = 32;

}  // namespace

RectTransform& RectTransform::CreateObject(std::string name, Engine::SceneObject* parent) {
  return Engine::SceneObject::Create(std::move(name), parent)->AddComponent<RectTransform>();
}

RectTransform& RectTransform::Of(Engine::SceneObject& object) {
  if (auto* existing = object.GetComponent<RectTransform>()) return *existing;
  return object.AddComponent<RectTransform>();
}

// With a size delta of 100, a pivot of 0.5 and an anchored position of 0, the offsets are -50 and
// 50.
Vector2 RectTransform::OffsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }

Vector2 RectTransform::OffsetMax() const {
  return anchoredPosition_ + Mul(sizeDelta_, Vector2{1.0f - pivot_.x, 1.0f - pivot_.y});
}

// Moves the lower-left corner and leaves the upper-right one. From offsets -50 and 50, setting -70
// gives an offset of -20: the size delta grows from 100 to 120 and the anchored position goes to
// -10, so the maximum is still -10 + 60 = 50.
void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 offset = value - OffsetMin();
  sizeDelta_ = sizeDelta_ - offset;
  anchoredPosition_ = anchoredPosition_ + Mul(offset, Vector2{1.0f - pivot_.x, 1.0f - pivot_.y});
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 offset = value - OffsetMax();
  sizeDelta_ = sizeDelta_ + offset;
  // The pivot moves by its share of the growth, which holds the lower-left corner still.
  anchoredPosition_ = anchoredPosition_ + Mul(offset, pivot_);
}

void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax) {
  SetAnchors({0, 0}, {1, 1});
  SetOffsetMin(insetMin);
  // The upper offset counts outwards, so the inset is negated. In a parent 200 wide, insets of 10
  // and 20 give a size delta of -30 and a width of 170.
  SetOffsetMax(Vector2{} - insetMax);
}

void RectTransform::Place(Vector2 anchor, Vector2 pivot, Vector2 anchoredPosition, Vector2 size) {
  anchorMin_ = anchorMax_ = anchor;
  pivot_ = pivot;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = size;
}

// Solves the size formula of ChildPlacement for the size delta: in a parent 400 wide with anchors
// 0 and 0.5, a size of 250 needs 250 - 200 = 50. The result holds for the parent's present size;
// if that changes later, spread anchors change the size too.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const RectTransform* parent = Parent();
  const Vector2 parentSize = parent ? parent->Size() : Vector2{};
  if (axis == Axis::Horizontal) {
    sizeDelta_.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  } else {
    sizeDelta_.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  }
}

RectTransform* RectTransform::Parent() const {
  const Engine::SceneObject* parent = GetSceneObject().Parent();
  // Only the direct parent object is asked, so a parent without a rect transform ends the chain
  // there.
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

bool RectTransform::IsDrivenByCanvas() const {
  const Canvas* canvas = drivingCanvas_.Get();
  if (!canvas) {
    canvas = GetComponent<Canvas>();
    // The handle is mutable so that this const query can keep what it found. Whether the canvas is
    // a root is asked anew on each call.
    if (canvas) drivingCanvas_ = const_cast<Canvas*>(canvas);
  }
  return canvas && canvas->IsRootCanvas();
}

Vector2 RectTransform::AnchorReference(const RectPlacement& parent) const {
  const Rect parentRect = parent.LocalRect();
  // Spread anchors are blended by the pivot: with anchors 0 and 1 and a pivot of 0.25, the
  // reference lies a quarter of the way across the parent.
  const Vector2 reference = Lerp(anchorMin_, anchorMax_, pivot_);
  return parentRect.Min() + Mul(parent.size, reference);
}

RectPlacement RectTransform::ChildPlacement(const RectPlacement& parent) const {
  RectPlacement placement;
  placement.pivot = pivot_;
  placement.size = Mul(parent.size, anchorMax_ - anchorMin_) + sizeDelta_;
  const Vector2 local = AnchorReference(parent) + anchoredPosition_;
  // Local coordinates start at the pivot, so the translation is the pivot's place in the parent.
  // Scale goes into the transform only; the size stays unscaled.
  placement.world = parent.world * Affine2D::TRS(local, localRotation_, {localScale_.x, localScale_.y});
  return placement;
}

RectPlacement RectTransform::Placement() const {
  // The chain up to the root, on the stack for the usual few levels.
  std::array<const RectTransform*, kMaxInlineDepth> inlineChain;
  std::vector<const RectTransform*> deepChain;
  int count = 0;
  auto push = [&](const RectTransform* rect) {
    if (count < kMaxInlineDepth) {
      inlineChain[static_cast<std::size_t>(count)] = rect;
    } else {
      // The 33rd entry copies the full array into the vector, which from then on holds the whole
      // chain, so indexes keep their meaning.
      if (deepChain.empty()) deepChain.assign(inlineChain.begin(), inlineChain.end());
      deepChain.push_back(rect);
    }
    ++count;
  };
  auto at = [&](int i) { return deepChain.empty() ? inlineChain[static_cast<std::size_t>(i)] : deepChain[static_cast<std::size_t>(i)]; };
  // Entry 0 is this rectangle and the last is the root. A driven rectangle ends the climb because
  // its placement comes from its canvas.
  for (const RectTransform* rect = this; rect; rect = rect->IsDrivenByCanvas() ? nullptr : rect->Parent()) push(rect);

  const RectTransform* root = at(count - 1);
  // IsDrivenByCanvas has filled drivingCanvas_ whenever it returns true, so it must run before the
  // handle is used. Any other root gets a parent of zero size, where anchors add nothing.
  RectPlacement placement = root->IsDrivenByCanvas() ? root->drivingCanvas_->RootPlacement()
                                                     : root->ChildPlacement(RectPlacement{{}, {}, {0, 0}});
  for (int i = count - 2; i >= 0; --i) placement = at(i)->ChildPlacement(placement);
  return placement;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const RectPlacement placement = Placement();
  const auto corners = placement.world.Corners(placement.LocalRect());
  return {Vector3{corners[0].x, corners[0].y, 0}, Vector3{corners[1].x, corners[1].y, 0},
          Vector3{corners[2].x, corners[2].y, 0}, Vector3{corners[3].x, corners[3].y, 0}};
}

Vector3 RectTransform::Position() const {
  const Vector2 p = Placement().world.Apply({0, 0});
  return {p.x, p.y, 0};
}

void RectTransform::SetPosition(Vector3 world) {
  const RectTransform* parent = Parent();
  if (!parent || IsDrivenByCanvas()) {
    SetLocalPosition(world);
    return;
  }
  const auto inverse = parent->Placement().world.Inverse();
  // A parent squashed to nothing has no inverse; the position then stays as it was.
  if (!inverse) return;
  const Vector2 local = inverse->Apply({world.x, world.y});
  SetLocalPosition({local.x, local.y, 0});
}

Vector3 RectTransform::LocalPosition() const {
  const RectTransform* parent = Parent();
  const RectPlacement parentPlacement = parent ? parent->Placement() : RectPlacement{{}, {}, {0, 0}};
  // AnchorReference reads only the parent's size and pivot, so the parent's own scale and rotation
  // play no part.
  const Vector2 p = AnchorReference(parentPlacement) + anchoredPosition_;
  return {p.x, p.y, 0};
}

void RectTransform::SetLocalPosition(Vector3 local) {
  const RectTransform* parent = Parent();
  const RectPlacement parentPlacement = parent ? parent->Placement() : RectPlacement{{}, {}, {0, 0}};
  // Undoes LocalPosition. In a parent 200 wide with a centred pivot and both anchors at 0, the
  // reference is -100, so a local 30 is stored as 130.
  anchoredPosition_ = Vector2{local.x, local.y} - AnchorReference(parentPlacement);
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screen, Vector2& local) const {
  const auto inverse = Placement().world.Inverse();
  // The output argument is left untouched on failure.
  if (!inverse) return false;
  local = inverse->Apply(screen);
  return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  const RectPlacement placement = Placement();
  const auto inverse = placement.world.Inverse();
  // Testing in local space makes the answer right for rotated and scaled rectangles. Edges count
  // as inside, and a rectangle without an inverse contains no point.
  return inverse && placement.LocalRect().Contains(inverse->Apply(screen));
}

}  // namespace Platform::UI
