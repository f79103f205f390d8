/*
 * Lets the player drag four handles over a photo and turns their positions into a crop quad.
 * OnInit finds or makes the handles and bars, and OnGoTo places them from the resource's stored
 * quad, so the resource must be set before the page is entered. A pointer on a handle runs
 * AttachBestCorner, which records the drag in one static slot shared by the pages of this class;
 * UpdateCall then moves that handle with the pointer until DettachCorner empties the slot. The
 * handle positions are the working record of the crop: bars, shading and GetCropQuad are computed
 * from them.
 */
#include "photo/pages/CropTab.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "editing/Tamble.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Native/Texture2D.h"
#include "foundation/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/render/Graphics.h"
#include "platform/render/Shader.h"
#include "platform/ui/Image.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/pages/UIPage.h"
#include "shell/utility/Utility.h"
#include "shell/utility/UtilityApplication.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using Platform::UI::RectTransform;
using Platform::UI::Vector2;
using Platform::UI::Vector3;
using ID = CropTab::Corner::ID;
using Self = Platform::Engine::Handle<CropTab>;

constexpr int kCount = static_cast<int>(ID::COUNT);
constexpr float kHandleScale = 0.8f;
// A share of the display's size, not a length, because UpdateEdges applies it as a scale to bars
// stretched over the whole display.
constexpr float kEdgeThickness = 0.02f;
constexpr float kShowTime = 0.4f;

Vector2 Flat(Vector3 v) { return {v.x, v.y}; }
float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The engine's signed angle: counter-clockwise positive, -180 to 180.
float EngineSignedAngle(Vector2 from, Vector2 to) {
  return static_cast<float>(std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * 180.0 /
                            std::numbers::pi);
}

}  // namespace

// These strings are part of the object names that GetCorner and GetEdge search for, so changing
// one stops existing handles and bars from being found.
const char* CropTab::Corner::Name(ID id) {
  switch (id) {
    case ID::BOT_LEFT: return "BOT_LEFT";
    case ID::TOP_LEFT: return "TOP_LEFT";
    case ID::TOP_RIGHT: return "TOP_RIGHT";
    case ID::BOT_RIGHT: return "BOT_RIGHT";
    case ID::COUNT: break;
  }
  return "COUNT";
}

void CropTab::OnInit() {
  UIObject::OnInit();
  // Logged but not fatal: an empty corner template still serves when the display already has a
  // child for each corner name.
  if (cornerPrefab.empty() || edgePrefab.empty() || !panel || !horizontalEdgeSprite || !verticalEdgeSprite) {
    Debug::LogError(std::string(className) + ": Was missing a variable. Assign it.");
  }
  if (tambleDisplay) {
    displayRect = &RectTransform::Of(*tambleDisplay);
    displayImage = tambleDisplay->GetComponent<Platform::UI::RawImage>();
  }
  for (int i = 0; i < kCount; ++i) corners[i] = GetCorner(static_cast<ID>(i));
  if (!edgePrefab.empty()) {
    for (int i = 0; i < kCount; ++i) edges[i] = GetEdge(static_cast<ID>(i));
  }
}

// Looks for a handle by name before making one. A handle that is found is used as it stands,
// without the scale, rotation and callbacks given to a new one. Throws when there is no display,
// or when the handle is neither found nor made.
CropTab::Corner CropTab::GetCorner(ID id) {
  if (!tambleDisplay) throw std::logic_error(std::string(className) + ": No photo display.");
  const std::string name = std::string("Corner: ") + Corner::Name(id);
  if (Platform::Engine::SceneObject* found = Utility::FindGameObjectInChildren(*tambleDisplay, name)) {
    return Corner(id, RectTransform::Of(*found), found->GetComponent<ButtonInterface>());
  }
  Platform::Engine::SceneObject* made = Platform::Engine::Templates::Instantiate(cornerPrefab, tambleDisplay.Get());
  if (!made)
    throw std::logic_error(std::string(className) + ": The corner template \"" + cornerPrefab + "\" is missing.");
  made->SetName(name);
  RectTransform& rect = RectTransform::Of(*made);
  rect.SetLocalScale({kHandleScale, kHandleScale, 1.0f});
  // Turns one corner drawing to fit all four places: 90 degrees for BOT_LEFT, 0 for TOP_LEFT, -90
  // for TOP_RIGHT and -180 for BOT_RIGHT.
  rect.SetLocalRotation(90.0f - 90.0f * static_cast<float>(id));
  ButtonInterface* button = made->GetComponent<ButtonInterface>();
  if (button) {
    // Made by the page while the UI starts: the page starts its own handles.
    if (!button->IsStartUp()) button->StartUp();
    if (!button->IsInit()) button->Init();
    UIPage* page = MyUIPage();
    CanvasEventCaller* caller = page ? page->GetCanvasEventCaller() : nullptr;
    if (caller) caller->AddListener(button->GetListener(), true);
    // The callback holds a handle rather than the bare pointer, so it can test whether the page
    // still exists when the button fires.
    const Self self(this);
    button->SetOnPointerInside([self] {
      if (self) self->AttachBestCorner();
    });
    // The release has to count anywhere on the screen: clamping can hold the handle at the photo's
    // border while the pointer travels on.
    button->GetListener().SetPointerUpAnywhere([] { DettachCorner(); });
  }
  return Corner(id, rect, button);
}

