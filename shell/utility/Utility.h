// The static UI utility: the two run-long routine hosts (set up by
// TryInitialize) and the small operations the UI code of every subsystem
// shares: geometry of rectangles on a canvas and on the screen, walks
// through the scene-object tree and searches for components, parsing of
// numbers, tolerant comparisons, the orders of project lists and generic
// list helpers. Its
// nested services have their own headers: Utility::Actions (engine
// notifications as action slots), Utility::Application (screen, frame
// pacing, quit) and Utility::Coroutine (safe routine starts, delayed and
// per-frame calls, the end-of-frame work queue). Main thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Color.h"
#include "platform/ui/Vector.h"
#include "shell/utility/Delegate.h"
#include "foundation/TypeName.h"

namespace Platform::UI {
class Canvas;
class RectTransform;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface {

class CanvasEventCaller;
class UIEventListener;

// The text fields of a record type by name, for Utility::IsStringValueUnique.
// A record type lists them in a specialisation:
//   template <> struct TextFields<ProjectMetaData> {
//     static std::vector<std::pair<std::string_view, std::string ProjectMetaData::*>> List() {
//       return {{"name", &ProjectMetaData::name}};
//     }
//   };
template <class T>
struct TextFields {
  static std::vector<std::pair<std::string_view, std::string T::*>> List() { return {}; }
};

class Utility {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Utility>();
  static constexpr const char* utilityObjectName = "Utility:DummyGameObject";
  static constexpr const char* scenePersistentObjectName = "Utility:ScenePersistentDummyObject";

  using ActionDelegate = Delegate<>;

  class Actions;
  class Application;
  class Coroutine;
  class UtilityDummyObject;
  class ScenePersistentDummyObject;
  class Date;
  class EditorCameraData;
  template <class Instance>
  class InstanceCallback;
  class Editor;
  class URL;
  class ColorSample;
  class IProjectMetaDataRecord;

  // An axis-aligned box.
  struct Bounds {
    Platform::UI::Vector3 min;
    Platform::UI::Vector3 max;
  };

  // --- Hosts ---
  // Once per run: creates the hosts that are missing (both survive scene
  // loads), runs UtilityUpdate every frame from the utility host, and puts
  // the persistent host under the foundation's run-long routines.
  static void TryInitialize();
  static bool IsInitialized();
  // Runs the next-update actions (those added meanwhile included), then the
  // per-frame callbacks. Not stopped by a fatal error.
  static void UtilityUpdate();
  // The utility host's object, initialising first if needed; overlays and
  // dialogs are placed under it.
  static Platform::Engine::SceneObject* UtilityObject();
  static UtilityDummyObject* UtilityHost();
  static ScenePersistentDummyObject* PersistentHost();

  // --- Geometry and colours ---
  // The shift (z 0) that brings the first box inside the second; per axis
  // the minimum side wins when both stick out.
  static Platform::UI::Vector3 CalculateClampDistanceToBound(const Bounds& boundsToClamp, const Bounds& boundsToClampTo);
  static Platform::UI::Color SetColorAlpha(Platform::UI::Color color, float alpha);
  // A texture in RGBA32: the same one when it is, otherwise a new applied
  // copy with the same size, name and pixels (and a log line asking for
  // textures made in that format). The caller owns a new copy.
  static std::shared_ptr<Platform::Render::Texture2D> ConvertTexture2D(std::shared_ptr<Platform::Render::Texture2D> texture);

