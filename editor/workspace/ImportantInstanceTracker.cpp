/*
 * Keeps two screen markers on the player and goal instances of the edited project. Init looks both
 * up and stores them as references; UpdateCall resolves them again in each frame step and decides
 * whether the markers show. When they do, Place sets a marker's anchor, direction and fade from
 * the instance's screen position, KeepClear shifts that anchor off covered rectangles, and Draw
 * comes last. This order matters: KeepClear reads the anchor Place has written, and the goal's
 * turn needs the label rectangle returned by the player's.
 */
#include "editor/workspace/ImportantInstanceTracker.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "editing/Project.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/InstanceInfoBar.h"
#include "editor/workspace/WorldEditorBase.h"
#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"
#include "level/Blueprint.h"
#include "level/Instance.h"
#include "level/TagItem.h"
#include "platform/engine/World.h"
#include "platform/render/CameraComponent.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "play_screen/UICameraManager.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

// The editor's ribbon across the top of the screen, which a marker keeps out of.
constexpr float ribbonShare = 0.13f;
// The share of a marker's height its label takes up, about its middle.
constexpr float labelShare = 0.45f;

// A normal set of one fading graphic: the marker's own look.
FollowObject MarkerWithNormalSet() {
  FollowObject marker;
  marker.followGraphicDict[FollowObject::GraphicType::NORMAL].followGraphics.push_back({});
  // BUILDTOREACH gets a graphic of its own, apart from NORMAL's. Place fades only the set that is
  // current, so each set carries its own alpha.
  marker.followGraphicDict[FollowObject::GraphicType::BUILDTOREACH].followGraphics.push_back({});
  return marker;
}

// The instance named so; in projects whose instances carry their
// blueprint's generated name, the first instance of the blueprint that
// matches.
Play::Instance* FindImportant(const Edit::Project& project, const std::string& name,
                              bool (*matches)(const Play::Blueprint&)) {
  // An exact name wins over any blueprint match, even if a matching instance comes earlier in the
  // list.
  if (Play::Instance* named = project.FindInstance(name)) return named;
  for (Play::Instance* instance : project.GetInstances(nullptr)) {
    const Play::Blueprint* blueprint = instance->GetBlueprint();
    // An instance without a blueprint is skipped, as the matchers take a reference and cannot be
    // given null.
    if (blueprint && matches(*blueprint)) return instance;
  }
  return nullptr;
}

bool IsPlayer(const Play::Blueprint& blueprint) {
  return Play::TagItem::Contains(blueprint.GetTag(), Play::TagItem::TAG::Player);
}

bool IsGoal(const Play::Blueprint& blueprint) {
  // Either the tag or the name is enough. The name test is case-sensitive and matches anywhere, so
  // "BigGoalFlag" counts and "goalpost" does not.
  return Play::TagItem::Contains(blueprint.GetTag(), Play::TagItem::TAG::Goal) ||
         blueprint.GetName().find("Goal") != std::string::npos;
}

}  // namespace

ImportantInstanceTracker::ImportantInstanceTracker()
    : playerFollower(MarkerWithNormalSet()), goalFollower(MarkerWithNormalSet()) {}

ImportantInstanceTracker* ImportantInstanceTracker::Instance() {
  const auto found = Platform::Engine::World::FindComponents<ImportantInstanceTracker>(true);
  // Too many trackers is only logged, and the first one found still serves; with none, callers get
  // null and do nothing.
  if (found.size() > 1) {
    Debug::LogError(std::string(className) +
                    ": Found too many objects in the scene, remove one. Found: " + std::to_string(found.size()));
  }
  if (found.empty()) {
    Debug::LogError(
        "Couldn't find the ImportantInstanceTracker, there needs to be one in the scene for the editor to work. Drag "
        "it out!");
    return nullptr;
  }
  return found.front();
}

void ImportantInstanceTracker::Init() {
  ImportantInstanceTracker* tracker = Instance();
  if (!tracker) return;
  tracker->GetSceneObject().SetActive(true);
  // A project without a player or goal shows no markers, rather than
  // pointing at the last project's.
  tracker->playerTransform.Reset();
  tracker->goalTransform.Reset();
  // With no project open both references stay reset, so UpdateCall hides the markers although
  // isInit becomes true below.
  if (Edit::Project* project = EditorManager::EditingProject()) {
    tracker->playerTransform = InstanceReference(FindImportant(*project, "Player", IsPlayer));
    tracker->goalTransform = InstanceReference(FindImportant(*project, "Goal", IsGoal));
  }
  // Only the first Init puts the followers back to their starting look. Later calls swap the
  // instances but keep the graphic type last chosen through SetGraphics.
  if (!tracker->isInit) {
    tracker->playerFollower.Clear();
    tracker->goalFollower.Clear();
  }
  tracker->isInit = true;
}

