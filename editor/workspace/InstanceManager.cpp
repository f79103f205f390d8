/*
 * Places, removes and scales the instances of a scene, keeps the running total of their points,
 * and picks the instance a tap means. CreateInstance places the piece, positions and scales it,
 * registers it for sorting, tells the creation listeners and adds its points; DestroyInstance
 * takes it out of the sorting and the total before removing it. Changes of the total go through
 * SetAssetValues, which refreshes the stats before it notifies. For a tap, GetBestSelection takes
 * the highest score from ScoreSelection, which gathers the hits through Candidate and ranks them
 * by depth, opacity, size and distance from the centre.
 */
#include "editor/workspace/InstanceManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "editing/Instance.h"
#include "editing/Project.h"
#include "editing/Scene.h"
#include "editing/SortOrderManager.h"
#include "editing/Tamble.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/GameObjectValues.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/SheetRenderer.h"
#include "engine_objects/GameObject.h"
#include "engine_objects/Native/GameObject.h"
#include "engine_objects/Texture2D.h"
#include "foundation/Debug.h"
#include "level/Blueprint.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Screen.h"
#include "shell/input/InputHandler.h"
#include "shell/scenes/GraphicalInterfaceManager.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using TAG = InstanceManager::TAG;
using Vec3 = InstanceManager::Vec3;

bool Has(TAG tags, TAG mask) { return Play::TagItem::Contains(tags, mask); }

void LogError(const std::string& message) { Debug::LogError(std::string(InstanceManager::fullClassName) + message); }

float ScreenWidth() { return static_cast<float>(Platform::UI::Screen::Width()); }
float ScreenHeight() { return static_cast<float>(Platform::UI::Screen::Height()); }

const Platform::Render::Camera* WorldCamera() { return InputHandler::CurrentWorldCamera(); }

Vec3 ToScreen(Vec3 world) {
  const Platform::Render::Camera* camera = WorldCamera();
  return camera ? camera->WorldToScreenPoint(world) : world;
}

float BlueprintXScale(const Play::Instance& instance) {
  const Play::Blueprint* blueprint = instance.GetBlueprint();
  const DataType::GameObject* object = blueprint ? blueprint->GetGameObject() : nullptr;
  return object ? GameObjectValues::ScaleOf(*object).x : 0.0f;
}

// Reads the blueprint's value, not the instance's, so an instance takes off on removal what it
// added when placed, as long as the blueprint's value stays the same.
float PointValue(const Play::Instance& instance) {
  const Play::Blueprint* blueprint = instance.GetBlueprint();
  const DataType::GameObject* object = blueprint ? blueprint->GetGameObject() : nullptr;
  return object ? object->GetAssetValue() : 0;
}

DataType::Native::GameObject* NativeOf(const Play::Instance& instance) {
  return dynamic_cast<DataType::Native::GameObject*>(instance.GetGameObject());
}

// The renderer's box with the centre moved to z 0, as the tap tests see it.
std::optional<EditorBounds> FlatBounds(Platform::Render::MeshRenderer& renderer) {
  std::optional<EditorBounds> bounds = SheetRenderer::WorldBounds(renderer);
  if (bounds) bounds->center.z = 0;
  return bounds;
}

const DataType::Texture2D* AsTexture(DataType::SuperDataType* texture) {
  return dynamic_cast<const DataType::Texture2D*>(texture);
}

bool InsideTexture(const DataType::Texture2D& texture, int x, int y) {
  return x >= 0 && y >= 0 && x < texture.GetWidth() && y < texture.GetHeight();
}

}  // namespace

// --- Records ---

InstanceManager::AssetValueStats::AssetValueStats()
    : currValue_(0), currNormalizedValue_(0), maxValue_(0), isValid_(false) {}

// The normalised value stops at 1, while validity tests the raw one and ends at the limit itself:
// a total equal to maxProjectAssetValue is no longer valid.
InstanceManager::AssetValueStats::AssetValueStats(float currValue, float maxValue)
    : currValue_(currValue),
      currNormalizedValue_(std::min(1.0f, currValue / maxProjectAssetValue)),
      maxValue_(maxValue),
      isValid_(currValue < maxProjectAssetValue) {}

