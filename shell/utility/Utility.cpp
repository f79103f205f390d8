/*
 * Runs the UI utility's per-frame work and implements its geometry, tree, sorting and parsing
 * helpers. TryInitialize creates the two host objects and registers UtilityUpdate as a frame
 * action; that update drains the next-update actions, runs the per-frame callbacks and then
 * advances the tweens. The lasting state behind this is the single UtilityState of UtilityStore,
 * which ResetForTests resets while leaving living hosts in place. Screen positions are given only
 * after OnScreenOverlay accepts the canvas, and both number parsers share ParseOrDefault.
 */
#include "shell/utility/Utility.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/PersistentRoutineHost.h"
#include "foundation/SceneRoutineHost.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/utility/IProjectMetaDataRecord.h"
#include "shell/effects/UITweens.h"
#include "shell/utility/UtilityActions.h"
#include "shell/utility/UtilityApplication.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/utility/UtilityDate.h"
#include "shell/utility/UtilityHosts.h"
#include "shell/detail/UtilityState.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using namespace Platform::Engine;
using ErrorHandler::ErrorExceptionInterface;

// One delegate serves the whole run. Delegates compare by shared identity, so a new one made from
// the same lambda would not equal the one registered before.
const Utility::ActionDelegate& UtilityUpdateAction() {
  static const Utility::ActionDelegate action = [] { Utility::UtilityUpdate(); };
  return action;
}

template <class Host>
Handle<Host> CreateHost(const char* name) {
  SceneObject* object = SceneObject::Create(name);
  object->KeepAcrossSceneLoads();
  return Handle<Host>(&object->AddComponent<Host>());
}

using Platform::UI::Vector2;

// t is not limited to 0..1: values outside it give points beyond a or b, so ST coordinates outside
// the rectangle still map to points outside it.
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Letters compare without their case first; only between names equal so
// far does case decide, lower before upper. Bytes past ASCII compare as
// they are.
int CompareAsRead(std::string_view a, std::string_view b) {
  // The cast is needed because tolower is undefined for negative values, which a plain char past
  // ASCII can have.
  const auto fold = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (fold(a[i]) != fold(b[i])) return fold(a[i]) < fold(b[i]) ? -1 : 1;
  }
  // Length decides before case does: "abc" goes before "ABCD" as the shorter name, whatever its
  // letters' case.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (std::size_t i = 0; i < common; ++i) {
    // Here the names have equal length and equal folded letters, so the first differing pair is
    // one letter in two cases. Looking at a's side is enough: "ab" against "aB" gives -1.
    if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) ? -1 : 1;
  }
  return 0;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

// from_chars takes no leading "+".
std::string_view WithoutPlus(std::string_view s) {
  // A plus before another sign stays, so that from_chars refuses "+-5"; dropping it would let the
  // text pass as -5.
  if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
  return s;
}

template <class Number>
bool ParseWhole(std::string_view text, Number& value) {
  const std::string_view s = WithoutPlus(Trim(text));
  if (s.empty()) return false;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The number must fill the whole trimmed text: "12px" stops at "p" and fails, though value
  // already holds 12. A number out of range fails through the error code.
  return error == std::errc() && end == s.data() + s.size();
}

template <class Number>
Number ParseOrDefault(std::string_view s, bool quitGameOnFail, Number defaultValue, const char* kind) {
  Number value{};
  if constexpr (std::is_floating_point_v<Number>) {
    // Only the decimal form: no "inf", "nan" or hexadecimal digits.
    const std::string_view t = Trim(s);
    // The character test is only a first filter. Text such as "1e" or "1-2" passes it and is
    // refused by ParseWhole, which finds characters left over.
    const bool plain = !t.empty() && t.find_first_not_of("+-.0123456789eE") == std::string_view::npos;
    if (plain && ParseWhole(s, value) && std::isfinite(value)) return value;
  } else if (ParseWhole(s, value)) {
    return value;
  }
  Debug::LogError("Tried parsing " + std::string(kind) + ", but failed: " + std::string(s) + ".");
  // The error is passed on, not thrown from here, so if DoException returns, the caller still gets
  // the default.
  if (quitGameOnFail) {
    const std::runtime_error failure("Tried parsing " + std::string(kind) + ", but failed. Quitting application...");
    ErrorExceptionInterface::DoException(failure, true);
  }
  // Not value, which may hold the start of a number that was refused as a whole.
  return defaultValue;
}

}  // namespace

namespace detail {

// Built on first use, so it is ready for whichever caller comes first, even during static
// initialisation.
UtilityState& UtilityStore() {
  static UtilityState state;
  return state;
}

}  // namespace detail

