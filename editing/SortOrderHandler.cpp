/*
 * Orders the instances of one tag and writes their z values so that depth follows that order. Set
 * checks and stores the range, and has to succeed before the list can be managed.
 * UpdateCurrentInstanceList is the hub: it fetches the instances from the scene, SortCurrentScene
 * orders them and ClampAllToThreshold spaces them, while registering and placing change the list
 * or a depth and then call it. The list holds plain pointers it does not own, so it has to be
 * refreshed when the scene's instances change.
 */
#include "editing/SortOrderHandler.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <string>

#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/Scene.h"
#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"
#include "level/Blueprint.h"
#include "level/Camera.h"
#include "level/Instance.h"
#include "platform/render/Camera.h"
#include "shell/input/InputHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

constexpr std::string_view notSet = ": Hasn't been set, make sure to call the set method before calling other methods.";
constexpr std::string_view noVariable = ": Tried getting variable, but it was null.";
// Limits for the step of ZDiff: the lower one stops a long list from shrinking the step towards
// nothing, the upper one keeps a short list close together.
constexpr float minimumStep = 0.001f;
constexpr float maximumStep = 0.5f;

int SortZIndexOf(const Play::Instance& instance) {
  const Play::Blueprint* blueprint = instance.GetBlueprint();
  return blueprint != nullptr ? blueprint->SortZIndex() : 0;
}

// Degrees as the engine reports them, 0 to 360.
float ReportedAngle(float degrees) {
  // fmod keeps the sign of its input: -90 stays -90 and then becomes 270, while 450 becomes 90.
  const float wrapped = std::fmod(degrees, 360.0f);
  return wrapped < 0 ? wrapped + 360.0f : wrapped;
}

}  // namespace

void SortOrderHandler::LogError(std::string_view message) const {
  Debug::LogError(std::string(fullClassName) + std::string(message));
}

void SortOrderHandler::Set(Edit::Project* project, TAG tag, Range range, float nearClip) {
  const Platform::Render::Camera* camera = InputHandler::CurrentWorldCamera();
  // A refusal here or by the range check returns before the reset below, so an earlier set stays
  // in force. The camera refusals come after the reset and leave the handler unset.
  if (project == nullptr || camera == nullptr) {
    LogError(": Tried setting with null references.");
    return;
  }
  if (range.y < 0 || range.x > range.y || range.x < 0) {
    LogError(": Passed incorrect Z thresholds, make sure they are bigger than zero and that x is smaller than y.");
    return;
  }
  // Whatever the camera says, the former order is gone.
  currentProject = nullptr;
  currentCamera = nullptr;
  currentInstanceList.reset();
  // The two camera tests that follow are negated comparisons, so a NaN depth or angle is refused
  // as well.
  const float cameraZ = camera->Position().z;
  // A camera off z 0 would put the range where the camera cannot see it.
  // Refused like a rotated camera: quitting would lose the player's edits.
  if (!(std::abs(cameraZ) <= 0.001f)) {
    LogError(": The camera that was provided had incorrect Z value, make sure its Z value is always 0");
    return;
  }
  // The camera turns about the view axis only; the other two angles are 0.
  if (!(ReportedAngle(camera->Rotation()) <= 1.0f)) {
    LogError(
        ": The camera that was provided was rotated, that is not allowed. Make sure your camera has a rotation of (0, "
        "0, 0)");
    return;
  }
  // IsSet looks at these two pointers, so they are stored after the last check. The range is kept
  // twice: as passed in, for the width in ZDiff, and shifted by the camera's z, for placing and
  // testing.
  currentProject = project;
  currentCamera = camera;
  cameraNearClipPlane = nearClip;
  currentTag = tag;
  initValueZThreshold = range;
  valueZThreshold = {range.x + cameraZ, range.y + cameraZ};
}

bool SortOrderHandler::CheckSet() {
  if (IsSet()) return true;
  LogError(notSet);
  return false;
}