InstanceManager::InstanceCallback::InstanceCallback(InstanceFunction action, bool repeatCall, std::string name,
                                                    TAG filter)
    : repeat(repeatCall), instanceCallback(std::move(action)), instanceName(std::move(name)), tag(filter) {}

InstanceManager::InstanceCallback::InstanceCallback(Action action, bool repeatCall, std::string name, TAG filter)
    : repeat(repeatCall), callback(std::move(action)), instanceName(std::move(name)), tag(filter) {}

// Decides whether a listener wants this instance. TAG::ALL skips the tag test and an empty name
// the name test. The name is matched as a case-sensitive part of the object's name, so "Tree" also
// matches "BigTree2"; with a name set, an instance without a game object does not match.
bool InstanceManager::InstanceCallback::Matches(const Play::Instance& instance) const {
  if (tag != TAG::ALL && !Has(instance.GetTag(), tag)) return false;
  if (instanceName.empty()) return true;
  const DataType::GameObject* object = instance.GetGameObject();
  return object && object->GetName().find(instanceName) != std::string::npos;
}

void InstanceManager::InstanceCallback::Invoke(Play::Instance& instance) const {
  if (instanceCallback) instanceCallback(instance);
  if (callback) callback();
}

// Sums the weighted parts. It adds to finalValue instead of setting it, so it must run once per
// record, after the inputs are known. Closeness to the centre counts for objects under half the
// screen: full weight at distance 0, none from DISTANCEMAXAFFECT on. A smaller object gains more
// from its size: 0.2 of the screen earns 0.8 of SCREENSIZEMULT.
void InstanceManager::InstanceSelect::CalculateFinalValue() {
  if (screenSize < 0.5f) {
    finalValue += DISTANCECENTERMULT * (1.0f - std::min(distanceFromCenter / DISTANCEMAXAFFECT, 1.0f));
  }
  if (isOpaquePixel) finalValue += OPAQUEADD;
  if (isImportantInstance) finalValue += IMPORTANTADD;
  if (isBlockTag) finalValue += BLOCKTAGADD;
  finalValue += ZORDERMULT * zOrderValue + SCREENSIZEMULT * (1.0f - screenSize);
}

bool InstanceManager::InstanceSelect::SortByZ(const InstanceSelect& a, const InstanceSelect& b) {
  auto zOf = [](const InstanceSelect& select) {
    const DataType::GameObject* object = select.instance ? select.instance->GetGameObject() : nullptr;
    return object ? GameObjectValues::PositionOf(*object).z : 0.0f;
  };
  return zOf(a) < zOf(b);
}

// --- Lifecycle and the points budget ---

void InstanceManager::Init() {
  // Listeners registered before Init are dropped here. The points total is left alone.
  onCreateCallbackList.clear();
  onAssetValuesChanged = nullptr;
  InstanceEffectManager::StopAnimatePromptSelectInstance();
}

void InstanceManager::SetAssetValues(float total) {
  runningAssetValue = total;
  // A total of 0 or less is shown as 1 in the stats, while runningAssetValue keeps the true
  // figure: adding 5 points to an empty project gives 5, not 6.
  const float stored = total <= 0 ? 1.0f : total;
  assetValueStats = AssetValueStats(stored, maxProjectAssetValue);
  if (onAssetValuesChanged) onAssetValuesChanged();
}

void InstanceManager::ChangeProjectAssetValues(const Play::Instance& instance, InstanceAction action) {
  const float sign = action == InstanceAction::ADDED ? 1.0f : -1.0f;
  SetAssetValues(runningAssetValue + sign * PointValue(instance));
}

// Counts the whole project afresh and replaces the running total, whereas ChangeProjectAssetValues
// adjusts it by one instance. Without a project the total becomes 0.
void InstanceManager::ValidateProjectAssetValues() {
  float total = 0;
  if (const Edit::Project* project = EditorManager::EditingProject()) {
    for (const Play::Instance* instance : project->GetInstances(nullptr)) total += PointValue(*instance);
  }
  SetAssetValues(total);
}

// --- Scale ---