void ImportantInstanceTracker::Clear() {
  ImportantInstanceTracker* tracker = Instance();
  if (!tracker) return;
  tracker->playerFollower.Clear();
  tracker->goalFollower.Clear();
}

void ImportantInstanceTracker::Place(FollowObject& marker, Play::Instance& instance) {
  UICameraManager::Camera* camera = UICameraManager::WorldCamera();
  DataType::GameObject* gameObject = instance.GetGameObject();
  // Without a camera or game object the marker keeps the anchor, direction and alpha of its last
  // placement.
  if (!camera || !gameObject) return;
  const auto world = gameObject->Position();
  const auto screen = camera->View().WorldToScreenPoint({world.x, world.y, world.z});
  // Positions become fractions of the screen, 0 to 1 on each axis, with the centre at 0.5. Width
  // and height are divided separately, so the circle of `radius` is an ellipse in pixels on a
  // screen that isn't square.
  const float vx = screen.x / static_cast<float>(Platform::UI::Screen::Width());
  const float vy = screen.y / static_cast<float>(Platform::UI::Screen::Height());
  const float dx = vx - 0.5f;
  // The distance is measured from the resting point above the instance, not from the instance
  // itself. An instance at the exact centre gives dy = 0.065 and an anchor of (0.5, 0.565).
  const float dy = vy + restingOffset - 0.5f;
  const float m = std::hypot(dx, dy);
  // At the exact centre there is no direction; zero avoids a division by zero and leaves the
  // anchor at (0.5, 0.5).
  const float nx = m > 0 ? dx / m : 0;
  const float ny = m > 0 ? dy / m : 0;
  // Beyond the circle the distance is cut to the radius while the direction stays. With vx = 1 and
  // vy = 0.435, m is 0.5, reach is 0.38 and the anchor becomes (0.88, 0.5).
  const float reach = std::min(m, radius);
  marker.anchor = {0.5f + nx * reach, 0.5f + ny * reach};
  if (m < radius) {
    marker.rotateUp = {0, 1};
  } else {
    // Its downward side points from the circle towards the instance.
    const float ux = 0.5f - vx;
    const float uy = 0.5f - vy;
    const float length = std::hypot(ux, uy);
    marker.rotateUp = length > 0 ? Platform::Engine::Vec2{ux / length, uy / length} : Platform::Engine::Vec2{0, 1};
  }
  // Opaque is as far as transparency goes.
  const float alpha = std::clamp(m * 2.5f - radius, 0.35f, 1.0f);
  // Alpha grows with the distance from the centre: it stays at 0.35 up to m = 0.292, is 0.57 at
  // the circle's edge (0.38 * 2.5 - 0.38) and reaches 1 at m = 0.552. Graphics without doFade keep
  // their own alpha.
  for (FollowObject::FollowGraphic& graphic : marker.CurrentFollowGraphic())
    if (graphic.doFade) graphic.alpha = alpha;
}

Platform::Engine::Vec2 ImportantInstanceTracker::ClearOf(Platform::Engine::Vec2 centre, Platform::Engine::Vec2 size,
                                                         const std::vector<InstanceManager::ScreenRect>& covered,
                                                         float screenHeight, float topMargin) {
  auto overlapping = [&](Platform::Engine::Vec2 at) -> const InstanceManager::ScreenRect* {
    // The comparisons are strict, so a marker whose edge just meets a rectangle's edge counts as
    // clear. Without that, a marker moved flush against a rectangle would still overlap it.
    for (const InstanceManager::ScreenRect& rect : covered) {
      if (at.x - size.x / 2 < rect.x + rect.width && at.x + size.x / 2 > rect.x &&
          at.y - size.y / 2 < rect.y + rect.height && at.y + size.y / 2 > rect.y)
        return &rect;
    }
    return nullptr;
  };
  // Each step clears one rectangle, so as many steps as rectangles suffice.
  auto moved = [&](bool up) {
    Platform::Engine::Vec2 at = centre;
    // Each pass starts from `centre` and moves one way only, so a rectangle already cleared is not
    // met again.
    for (std::size_t step = 0; step <= covered.size(); ++step) {
      const InstanceManager::ScreenRect* rect = overlapping(at);
      if (!rect) break;
      // For a marker 40 high at y = 100 and a rectangle from 90 to 120, going up gives 120 + 20 =
      // 140 and going down gives 90 - 20 = 70.
      at.y = up ? rect->y + rect->height + size.y / 2 : rect->y - size.y / 2;
    }
    return at;
  };
  const Platform::Engine::Vec2 above = moved(true);
  // The limit applies to the marker's top edge. With a height of 1000 and a margin of 130, a
  // marker 40 high may be centred at 850 at most before the downward pass is used instead.
  if (above.y + size.y / 2 <= screenHeight - topMargin) return above;
  return moved(false);
}