const std::vector<SortOrderHandler::Instance*>& SortOrderHandler::GetCurrentInstanceList() const {
  // A shared empty list lets callers hold a valid reference while there is no list.
  static const std::vector<Instance*> none;
  return currentInstanceList ? *currentInstanceList : none;
}

// --- Depth of an instance ---

float SortOrderHandler::ZOf(const Instance& instance) {
  const DataType::GameObject* object = instance.GetGameObject();
  // An instance without a game object counts as depth 0, and SetZ leaves it alone, so re-spacing
  // does not move it.
  if (object == nullptr) return 0;
  float x = 0;
  float y = 0;
  float z = 0;
  object->GetPosition(x, y, z);
  return z;
}

void SortOrderHandler::SetZ(Instance& instance, float z) {
  DataType::GameObject* object = instance.GetGameObject();
  if (object == nullptr) return;
  float x = 0;
  float y = 0;
  float old = 0;
  object->GetPosition(x, y, old);
  object->SetPosition(x, y, z);
}

bool SortOrderHandler::HoldsCamera(const Instance& instance) {
  const Play::Blueprint* blueprint = instance.GetBlueprint();
  return blueprint != nullptr && blueprint->GetResource<Play::Camera>() != nullptr;
}

bool SortOrderHandler::HasTag(const Instance& instance) const {
  return Play::TagItemFlags::Contains(instance.GetTag(), currentTag);
}

// --- Order ---

SortOrderHandler::SortKey SortOrderHandler::KeyOf(const Instance& instance) {
  return {SortZIndexOf(instance), ZOf(instance), instance.GetGUID()};
}

int SortOrderHandler::Compare(const SortKey& a, const SortKey& b) {
  // The higher index wins outright: index 2 at depth 9 comes before index 1 at depth 3. Depth
  // decides between equal indexes.
  if (a.sortZIndex != b.sortZIndex) return a.sortZIndex > b.sortZIndex ? -1 : 1;
  // A total order of floats, so that even a NaN depth from a damaged level
  // keeps the sort well-defined.
  const std::strong_ordering byZ = std::strong_order(a.z, b.z);
  if (byZ != std::strong_ordering::equal) return byZ == std::strong_ordering::less ? -1 : 1;
  // With index and depth equal the guid decides, so repeated sorts agree whatever order the scene
  // returned.
  if (a.guid != b.guid) return a.guid < b.guid ? -1 : 1;
  return 0;
}

int SortOrderHandler::SortMethod(const Instance* a, const Instance* b) {
  if (a == b) return 0;
  // A null sorts behind an instance, so GetClosest picks the non-null one of such a pair.
  if (a == nullptr || b == nullptr) return a == nullptr ? 1 : -1;
  return Compare(KeyOf(*a), KeyOf(*b));
}

SortOrderHandler::Instance* SortOrderHandler::GetClosest(Instance* a, Instance* b) {
  return SortMethod(a, b) <= 0 ? a : b;
}

SortOrderHandler::Instance* SortOrderHandler::GetFurthest(Instance* a, Instance* b) {
  return SortMethod(a, b) <= 0 ? b : a;
}

// Reorders the pointers and writes no depths. The entries are dereferenced, so the list must not
// hold null.
void SortOrderHandler::SortCurrentScene() {
  if (!currentInstanceList) return;
  // Each instance's keys read once: looking its blueprint up at every
  // comparison costs several times the sort itself.
  std::vector<std::pair<SortKey, Instance*>> keyed;
  keyed.reserve(currentInstanceList->size());
  for (Instance* instance : *currentInstanceList) keyed.emplace_back(KeyOf(*instance), instance);
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return Compare(a.first, b.first) < 0; });
  for (std::size_t i = 0; i < keyed.size(); ++i) (*currentInstanceList)[i] = keyed[i].second;
}

// --- Spacing ---