float InstanceManager::GetScaleStart(const Play::Instance& instance) {
  const TAG tags = instance.GetTag();
  // The tags are tested in this order, so an Objective or ContentObject that is also a MapObject
  // still starts at its blueprint's scale.
  if (Has(tags, TAG::Objective) || Has(tags, TAG::ContentObject)) return BlueprintXScale(instance);
  if (Has(tags, TAG::MapObject)) return mapInitScale;
  LogError("InitScaleThresholds: Can not find tag.");
  // Kept visible: a start scale of 0 would place an object nobody can see.
  return BlueprintXScale(instance);
}

std::pair<float, float> InstanceManager::GetScaleRange(const Play::Instance& instance) {
  const TAG tags = instance.GetTag();
  if (Has(tags, TAG::LockScale) || Has(tags, TAG::Objective)) {
    // Both ends are the same, which makes SetScaleInstance clamp a request back to the blueprint's
    // size.
    const float b = BlueprintXScale(instance);
    return {b, b};
  }
  const DataType::GameObject* object = instance.GetGameObject();
  if (!object) return {0, 0};
  const float low = object->GetScaleMin();
  const float high = object->GetScaleMax();
  const Vec3 scale = GameObjectValues::ScaleOf(*object);
  if (scale.x > high || scale.y > high || std::abs(scale.x) < low || std::abs(scale.y) < low) {
    LogError(
        ": Instance was outside of minimum or maximum scale values, make sure the standard asset start value is always "
        "between its minimum and maximum scale.");
  }
  return {low, high};
}

void InstanceManager::SetScaleInstance(float scale, Play::Instance& instance, bool allowModifyScaleMinMax) {
  DataType::GameObject* object = instance.GetGameObject();
  if (!object) return;
  if (allowModifyScaleMinMax) {
    // Widens the limits before the clamp below reads them, leaving at least 1 of room above the
    // new size: limits of 1 to 4 and a scale of 6 become 1 to 7.
    const float magnitude = std::abs(scale);
    object->SetScaleMinMax(std::min(object->GetScaleMin(), magnitude),
                           std::max(object->GetScaleMax(), magnitude + 1.0f));
  }
  const auto [a, b] = GetScaleRange(instance);
  // A negative scale mirrors the object, so its limits are mirrored too: with a range of 0.5 to 3,
  // -5 becomes -3. Taking the larger of a and b as the upper bound keeps the clamp's bounds in
  // order.
  scale = scale > 0 ? std::clamp(scale, a, std::max(a, b)) : std::clamp(scale, -std::max(a, b), -a);
  object->SetScale(scale, scale, 1);
}

// --- Creation listeners ---

template <class Function>
InstanceManager::CallbackHandle InstanceManager::Register(Function action, bool repeat, const std::string& name,
                                                          TAG tag) {
  if (!action) {
    LogError(": Tried registering null callback.");
    return nullptr;
  }
  auto made = std::make_shared<InstanceCallback>(std::move(action), repeat, name, tag);
  onCreateCallbackList.push_back(made);
  return made;
}

InstanceManager::CallbackHandle InstanceManager::RegisterOnCreateInstanceCallback(
    InstanceFunction action, bool repeat, const std::string& specificInstanceName, TAG specificInstanceTag) {
  return Register(std::move(action), repeat, specificInstanceName, specificInstanceTag);
}

InstanceManager::CallbackHandle InstanceManager::RegisterOnCreateInstanceCallback(
    Action action, bool repeat, const std::string& specificInstanceName, TAG specificInstanceTag) {
  return Register(std::move(action), repeat, specificInstanceName, specificInstanceTag);
}

void InstanceManager::UnRegisterOnCreateInstanceCallback(const CallbackHandle& handle) {
  if (!handle) {
    LogError(": Tried unregistering null callback.");
    return;
  }
  // Compares handles, not contents, so two listeners registered alike stay separate. A handle
  // already gone from the list, such as a one-time listener that has fired, removes nothing.
  std::erase(onCreateCallbackList, handle);
}