// Unlike GetCorner, returns null when a bar cannot be had; the page works without bars, and their
// users skip empty entries. A bar that is found keeps its own sprite.
RectTransform* CropTab::GetEdge(ID id) {
  if (!tambleDisplay) return nullptr;
  const std::string name = std::string("EDGE: ") + Corner::Name(id);
  if (Platform::Engine::SceneObject* found = Utility::FindGameObjectInChildren(*tambleDisplay, name)) {
    return &RectTransform::Of(*found);
  }
  Platform::Engine::SceneObject* made = Platform::Engine::Templates::Instantiate(edgePrefab, tambleDisplay.Get());
  if (!made) return nullptr;
  made->SetName(name);
  // Puts the bar before the handles among the siblings, so the handles are drawn over it.
  made->SetAsFirstSibling();
  if (horizontalEdgeSprite && verticalEdgeSprite) {
    if (auto* image = made->GetComponent<Platform::UI::Image>()) {
      // Bar i joins corner i to the next one: 0 and 2 are the upright left and right sides, 1 and
      // 3 the level top and bottom.
      image->SetSprite(static_cast<int>(id) % 2 == 1 ? horizontalEdgeSprite : verticalEdgeSprite);
    }
  }
  return &RectTransform::Of(*made);
}

void CropTab::OnGoTo() {
  UIObject::OnGoTo();
  // A release on another page never reached the shared drag: a handle left
  // dragging from an earlier visit would jump to the pointer unpressed.
  DettachCorner();
  if (!tamble) {
    Debug::LogError(std::string(className) + ".OnGoTo: No photo resource to crop.");
    return;
  }
  auto* color = dynamic_cast<DataType::Native::Texture2D*>(tamble->GetColorTexture());
  if (!color) throw std::bad_cast();
  displaySource = color->GetTexture();
  if (displaySource && tambleDisplay) {
    if (auto* fitter = tambleDisplay->GetComponent<Platform::UI::AspectRatioFitter>()) {
      // The casts keep the fraction: a photo of 1600 by 1200 gives 1.333, where integer division
      // would give 1.
      fitter->SetAspectRatio(static_cast<float>(displaySource->Width()) / static_cast<float>(displaySource->Height()));
    }
  }
  const DataType::Quad* quad = tamble->GetCropQuad();
  // The quad's normalised points serve directly as anchors; with a zero offset and a centred
  // pivot, the handle's middle lands on the point. Without a stored quad or point, the handle goes
  // to the photo's own corner, for example (1, 1) for TOP_RIGHT, so the crop starts as the whole
  // photo.
  for (auto& corner : corners) {
    if (!corner || !corner->rect) continue;
    const DataType::Vector2* point = quad ? quad->GetPoint(static_cast<int>(corner->id)) : nullptr;
    const Vector2 anchor = point ? Vector2{point->X(), point->Y()}
                                 : Vector2{corner->id == ID::TOP_RIGHT || corner->id == ID::BOT_RIGHT ? 1.0f : 0.0f,
                                           corner->id == ID::TOP_LEFT || corner->id == ID::TOP_RIGHT ? 1.0f : 0.0f};
    corner->rect->SetAnchors(anchor, anchor);
    corner->rect->SetAnchoredPosition({0.0f, 0.0f});
    corner->rect->SetPivot({0.5f, 0.5f});
    if (corner->buttonInterface) {
      if (!corner->buttonInterface->IsInit()) corner->buttonInterface->TrySelfInitialize();
      corner->buttonInterface->ToggleVisibilityWithEffect(true, kShowTime, {}, true);
    }
  }
  for (auto& edge : edges) {
    if (!edge) continue;
    // Stretches the bar over the full display, so that at scale 1 it is as large as the display.
    // UpdateEdges relies on this when it sets lengths as fractions of the display.
    edge->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    edge->SetAnchoredPosition({0.0f, 0.0f});
    edge->SetPivot({0.5f, 0.5f});
    edge->SetSizeDelta({0.0f, 0.0f});
  }
  if (displayRect) {
    // The baseline for the comparison in UpdateCall, taken after the aspect ratio has been set.
    latestDisplayOffsetMax = displayRect->OffsetMax();
    latestDisplayOffsetMin = displayRect->OffsetMin();
  }
  ClampCornersToDisplay();
  UpdateEdges();
  DrawDisplay();
}