  // --- Rectangles ---
  // ST coordinates are normalised to a rectangle: (0, 0) its bottom-left,
  // (1, 1) its top-right corner.
  // The screen point in the rectangle's ST coordinates, each limited to
  // 0..1 with clamp01. False, with (0, 0), when the rectangle is squashed to
  // nothing.
  static bool GetLocalRectPoint(const Platform::UI::RectTransform& rectTransform, Platform::UI::Vector2 screenPosition,
                                Platform::UI::Vector2& localPosition, bool clamp01);
  // The world point at ST coordinates: from the bottom-left corner along the
  // bottom edge by x and along the left edge by y, so that rotated and
  // scaled rectangles map as they are drawn.
  static Platform::UI::Vector2 RectSTCoordToWorldPos(const Platform::UI::RectTransform& rectTransform,
                                                     Platform::UI::Vector2 stCoord);
  // The same in screen pixels. Only a rectangle on a screen-overlay canvas
  // has them (its world space is the screen); any other, and one under no
  // canvas, gives (0, 0) with a logged error.
  static Platform::UI::Vector2 RectSTCoordToScreenPos(const Platform::UI::RectTransform& rectTransform,
                                                      Platform::UI::Vector2 stCoord);
  // The rectangle's pivot in viewport coordinates (fractions of the
  // screen), under the same rule as RectSTCoordToScreenPos.
  static Platform::UI::Vector2 GetRealViewPos(const Platform::UI::RectTransform& rectTransform);
  // Puts `fitter` under `fitTo`, covering it exactly: scale 1, no rotation,
  // anchors (0, 0) and (1, 1), both offsets (0, 0).
  static void FitRecttransformInRecttransform(Platform::UI::RectTransform& fitTo, Platform::UI::RectTransform& fitter);

  // --- Scene-object tree (inactive objects included throughout) ---
  static std::vector<Platform::Engine::SceneObject*> GetFirstLevelChildren(const Platform::Engine::SceneObject& parent);
  // Depth first in child order, each child before its own children.
  static Platform::Engine::SceneObject* FindGameObjectInChildren(const Platform::Engine::SceneObject& parent,
                                                                std::string_view name);
  // Whether `parent` is above `child` (the child itself does not count).
  static bool IsParentOf(const Platform::Engine::SceneObject& child, const Platform::Engine::SceneObject& parent);
  // The names from the child (or its parent) up to the root, each followed by "/".
  static std::string GetStringParentPath(const Platform::Engine::SceneObject& child, bool includeSelf);
  // Every object below, not the object itself.
  static void DestroyChildren(Platform::Engine::SceneObject& parent);
  template <class T>
  static void DestroyChildrenOfType(Platform::Engine::SceneObject& parent, bool includeSelf);
  static void DontDestroyChildOnLoad(Platform::Engine::SceneObject& object);
  template <class T>
  static std::vector<T*> GetComponentsInChildren(const Platform::Engine::SceneObject& parent, bool includeSelf);
  template <class T>
  static std::vector<T*> GetComponentsInFirstLevelChildren(const Platform::Engine::SceneObject& parent);
  // The first T at or below the parent; with the parent's own T left out
  // unless includeSelf, the next one.
  template <class T>
  static T* GetComponentInChildren(const Platform::Engine::SceneObject& parent, bool includeSelf);
  template <class T>
  static T* GetComponentInFirstLevelChildren(const Platform::Engine::SceneObject& parent);
  template <class T>
  static T* GetComponentInParents(const Platform::Engine::SceneObject& child, bool includeSelf);
  // Every component T of a live scene object, active or not, templates
  // left out (IsPrefab), in the engine's order.
  template <class T>
  static std::vector<T*> GetAllObjectsInScene();
  // The first of GetAllObjectsInScene, or none.
  template <class T>
  static T* GetObjectInScene();
  // Adds a new element T to the object and lets it start itself up
  // (UIElement::AddUIElement).
  template <class T>
  static T& AddUIElement(Platform::Engine::SceneObject& rectTransform, const T* elementToAdd = nullptr);
  // Whether the component belongs to a template rather than to a live
  // object: templates here are builder functions, so a component is one
  // only while it is not part of the world's tree.
  static bool IsPrefab(const Platform::Engine::Component& component);