void InstanceManager::RunCreationListeners(Play::Instance& instance) {
  // Newest first; a listener may register or remove others while it runs,
  // so each one is looked up again by its handle.
  const std::vector<CallbackHandle> listeners = onCreateCallbackList;
  // The loop walks the copy: a listener registered meanwhile waits for the next instance, and one
  // erased from the list meanwhile is still called, its record kept alive by the copy.
  for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
    const CallbackHandle& listener = *it;
    if (!listener->Matches(instance)) continue;
    listener->Invoke(instance);
    // A one-time listener is spent by a match; one that did not match stays for a later instance.
    if (!listener->repeat) std::erase(onCreateCallbackList, listener);
  }
}

// --- Placing and removing ---

Play::Instance* InstanceManager::CreateInstance(Play::Blueprint& blueprint, float viewportX, float viewportY,
                                                Edit::Scene& scene, bool useDefaultScaleValue, float zValue,
                                                InstanceEffectManager::EffectType effectType) {
  Play::Instance* instance = Play::Instance::Place(scene, std::make_unique<Edit::Instance>(scene, blueprint));
  // An instance without a game object is returned as it is, with no sorting, listeners or points.
  if (!instance || !instance->GetGameObject()) return instance;
  if (Has(instance->GetTag(), TAG::Collectable)) scene.AddCollectable();
  // Negative infinity is the caller's way of asking for the front. The object then starts at z 0,
  // and PlaceFront is called once it is registered for sorting.
  const bool inFront = zValue == -std::numeric_limits<float>::infinity();
  Vec3 world{viewportX, viewportY, 0};
  if (const Platform::Render::Camera* camera = WorldCamera())
    world = camera->ViewportToWorldPoint({viewportX, viewportY, 0});
  instance->GetGameObject()->SetPosition(world.x, world.y, inFront ? 0.0f : zValue);
  const float scale = useDefaultScaleValue ? GetScaleStart(*instance) : BlueprintXScale(*instance);
  instance->GetGameObject()->SetScale(scale, scale, 1);
  SortOrderManager::RegisterInstance(instance);
  if (inFront) SortOrderManager::PlaceFront(instance, false);
  InstanceEffectManager::PlayCreateInstanceEffect(instance, effectType);
  // The map is the player's drawing, not a piece they place: those who wait
  // for a placed piece (the tutorial's first step) do not hear of it.
  if (!Has(instance->GetTag(), TAG::MapObject)) RunCreationListeners(*instance);
  // The points come last, so a listener that reads the stats still sees the total without this
  // instance.
  ChangeProjectAssetValues(*instance, InstanceAction::ADDED);
  return instance;
}

void InstanceManager::DestroyInstance(Play::Instance* instance) {
  if (!instance) return;
  SortOrderManager::UnRegisterInstance(instance);
  // The points are read through the instance, so this has to come before Remove.
  ChangeProjectAssetValues(*instance, InstanceAction::REMOVED);
  instance->Remove(false);
}

void InstanceManager::RemoveInstancesByTag(TAG tag) {
  const Edit::Project* project = EditorManager::EditingProject();
  if (!project) return;
  for (Play::Resource* resource : project->GetAllResources()) {
    auto* scene = dynamic_cast<Play::Scene*>(resource);
    if (!scene) continue;
    for (Play::Instance* instance : scene->GetInstanceList(tag)) DestroyInstance(instance);
  }
}

void InstanceManager::ClampAllInstancesToInsideBounds() {
  const Edit::Project* project = EditorManager::EditingProject();
  if (!project) return;
  for (Play::Instance* instance : project->GetInstances(nullptr)) {
    const Play::Blueprint* blueprint = instance->GetBlueprint();
    DataType::GameObject* object = instance->GetGameObject();
    // A blueprint with "Standard_Frame" in its name is exempt and may lie outside the bounds.
    if (!object || (blueprint && blueprint->GetName().find("Standard_Frame") != std::string::npos)) continue;
    const Vec3 position = GameObjectValues::PositionOf(*object);
    if (EditorManager::IsInsideEditorBounds({position.x, position.y})) continue;
    const auto closest = EditorManager::GetClosestPointEditorBounds({position.x, position.y});
    object->SetPosition(closest.x, closest.y, position.z);
  }
}

// --- Picking ---