void CropTab::OnLeave(UIObject* nextUIObject) {
  UIObject::OnLeave(nextUIObject);
  DettachCorner();
}

void CropTab::OnDestroyElement() {
  UIObject::OnDestroyElement();
  ReleaseDisplay();
}

// The image lets go of the target before the target is destroyed. The photo itself is only
// released, not destroyed, because it came from the resource.
void CropTab::ReleaseDisplay() {
  if (displayImage) displayImage->SetTexture(nullptr);
  if (displayTarget) displayTarget->Destroy();
  displayTarget.reset();
  displaySource.reset();
}

void CropTab::DrawDisplay() {
  if (!displaySource || !displayImage) return;
  // The target is kept between calls and remade only when the photo's size differs, since this
  // runs on every update.
  if (!displayTarget || displayTarget->Width() != displaySource->Width() ||
      displayTarget->Height() != displaySource->Height()) {
    if (displayTarget) displayTarget->Destroy();
    displayTarget = std::make_shared<Platform::Render::RenderTexture>(displaySource->Width(), displaySource->Height());
    displayTarget->SetName("CropDisplay");
  }
  if (!displayMaterial) {
    displayMaterial = std::make_shared<Platform::Render::Material>(Platform::Render::Shader::Find(displayShader));
  }
  const auto polyline = GetCropQuad()->GetRawPolyline();
  displayMaterial->SetFloatArray(polylineProperty, std::vector<float>(polyline.begin(), polyline.end()));
  displayImage->SetTexture(displayTarget);
  // The blit can change the active render target, so the earlier one is put back for whatever
  // draws next.
  const auto previous = Platform::Render::RenderTexture::Active();
  Platform::Render::Graphics::Blit(displaySource, displayTarget, *displayMaterial);
  Platform::Render::RenderTexture::SetActive(previous);
}

void CropTab::UpdateCall() {
  UIObject::UpdateCall();
  DrawDisplay();
  if (currentlyDraggedCorner) {
    // The shared drag names a handle of this page only while it is alive here.
    const int index = static_cast<int>(currentlyDraggedCorner->id);
    if (corners[index] && corners[index]->rect == currentlyDraggedCorner->rect) MoveCorner(*corners[index]);
  }
  if (!displayRect) return;
  const Vector2 offsetMax = displayRect->OffsetMax();
  const Vector2 offsetMin = displayRect->OffsetMin();
  auto squared = [](Vector2 v) { return v.x * v.x + v.y * v.y; };
  // A changed layout can leave handles outside the photo and bars out of place, so both are
  // brought up to date even when nothing is being dragged.
  if (squared(offsetMax) != squared(latestDisplayOffsetMax) || squared(offsetMin) != squared(latestDisplayOffsetMin)) {
    latestDisplayOffsetMax = offsetMax;
    latestDisplayOffsetMin = offsetMin;
    ClampCornersToDisplay();
    UpdateEdges();
  }
}