float SortOrderHandler::ZDiff() {
  if (currentProject == nullptr) {
    LogError(notSet);
    return 0;
  }
  const std::size_t count = currentInstanceList ? currentInstanceList->size() : 0;
  if (count == 0) return 0;
  // Half the width is shared out because spacing starts at the middle and runs towards the far
  // end. With a range of 2 to 12, 100 instances get 5 / 100 = 0.05, and 4 would get 1.25 but are
  // held to 0.5. 10000 would get 0.0005, are raised to 0.001 and then reach past the far end.
  const float step = std::abs(initValueZThreshold.x - initValueZThreshold.y) * 0.5f / static_cast<float>(count);
  return std::clamp(step, minimumStep, maximumStep);
}

float SortOrderHandler::ZDistance() const { return std::abs(valueZThreshold.y - valueZThreshold.x); }

void SortOrderHandler::UpdateCurrentInstanceList(bool force) {
  if (currentProject == nullptr) return;
  Edit::Scene* scene = ProjectHandler::GetMainScene(currentProject);
  if (scene == nullptr) return;
  std::vector<Instance*> tagged = scene->GetInstanceList(currentTag);
  // Membership is compared by count alone: while the counts agree and nothing is forced, the held
  // list and its order stay. A rebuild sorts by the depths the instances have at that moment, so a
  // caller that wants a new order must write z first.
  if (!currentInstanceList || force || currentInstanceList->size() != tagged.size()) {
    currentInstanceList = std::move(tagged);
    SortCurrentScene();
  }
  if (force || !IsListWithinThreshold()) ClampAllToThreshold();
}

bool SortOrderHandler::IsListWithinThreshold() {
  // Testing the two ends stands for the whole list as long as depth rises from front to back. An
  // empty list passes.
  if (!currentInstanceList || currentInstanceList->empty()) return true;
  const Instance* closest = currentInstanceList->front();
  const Instance* furthest = currentInstanceList->back();
  return IsWithinThreshold(ZOf(*closest)) && IsWithinThreshold(ZOf(*furthest));
}

void SortOrderHandler::ClampAllToThreshold() {
  if (!CheckSet()) return;
  if (!currentInstanceList || currentInstanceList->empty()) return;
  std::vector<Instance*>& list = *currentInstanceList;
  const float middle = ZMiddleValue();
  const float step = ZDiff();
  float offset = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    Instance* instance = list[i];
    if (HoldsCamera(*instance)) {
      SetZ(*instance, cameraNearClipPlane);
      // The instances before it shift back by one: the walk goes on with
      // the one that followed it.
      std::rotate(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i),
                  list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    } else {
      SetZ(*instance, middle + offset);
    }
    // A camera instance uses up a step too. With middle 7 and step 0.5, the list instance, camera,
    // instance puts the two others at 7 and 8.
    offset += step;
  }
  // At the minimum step a very long list can outgrow the range; this is reported, and the depths
  // already written stay.
  if (!IsListWithinThreshold()) LogError(": Tried repositioning all Z values but couldn't solve it.");
}

// --- Membership ---

bool SortOrderHandler::IsRegisteredInstance(const Instance* instance) {
  if (!CheckSet()) return false;
  const std::vector<Instance*>& list = GetCurrentInstanceList();
  return std::find(list.begin(), list.end(), instance) != list.end();
}