InstanceManager::ScreenRect InstanceManager::GetInputRect(const EditorBounds& bounds, float sizeScreenMult) {
  const Vec3 c = bounds.center;
  const Vec3 e = bounds.extents;
  const Vec3 upperLeft = ToScreen({c.x - e.x, c.y + e.y, c.z});
  const Vec3 lowerRight = ToScreen({c.x + e.x, c.y - e.y, c.z});
  const Vec3 centre = ToScreen(c);
  // Small or thin objects get a rectangle large enough to tap, centred on the object. On a 1080 by
  // 1920 screen a factor of 0.1 makes each side at least 192 pixels, so 50 by 400 becomes 192 by
  // 400.
  const float least = std::max(ScreenWidth(), ScreenHeight()) * sizeScreenMult;
  const float width = std::max(std::abs(lowerRight.x - upperLeft.x), least);
  const float height = std::max(std::abs(upperLeft.y - lowerRight.y), least);
  return {centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
}

std::pair<float, float> InstanceManager::GetInstanceViewSize(const ScreenRect& rect) {
  return {rect.width / ScreenWidth(), rect.height / ScreenHeight()};
}

bool InstanceManager::IsValidSelectionInstanceSize(Platform::Render::MeshRenderer* renderer) {
  if (GraphicalInterfaceManager::CurrentSectionType() != GraphicalInterfaceManager::SectionType::EDITOR) return true;
  if (!renderer) {
    LogError("Didn't find a renderer on this transform.");
    return false;
  }
  const std::optional<EditorBounds> bounds = FlatBounds(*renderer);
  if (!bounds) return false;
  // Measures the enlarged tap rectangle, not the object itself: the 192 pixel minimum on a 1080
  // wide screen is already 0.18 of the width.
  const auto [w, h] = GetInstanceViewSize(GetInputRect(*bounds, 0.1f));
  return w <= minimumInstanceSelectionSize && h <= minimumInstanceSelectionSize;
}

// Tells whether the sheet has a visible pixel under the point. It carries the world point back
// into the sheet's own space, turns it into a pixel index and reads the alpha there. A missing
// sheet, texture or transform counts as not opaque.
bool InstanceManager::IsOpaqueAt(const Play::Instance& instance, const EditorBounds& bounds, Vec3 worldPoint) {
  const Play::Blueprint* blueprint = instance.GetBlueprint();
  const Edit::Tamble* sheet = blueprint ? blueprint->GetResource<Edit::Tamble>() : nullptr;
  if (!sheet) return false;
  // The box is flat and sits at the instance's depth: only x and y count.
  const Vec3 low = bounds.Min();
  const Vec3 high = bounds.Max();
  if (worldPoint.x < low.x || worldPoint.x > high.x || worldPoint.y < low.y || worldPoint.y > high.y) return false;
  const DataType::Native::GameObject* object = NativeOf(instance);
  const Platform::Engine::SceneObject* root = object ? object->GetGameObject() : nullptr;
  const Platform::Engine::Transform* transform = root ? Platform::Engine::Transform::Of(*root) : nullptr;
  const DataType::Texture2D* colour = AsTexture(sheet->GetColorTexture());
  const DataType::Texture2D* shown = AsTexture(sheet->GetDisplayTexture());
  if (!transform || !colour || !shown) return false;
  Platform::Engine::Affine2D toLocal;
  if (!transform->LocalToWorld().Inverse(toLocal)) return false;
  double localX = 0;
  double localY = 0;
  toLocal.Apply(worldPoint.x, worldPoint.y, localX, localY);
  // Local coordinates run from -0.5 to 0.5 across the sheet: 0.25 on a 512 wide texture gives
  // pixel 384. The floor is needed because a cast rounds toward 0 and would turn -0.3 into pixel
  // 0, inside the texture.
  const int x = static_cast<int>(std::floor((localX + 0.5) * colour->GetWidth()));
  const int y = static_cast<int>(std::floor((localY + 0.5) * colour->GetHeight()));
  // A rotated sheet's box reaches past its corners, and the display texture
  // may be smaller than the colour texture: such points show nothing.
  if (!InsideTexture(*colour, x, y) || !InsideTexture(*shown, x, y)) return false;
  float r = 0;
  float g = 0;
  float b = 0;
  float a = 0;
  shown->GetPixel(x, y, r, g, b, a);
  return a > 0.01f;
}

// Builds the record of one instance if the point hits its tap rectangle. Depth rank and final
// score are left to ScoreSelection, which needs the whole set of hits for them.
std::optional<InstanceManager::InstanceSelect> InstanceManager::Candidate(Play::Instance* instance, Vec3 worldPoint,
                                                                          Vec3 screenPoint) {
  if (!instance || !Has(instance->GetTag(), TAG::Transformable)) return std::nullopt;
  DataType::Native::GameObject* object = NativeOf(*instance);
  Platform::Render::MeshRenderer* renderer = object ? SheetRenderer::Of(*object) : nullptr;
  if (!renderer || !IsValidSelectionInstanceSize(renderer)) return std::nullopt;
  const std::optional<EditorBounds> bounds = FlatBounds(*renderer);
  if (!bounds) return std::nullopt;
  const ScreenRect rect = GetInputRect(*bounds, 0.1f);
  if (!rect.Contains(screenPoint.x, screenPoint.y)) return std::nullopt;
  InstanceSelect select(instance);
  select.screenSize = std::max(rect.width / ScreenWidth(), rect.height / ScreenHeight());
  const Vec3 centre = ToScreen(bounds->center);
  // Each axis is divided by its own screen side, so 108 pixels across a 1080 wide screen count as
  // 0.1.
  select.distanceFromCenter =
      std::hypot((screenPoint.x - centre.x) / ScreenWidth(), (screenPoint.y - centre.y) / ScreenHeight());
  select.isImportantInstance = object->GetName().find("Player") != std::string::npos;
  select.isBlockTag = InstanceHandler::IsBlockTag(instance->GetTag());
  select.isOpaquePixel = IsOpaqueAt(*instance, *bounds, worldPoint);
  return select;
}

std::vector<InstanceManager::InstanceSelect> InstanceManager::ScoreSelection(Vec3 worldPoint, Edit::Scene& scene,
                                                                             const std::vector<TAG>& tags) {
  worldPoint.z = 0;
  const Vec3 screenPoint = ToScreen(worldPoint);
  std::vector<InstanceSelect> candidates;
  for (const TAG tag : tags) {
    for (Play::Instance* instance : scene.GetInstanceList(tag)) {
      if (auto select = Candidate(instance, worldPoint, screenPoint)) candidates.push_back(*select);
    }
  }
  // Smallest z first, which is the nearest. The stable sort keeps hits of equal z in the order
  // they were gathered.
  std::stable_sort(candidates.begin(), candidates.end(), InstanceSelect::SortByZ);
  bool opaqueTaken = false;
  for (InstanceSelect& select : candidates) {
    // The nearest opaque hit keeps its bonus; those behind it lose theirs, since it covers them at
    // this point.
    if (opaqueTaken) select.isOpaquePixel = false;
    opaqueTaken = opaqueTaken || select.isOpaquePixel;
  }
  // The farthest gets 1 / n, the nearest 1.
  const float step = candidates.empty() ? 0.0f : 1.0f / static_cast<float>(candidates.size());
  float accumulated = 0;
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    accumulated += step;
    it->zOrderValue = accumulated;
    it->CalculateFinalValue();
  }
  return candidates;
}

// Gives null when nothing is hit. The best record lives in the local list, so its instance pointer
// is handed out and not the record.
Play::Instance* InstanceManager::GetBestSelection(Vec3 worldPoint, Edit::Scene& scene, const std::vector<TAG>& tags) {
  const std::vector<InstanceSelect> candidates = ScoreSelection(worldPoint, scene, tags);
  const InstanceSelect* best = nullptr;
  // From the farthest to the nearest; a tie keeps the farther one.
  for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
    if (!best || it->finalValue > best->finalValue) best = &*it;
  }
  return best ? best->instance : nullptr;
}

// Unlike Init, this also clears the points total and its stats, and it leaves the running effects
// alone.
void InstanceManager::ResetForTests() {
  onCreateCallbackList.clear();
  onAssetValuesChanged = nullptr;
  assetValueStats = AssetValueStats();
  runningAssetValue = 0;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