void Utility::TryInitialize() {
  detail::UtilityState& s = detail::UtilityStore();
  // A host is missing only when something destroyed it (tests): make it again.
  if (s.isInit && s.utilityObject && s.scenePersistentDummyObject) return;
  // Each host is checked by itself. The frame registrations go with the creation of this one, so
  // replacing only the persistent host does not register the update again.
  if (!s.utilityObject) {
    s.utilityObject = CreateHost<UtilityDummyObject>(utilityObjectName);
    Actions::RegisterAction(Actions::VoidActionType::Frame, UtilityUpdateAction(), false);
    Actions::RegisterAction(Actions::VoidActionType::Frame, UtilityUpdateAction(), true);
  }
  if (!s.scenePersistentDummyObject) {
    s.scenePersistentDummyObject = CreateHost<ScenePersistentDummyObject>(scenePersistentObjectName);
  }
  // The first function looks the persistent host up at each call and keeps no pointer, so it
  // notices when the host is destroyed or replaced.
  PersistentRoutineHost::Install({[] { return PersistentHost() != nullptr; },
                                  [](Routine routine) { return Coroutine::UnsafeStartCoroutine(std::move(routine), true); }});
  SceneRoutineHost::Install([](Routine routine) { return Coroutine::SafeStartCoroutine(std::move(routine), false); });
  s.isInit = true;
}

bool Utility::IsInitialized() { return detail::UtilityStore().isInit; }

void Utility::UtilityUpdate() {
  detail::UtilityState& s = detail::UtilityStore();
  // Actions added while the list runs run in this pass too.
  for (std::size_t i = 0; i < s.nextUpdateActions.size(); ++i) {
    // A copy, because the action may add to this list and so move the element that is being run.
    const ActionDelegate action = s.nextUpdateActions[i];
    action();
  }
  s.nextUpdateActions.clear();
  // Unlike the list above, this runs a copy of the callbacks: one added during the call waits for
  // the next update, and one removed during it still runs this time.
  s.updateCallbacks.Invoke();
  UITweens::Update();
}

SceneObject* Utility::UtilityObject() {
  TryInitialize();
  UtilityDummyObject* host = UtilityHost();
  return host ? &host->GetSceneObject() : nullptr;
}

// Does not initialise, unlike UtilityObject: the result is null before TryInitialize has run and
// after the host was destroyed.
Utility::UtilityDummyObject* Utility::UtilityHost() { return detail::UtilityStore().utilityObject.Get(); }

Utility::ScenePersistentDummyObject* Utility::PersistentHost() {
  return detail::UtilityStore().scenePersistentDummyObject.Get();
}

Platform::UI::Vector3 Utility::CalculateClampDistanceToBound(const Bounds& boundsToClamp, const Bounds& boundsToClampTo) {
  const auto axis = [](float min, float max, float toMin, float toMax) {
    // With limits 0..10, a box at 8..12 gets -2 and one at 4..6 gets 0. A box at -3..12 gets 3 and
    // ends at 0..15, still sticking out on the far side.
    if (min < toMin) return toMin - min;
    if (max > toMax) return toMax - max;
    return 0.0f;
  };
  return {axis(boundsToClamp.min.x, boundsToClamp.max.x, boundsToClampTo.min.x, boundsToClampTo.max.x),
          axis(boundsToClamp.min.y, boundsToClamp.max.y, boundsToClampTo.min.y, boundsToClampTo.max.y), 0.0f};
}

Platform::UI::Color Utility::SetColorAlpha(Platform::UI::Color color, float alpha) { return color.WithAlpha(alpha); }

std::shared_ptr<Platform::Render::Texture2D> Utility::ConvertTexture2D(std::shared_ptr<Platform::Render::Texture2D> texture) {
  using Platform::Render::Texture2D;
  using Platform::Render::TextureFormat;
  // A null texture comes back as null, without a log line.
  if (!texture || texture->Format() == TextureFormat::RGBA32) return texture;
  Debug::Log(std::string(className) +
             ".ConvertTexture2D: Converting texture! This should not be called. Instead make sure to create textures in "
             "correct format (RGBA32).");
  auto converted = std::make_shared<Texture2D>(texture->Width(), texture->Height(), TextureFormat::RGBA32, false);
  converted->SetName(texture->Name());
  converted->SetPixels32(texture->GetPixels32());
  converted->Apply();
  return converted;
}