void SortOrderHandler::RegisterInstance(Instance* instance) {
  if (!CheckSet() || instance == nullptr) return;
  if (IsRegisteredInstance(instance)) return;
  if (!HasTag(*instance)) LogError(": Tried registering a new instance, but it was of the wrong tag.");
  if (!currentInstanceList) currentInstanceList.emplace();
  std::vector<Instance*>& list = *currentInstanceList;
  if (list.empty()) SetZ(*instance, ZMiddleValue());
  for (auto it = list.begin(); it != list.end(); ++it) {
    // Going in ahead of the first member it outranks keeps a sorted list sorted. The unforced
    // update leaves it there if the scene's count already includes the instance, and otherwise
    // reloads the list. The return is needed because insert invalidates the iterator.
    if (SortMethod(instance, *it) == -1) {
      list.insert(it, instance);
      UpdateCurrentInstanceList(false);
      return;
    }
  }
  // Reached when the instance sorts last or the list was empty. If there is a main scene, the
  // forced update reloads from it, so the instance stays listed only if the scene returns it for
  // this tag.
  list.push_back(instance);
  UpdateCurrentInstanceList(true);
}

void SortOrderHandler::UnRegisterInstance(Instance* instance) {
  if (!CheckSet()) return;
  if (instance == nullptr || !IsRegisteredInstance(instance)) {
    LogError(": You tried un-registering an instance which wasn't already registered.");
    return;
  }
  // The update has to come before the erase: if the scene still lists the instance, a count one
  // short would make the update load it straight back in.
  UpdateCurrentInstanceList(false);
  if (currentInstanceList) std::erase(*currentInstanceList, instance);
}

// --- Front and back ---

bool SortOrderHandler::CheckPlaceable(const Instance* instance) {
  if (!CheckSet() || instance == nullptr) return false;
  if (!HasTag(*instance)) {
    LogError(": Tried placing instance, but it was of the wrong tag.");
    return false;
  }
  if (!IsRegisteredInstance(instance)) {
    LogError(": Tried managing an instance which wasn't registered, make sure it is.");
    return false;
  }
  return true;
}

void SortOrderHandler::PlaceFront(Instance* instance) {
  if (!CheckPlaceable(instance)) return;
  Instance* closest = ClosestInstance();
  if (closest == nullptr || closest == instance) return;
  // With 7 in front and a step of 0.5 the instance gets 6.5, which may lie outside the range for a
  // moment. The forced update sorts by that depth and spaces the list again from the middle. An
  // instance with a higher sortZIndex still sorts ahead.
  SetZ(*instance, ZOf(*closest) - ZDiff());
  std::vector<Instance*>& list = *currentInstanceList;
  // This manual move is what remains when no main scene is found, because the update then returns
  // early.
  std::erase(list, instance);
  list.insert(list.begin(), instance);
  UpdateCurrentInstanceList(true);
}

void SortOrderHandler::PlaceBack(Instance* instance) {
  if (!CheckPlaceable(instance)) return;
  Instance* furthest = FurthestInstance();
  if (furthest == nullptr || furthest == instance) return;
  // A furthest depth of 8 and a step of 0.5 give 8.5, which the forced sort places last among
  // instances of equal sortZIndex.
  SetZ(*instance, ZOf(*furthest) + ZDiff());
  std::vector<Instance*>& list = *currentInstanceList;
  std::erase(list, instance);
  list.push_back(instance);
  UpdateCurrentInstanceList(true);
}

float SortOrderHandler::GetFrontZ() {
  // An empty list is logged by ClosestInstance and reads as 0, which a caller cannot tell from a
  // real depth of 0.
  const Instance* closest = ClosestInstance();
  return closest != nullptr ? ZOf(*closest) : 0;
}

SortOrderHandler::Instance* SortOrderHandler::ClosestInstance() {
  if (!CheckSet()) return nullptr;
  if (!currentInstanceList || currentInstanceList->empty()) {
    LogError(noVariable);
    return nullptr;
  }
  Instance* closest = currentInstanceList->front();
  if (closest->IsCleared()) {
    LogError(": Closest instance is cleared.");
    return nullptr;
  }
  return closest;
}

SortOrderHandler::Instance* SortOrderHandler::FurthestInstance() {
  if (!CheckSet()) return nullptr;
  if (!currentInstanceList || currentInstanceList->empty()) {
    LogError(noVariable);
    return nullptr;
  }
  return currentInstanceList->back();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