  // --- Pointer input ---
  // Whether graphics take part in pointer ray tests: only the object's own
  // graphic, or every graphic on it and below it, inactive ones included.
  static void ToggleUIRaycastInteractable(Platform::Engine::SceneObject& object, bool active, bool onThisObjectOnly);
  // The object's pointer listener, added when it has none, registered with
  // the given canvas event caller (a move at run time allowed) or, without
  // one, with the nearest caller above it.
  static UIEventListener& AssignUIEventListener(Platform::Engine::SceneObject& assignee);
  static UIEventListener& AssignUIEventListener(Platform::Engine::SceneObject& assignee, CanvasEventCaller& caller);

  // --- Text and numbers ---
  static std::string AddLowLineBeforeUppercase(std::string_view text);
  // Invariant form: surrounding white space, a sign, a decimal point and an
  // exponent. A failure is logged, fatal when asked, and gives the default.
  static float ParseFloat(std::string_view s, bool quitGameOnFail, float defaultValue);
  static int ParseInt(std::string_view s, bool quitGameOnFail, int defaultValue);
  static bool FloatEquals(float a, float b, float tolerance) { return (a > b ? a - b : b - a) < tolerance; }

  // --- Sorting and lists ---
  // Newest first: -1 when the first was edited later, 1 when the second
  // was, 0 when both were in the same minute.
  static int SortProjectMetaDataLastEditedDate(const IProjectMetaDataRecord& a, const IProjectMetaDataRecord& b);
  // Sorts the list in place, newest first (not stable), and returns it.
  // Records are derived from IProjectMetaDataRecord; a missing one goes last.
  template <class Record>
  static std::vector<Record*>& GetSortedProjectMetaDataList(std::vector<Record*>& list);
  // By name as people read it: letter case counts only between names that
  // are otherwise equal, where the lower-case one goes first.
  static int SortProjectMetaDataByName(const IProjectMetaDataRecord& a, const IProjectMetaDataRecord& b);
  // Ascending by `sortingIndex`.
  template <class Item>
  static int SortingModeInventory(const Item& a, const Item& b);
  // Stable, in place: each element moves left past those that compare greater.
  template <class T, class Comparison>
  static void InsertionSort(std::vector<T>& list, Comparison comparison);
  // Keeps the last occurrence of each value.
  template <class T>
  static void RemoveAllDuplicates(std::vector<T>& list);
  template <class T>
  static void RemoveElementFromArray(std::vector<T>& array, int removeIndex);
  // None for a missing list; an element that is not a T throws std::bad_cast.
  template <class T, class U>
  static std::optional<std::vector<T*>> TypecastList(const std::vector<U*>* list);
  template <class T, class U>
  static std::optional<std::vector<T*>> TypecastArray(const std::vector<U*>* array) { return TypecastList<T>(array); }
  // By engine-object identity: a destroyed object equals none.
  template <class T>
  static bool ExistsInList(const Platform::Engine::Handle<T>& object, const std::vector<Platform::Engine::Handle<T>>& list);
  // Whether no record has `compareObjValue` in its text field `variableName`
  // (see TextFields). An empty list has no such record.
  template <class T>
  static bool IsStringValueUnique(std::string_view variableName, std::string_view compareObjValue,
                                  const std::vector<T>* allCompareObjects);

  // Back to a fresh run (tests): forgets the queued and per-frame actions
  // and the work queue; hosts that were destroyed are made again.
  static void ResetForTests();

private:
  static void LogError(std::string_view message);
  // The canvas of the first object above the rectangle that carries one,
  // going up only through objects with a rect transform.
  static const Platform::UI::Canvas* FindCanvas(const Platform::UI::RectTransform& rectTransform);
  // Whether the rectangle lies on a screen-overlay canvas; logs why not.
  static bool OnScreenOverlay(const Platform::UI::RectTransform& rectTransform);
};

}  // namespace TambleEngine::GraphicalInterface

#include "shell/utility/UtilityTemplates.h"