bool Utility::GetLocalRectPoint(const Platform::UI::RectTransform& rectTransform, Vector2 screenPosition,
                                Vector2& localPosition, bool clamp01) {
  Vector2 local;
  if (!rectTransform.ScreenPointToLocalPoint(screenPosition, local)) {
    localPosition = {};
    return false;
  }
  const Platform::UI::RectPlacement placement = rectTransform.Placement();
  // A rectangle without width or height would divide by zero below.
  if (placement.size.x == 0.0f || placement.size.y == 0.0f) {
    localPosition = {};
    return false;
  }
  // local is measured from the pivot, so adding the pivot moves the origin to the bottom-left
  // corner. With size 200 x 100, pivot (0.5, 0.5) and local (50, -25), the result is (0.75, 0.25).
  localPosition = {local.x / placement.size.x + placement.pivot.x, local.y / placement.size.y + placement.pivot.y};
  // A point outside the rectangle still returns true; without clamp01 it shows as a coordinate
  // below 0 or above 1.
  if (clamp01) {
    localPosition.x = std::clamp(localPosition.x, 0.0f, 1.0f);
    localPosition.y = std::clamp(localPosition.y, 0.0f, 1.0f);
  }
  return true;
}

Vector2 Utility::RectSTCoordToWorldPos(const Platform::UI::RectTransform& rectTransform, Vector2 stCoord) {
  const auto corners = rectTransform.GetWorldCorners();
  const Vector2 bottomLeft{corners[0].x, corners[0].y};
  const Vector2 alongBottom = Lerp(bottomLeft, {corners[3].x, corners[3].y}, stCoord.x);
  const Vector2 alongLeft = Lerp(bottomLeft, {corners[1].x, corners[1].y}, stCoord.y);
  // Both points include the bottom-left corner, so it is taken off once. For corner (100, 50),
  // size 200 x 100 and ST (0.5, 0.5), (200, 50) plus (100, 100) less (100, 50) gives the centre,
  // (200, 100).
  return {alongBottom.x + alongLeft.x - bottomLeft.x, alongBottom.y + alongLeft.y - bottomLeft.y};
}

Vector2 Utility::RectSTCoordToScreenPos(const Platform::UI::RectTransform& rectTransform, Vector2 stCoord) {
  // (0, 0) is also a real screen point, so only the logged error tells a refusal from a result.
  if (!OnScreenOverlay(rectTransform)) return {};
  return RectSTCoordToWorldPos(rectTransform, stCoord);
}

Vector2 Utility::GetRealViewPos(const Platform::UI::RectTransform& rectTransform) {
  if (!OnScreenOverlay(rectTransform)) return {};
  const Platform::UI::Vector3 world = rectTransform.Position();
  return {world.x / static_cast<float>(Application::GetScreenWidth()),
          world.y / static_cast<float>(Application::GetScreenHeight())};
}

void Utility::FitRecttransformInRecttransform(Platform::UI::RectTransform& fitTo, Platform::UI::RectTransform& fitter) {
  // The parent comes first because the anchors and offsets set below are relative to it.
  fitter.GetSceneObject().SetParent(&fitTo.GetSceneObject());
  fitter.SetLocalScale({1, 1, 1});
  fitter.SetLocalRotation(0);
  fitter.SetAnchors({0, 0}, {1, 1});
  fitter.SetOffsetMin({0, 0});
  fitter.SetOffsetMax({0, 0});
}

const Platform::UI::Canvas* Utility::FindCanvas(const Platform::UI::RectTransform& rectTransform) {
  // Starts at the parent, so a canvas on the rectangle's own object is not considered. Each object
  // is asked for a canvas before its rect transform is checked, so a canvas without one is still
  // found.
  for (const SceneObject* object = rectTransform.GetSceneObject().Parent(); object; object = object->Parent()) {
    if (const auto* canvas = object->GetComponent<Platform::UI::Canvas>()) return canvas;
    if (!object->GetComponent<Platform::UI::RectTransform>()) return nullptr;
  }
  return nullptr;
}

bool Utility::OnScreenOverlay(const Platform::UI::RectTransform& rectTransform) {
  const Platform::UI::Canvas* canvas = FindCanvas(rectTransform);
  if (!canvas) {
    LogError(std::string(className) + ": Tried getting screen values of a recttransform that lies under no canvas.");
    return false;
  }
  if (canvas->GetRenderMode() != Platform::UI::Canvas::RenderMode::ScreenSpaceOverlay) {
    LogError(std::string(className) +
             ": Tried getting values when using a rendermode which we havn't defined this method for yet.");
    return false;
  }
  return true;
}