// Chooses the handle nearest to the touch, which need not be the one whose button fired, since
// handles can overlap. Does nothing while a drag is already recorded, so a drag cannot switch
// handles midway.
void CropTab::AttachBestCorner() {
  if (currentlyDraggedCorner) return;
  const int touches = InputHandler::TouchCount();
  if (touches == 0) {
    Debug::LogError(std::string(className) + ": Something went wrong, click event occured but no input is present.");
    return;
  }
  // A drag starts with a single touch only; with two or more it would be unclear which one to
  // follow.
  if (touches != 1) return;
  const Vector2 touch = InputHandler::Touches()->front().position;
  const float screenWidth = static_cast<float>(Utility::Application::GetScreenWidth());
  const float screenHeight = static_cast<float>(Utility::Application::GetScreenHeight());
  int lastSibling = 0;
  int best = -1;
  float bestDistance = 0.0f;
  for (int i = 0; i < kCount; ++i) {
    if (!corners[i] || !corners[i]->rect) continue;
    Corner& corner = *corners[i];
    lastSibling = std::max(lastSibling, corner.rect->GetSceneObject().SiblingIndex());
    const Vector2 view = Utility::GetRealViewPos(*corner.rect);
    // View positions are fractions of the screen and touches are in pixels, so the former are
    // scaled first: 0.5 on a screen 1920 wide becomes 960.
    const float distance = Length(Vector2{view.x * screenWidth, view.y * screenHeight} - touch);
    if (corner.buttonInterface) corner.buttonInterface->GetListener().SetChildSortOrder(0);
    // The strict comparison leaves a tie with the lower corner index.
    if (best < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  if (best < 0) return;
  Corner& winner = *corners[best];
  // Raises the winner to the highest sibling place held by a handle, and above the others in the
  // listener order, so that it stays on top where handles overlap.
  winner.rect->GetSceneObject().SetSiblingIndex(lastSibling);
  if (winner.buttonInterface) winner.buttonInterface->GetListener().SetChildSortOrder(1);
  currentlyDraggedCorner = winner;
}

// Tries the pointer position and undoes it if the outline would no longer be valid. Clamping comes
// before the check, so the shape tested is the one that would be kept. The handle's depth is
// preserved.
void CropTab::MoveCorner(Corner& corner) {
  if (!corner.rect) return;
  const Vector3 before = corner.rect->Position();
  const Vector3 pointer = InputHandler::CurrentPosition();
  corner.rect->SetPosition({pointer.x, pointer.y, before.z});
  ClampCornersToDisplay();
  if (!CheckShape()) corner.rect->SetPosition(before);
  UpdateEdges();
}

// World corners run bottom left, top left, top right, bottom right, so entries 0 and 2 give the
// lower and upper limits. This assumes a display that is neither rotated nor mirrored, as
// std::clamp needs the lower limit first.
void CropTab::ClampCornersToDisplay() {
  if (!displayRect) return;
  const auto world = displayRect->GetWorldCorners();
  for (auto& corner : corners) {
    if (!corner || !corner->rect) continue;
    Vector3 position = corner->rect->Position();
    position.x = std::clamp(position.x, world[0].x, world[2].x);
    position.y = std::clamp(position.y, world[0].y, world[2].y);
    corner->rect->SetPosition(position);
  }
}

Vector3 CropTab::CornerPosition(int index) const {
  return corners[index] && corners[index]->rect ? corners[index]->rect->Position() : Vector3{};
}

// Adds the counter-clockwise angle from the previous to the next corner at each corner. A simple
// clockwise quad gives 360, even with a dent; a rectangle is 4 times 90. The reverse order gives 4
// times 270, or 1080, and a crossed outline also misses 360. The small tolerance absorbs float
// rounding.
bool CropTab::CheckShape() const {
  float sum = 0.0f;
  for (int i = 0; i < kCount; ++i) {
    const Vector2 here = Flat(CornerPosition(i));
    // Mod wraps index -1 to 3, where the plain remainder would stay -1 and read before the array.
    const Vector2 toPrevious = Flat(CornerPosition(Mod(i - 1, kCount))) - here;
    const Vector2 toNext = Flat(CornerPosition((i + 1) % kCount)) - here;
    sum += SignedAngle(toPrevious, toNext);
  }
  return std::abs(360.0f - sum) < 0.001f;
}

// Measures counter-clockwise from v1 to v2 in degrees, shifting negative results up by a full
// turn: from (1, 0) to (0, -1) is 270, not -90. A zero vector is left undivided and yields 0, so
// two neighbouring corners on one spot make CheckShape's sum fall short.
float CropTab::SignedAngle(Vector2 v1, Vector2 v2) {
  const float l1 = Length(v1);
  const float l2 = Length(v2);
  if (l1 > 0.0f) v1 = {v1.x / l1, v1.y / l1};
  if (l2 > 0.0f) v2 = {v2.x / l2, v2.y / l2};
  float angle = std::atan2(v1.x * v2.y - v1.y * v2.x, v1.x * v2.x + v1.y * v2.y);
  if (angle < 0.0f) angle += 2.0f * std::numbers::pi_v<float>;
  return angle * 57.29578f;
}

void CropTab::UpdateEdges() {
  if (edgePrefab.empty() || !displayRect) return;
  const auto world = displayRect->GetWorldCorners();
  const float width = world[2].x - world[0].x;
  const float height = world[2].y - world[0].y;
  // The bar's own axis for each side, running against a minus b of an upright rectangle. Such a
  // bar is therefore turned by 180 degrees, and any slant adds to that.
  static constexpr std::array<Vector2, 4> reference{Vector2{0, 1}, Vector2{1, 0}, Vector2{0, -1}, Vector2{-1, 0}};
  for (int i = 0; i < kCount; ++i) {
    RectTransform* edge = edges[i].Get();
    if (!edge) continue;
    const Vector3 a = CornerPosition(i);
    const Vector3 b = CornerPosition((i + 1) % kCount);
    edge->SetPosition({(a.x + b.x) / 2.0f, (a.y + b.y) / 2.0f, 0.0f});
    const Vector2 d = Flat(a) - Flat(b);
    edge->SetLocalRotation(EngineSignedAngle(reference[i], d));
    const float length = Length(d);
    // Upright bars take their length along y and level ones along x. A side 200 long on a display
    // 400 high gets scale 0.5; a display without extent gives 0 instead of a division by zero.
    if (i % 2 == 0) {
      edge->SetLocalScale({kEdgeThickness, height > 0.0f ? length / height : 0.0f, 1.0f});
    } else {
      edge->SetLocalScale({width > 0.0f ? length / width : 0.0f, kEdgeThickness, 1.0f});
    }
  }
}

// Measures from the display's bottom left corner in units of its sides: with a display from x 100
// to 500, a handle at x 200 yields 0.25.
Vector2 CropTab::WorldToQuad(const Corner& corner) const {
  if (!displayRect || !corner.rect) return {};
  const auto world = displayRect->GetWorldCorners();
  const Vector2 size{Length(Flat(world[0]) - Flat(world[3])), Length(Flat(world[0]) - Flat(world[1]))};
  const Vector3 position = corner.rect->Position();
  return {(position.x - world[0].x) / size.x, (position.y - world[0].y) / size.y};
}

// The inverse of WorldToQuad for the point with the corner's index: 0.25 on a display from x 100
// to 500 gives 200. Throws when the quad lacks that point; the depth is 0.
Vector3 CropTab::QuadToWorld(const DataType::Quad& quad, const Corner& corner) const {
  const DataType::Vector2* point = quad.GetPoint(static_cast<int>(corner.id));
  if (!point) throw std::bad_cast();
  if (!displayRect) return {};
  const auto world = displayRect->GetWorldCorners();
  const Vector2 size{Length(Flat(world[0]) - Flat(world[3])), Length(Flat(world[0]) - Flat(world[1]))};
  return {world[0].x + size.x * point->X(), world[0].y + size.y * point->Y(), 0.0f};
}

// Builds a new quad on each call, which the caller owns, with the points in ID order. A missing
// corner contributes (0, 0).
std::unique_ptr<DataType::Quad> CropTab::GetCropQuad() const {
  std::array<std::unique_ptr<DataType::Vector2>, 4> points;
  for (int i = 0; i < kCount; ++i) {
    const Vector2 p = corners[i] ? WorldToQuad(*corners[i]) : Vector2{};
    points[i] = DataType::Creator::Vector2(p.x, p.y);
  }
  return std::make_unique<DataType::Quad>(std::move(points[0]), std::move(points[1]), std::move(points[2]),
                                          std::move(points[3]));
}

}  // namespace TambleEngine::GraphicalInterface::Editor