std::optional<InstanceManager::ScreenRect> ImportantInstanceTracker::KeepClear(
    FollowObject& marker, const std::optional<InstanceManager::ScreenRect>& otherLabel) {
  if (!marker.rootObject) return std::nullopt;
  std::vector<InstanceManager::ScreenRect> covered;
  if (const InstanceInfoBar* bar = InstanceInfoBar::Existing()) covered = bar->CoveredRects();
  if (otherLabel) covered.push_back(*otherLabel);
  // The marker's size in screen pixels, as its canvas last laid it out.
  const auto rect = marker.rootObject->GetRect();
  // Two opposite corners give the size whichever way the axes run, since only the absolute
  // differences are used.
  const auto low = marker.rootObject->LocalPointToScreen({rect.x, rect.y});
  const auto high = marker.rootObject->LocalPointToScreen({rect.x + rect.width, rect.y + rect.height});
  const Platform::Engine::Vec2 size{std::abs(high.x - low.x), std::abs(high.y - low.y)};
  const float width = static_cast<float>(Platform::UI::Screen::Width());
  const float height = static_cast<float>(Platform::UI::Screen::Height());
  // A marker not laid out yet has no area to keep clear, and a zero screen size would divide by
  // zero below. The anchor from Place then stands, and no label is reported.
  if (size.x <= 0 || size.y <= 0 || width <= 0 || height <= 0) return std::nullopt;
  const Platform::Engine::Vec2 centre{marker.anchor.x * width, marker.anchor.y * height};
  const Platform::Engine::Vec2 clear = ClearOf(centre, size, covered, height, height * ribbonShare);
  marker.anchor = {clear.x / width, clear.y / height};
  // Moved below its instance, the marker points up at it.
  if (clear.y < centre.y && marker.rotateUp.y > 0) marker.rotateUp = {-marker.rotateUp.x, -marker.rotateUp.y};
  // Its label: the middle of the marker, about as high as a line of its text.
  const float labelHeight = size.y * labelShare;
  // The rectangle is as wide as the marker but only 45% as high: a marker 100 pixels high reports
  // a band of 45 about its centre. The other marker may therefore overlap the rest of this one.
  return InstanceManager::ScreenRect{clear.x - size.x / 2, clear.y - labelHeight / 2, size.x, labelHeight};
}

void ImportantInstanceTracker::UpdateCall() {
  ImportantInstanceTracker* tracker = Instance();
  if (!tracker) return;
  Play::Instance* player = tracker->playerTransform.Get();
  Play::Instance* goal = tracker->goalTransform.Get();
  // Only over the level's own editing page: the photo and other pages of the editor show no markers.
  const bool editingPage = dynamic_cast<const WorldEditorBase*>(UIObject::CurrentUIObject()) != nullptr;
  // Both instances are required, so a project with a player but no goal shows neither marker. The
  // result is stored because RootShown() reports it.
  tracker->rootShown = EditorManager::Mode() != EditorManager::EditorMode::PLAY && tracker->isInit && player && goal &&
                       tracker->isActive && editingPage;
  if (Platform::UI::RectTransform* root = tracker->graphicsRoot) {
    // The scene object is switched only when its state differs, not on every frame step.
    if (root->GetSceneObject().ActiveSelf() != tracker->rootShown) root->GetSceneObject().SetActive(tracker->rootShown);
  }
  if (!tracker->rootShown) return;
  Place(tracker->playerFollower, *player);
  Place(tracker->goalFollower, *goal);
  // The goal's label also keeps off the player's.
  KeepClear(tracker->goalFollower, KeepClear(tracker->playerFollower, std::nullopt));
  // Drawing waits until both anchors are final.
  tracker->playerFollower.Draw();
  tracker->goalFollower.Draw();
}

void ImportantInstanceTracker::SetActive(bool active) {
  // Only the flag changes here; the widgets follow at the next UpdateCall.
  if (ImportantInstanceTracker* tracker = Instance()) tracker->isActive = active;
}

void ImportantInstanceTracker::SetGraphics(GraphicObjectType objectType, GraphicType key) {
  ImportantInstanceTracker* tracker = Instance();
  if (!tracker) return;
  if (!tracker->isInit) {
    Debug::Log(std::string(className) + ": Wasn't initialized yet.");
    return;
  }
  switch (objectType) {
    case GraphicObjectType::PLAYER: tracker->playerFollower.SetGraphicType(key); return;
    case GraphicObjectType::GOAL: tracker->goalFollower.SetGraphicType(key); return;
  }
  // Both enumerators return inside the switch, so this is reached only by a value cast from
  // outside the enum.
  Debug::Log(std::string(className) + ": Invalid graphic object type.");
}

}  // namespace TambleEngine::GraphicalInterface::Editor