int Utility::SortProjectMetaDataLastEditedDate(const IProjectMetaDataRecord& a, const IProjectMetaDataRecord& b) {
  const Date first = a.ProjectLastEditedDate();
  const Date second = b.ProjectLastEditedDate();
  const std::optional<Date> newest = Date::GetNewestDate(first, second);
  if (!newest) return 0;
  // The newest equals the first exactly when no date is newer than the other.
  const bool firstIsNewer = !Date::GetNewestDate(*newest, first);
  return firstIsNewer ? -1 : 1;
}

int Utility::SortProjectMetaDataByName(const IProjectMetaDataRecord& a, const IProjectMetaDataRecord& b) {
  return CompareAsRead(a.ProjectName(), b.ProjectName());
}

std::vector<SceneObject*> Utility::GetFirstLevelChildren(const SceneObject& parent) {
  std::vector<SceneObject*> children;
  children.reserve(parent.ChildCount());
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) children.push_back(parent.Child(i));
  return children;
}

// The parent's own name is not compared, and the search stops at the first match.
SceneObject* Utility::FindGameObjectInChildren(const SceneObject& parent, std::string_view name) {
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    SceneObject* child = parent.Child(i);
    if (child->Name() == name) return child;
    if (SceneObject* found = FindGameObjectInChildren(*child, name)) return found;
  }
  return nullptr;
}

bool Utility::IsParentOf(const SceneObject& child, const SceneObject& parent) {
  // The identity test keeps the answer false for the object itself, however IsChildOf treats that
  // case.
  return &child != &parent && child.IsChildOf(parent);
}

std::string Utility::GetStringParentPath(const SceneObject& child, bool includeSelf) {
  std::string path;
  // The path reads upwards: for C under B under A it is "C/B/A/", or "B/A/" without the child. A
  // root without itself gives an empty string.
  for (const SceneObject* object = includeSelf ? &child : child.Parent(); object; object = object->Parent()) {
    path += object->Name() + "/";
  }
  return path;
}

void Utility::DestroyChildren(SceneObject& parent) {
  // Walks a list taken beforehand, so changes to the parent's children during destruction cannot
  // make the loop skip one.
  for (SceneObject* child : GetFirstLevelChildren(parent)) World::Destroy(child);
}

void Utility::DontDestroyChildOnLoad(SceneObject& object) { object.KeepAcrossSceneLoads(); }

bool Utility::IsPrefab(const Component& component) {
  const SceneObject& root = component.GetSceneObject().Root();
  for (std::size_t i = 0; i < World::RootCount(); ++i) {
    // Being live is judged by the topmost object alone: a component however deep counts as live
    // once its root is among the world's roots.
    if (World::Root(i) == &root) return false;
  }
  return true;
}

std::string Utility::AddLowLineBeforeUppercase(std::string_view text) {
  if (Trim(text).empty()) return "";
  std::string result;
  result.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    result += text[i];
    const bool nextUpper = i + 1 < text.size() && std::isupper(static_cast<unsigned char>(text[i + 1]));
    // "TestName" becomes "Test_Name" and "My_Name" stays as it is. Each capital in a run is split,
    // so "UIPanel" gives "U_I_Panel", and a space does not count as a separator: "My Name" gives
    // "My _Name".
    if (nextUpper && text[i] != '_') result += '_';
  }
  return result;
}

float Utility::ParseFloat(std::string_view s, bool quitGameOnFail, float defaultValue) {
  return ParseOrDefault<float>(s, quitGameOnFail, defaultValue, "float");
}

// A fraction is refused, not rounded: "3.7" stops at the point and gives the default.
int Utility::ParseInt(std::string_view s, bool quitGameOnFail, int defaultValue) {
  return ParseOrDefault<int>(s, quitGameOnFail, defaultValue, "int");
}

void Utility::LogError(std::string_view message) { Debug::LogError(message); }

void Utility::ResetForTests() {
  detail::UtilityState& s = detail::UtilityStore();
  s.nextUpdateActions.clear();
  s.updateCallbacks.Clear();
  // The worker is stopped before its handle is cleared, as the handle is what the stop call needs.
  Coroutine::StopCoroutine(s.requestWorker, true);
  s.requestWorker = {};
  s.requestWorking = false;
  s.requestQueue.clear();
  s.targetFrameRate = -1;
  s.vSyncCount = 1;
  // Makes the next TryInitialize pass its early return. Hosts still alive are kept, so it then
  // only installs the routine hosts again.
  s.isInit = false;
  UITweens::ResetForTests();
}

}  // namespace TambleEngine::GraphicalInterface
