// Definitions of the generic helpers of the static UI utility (Utility.h).
#pragma once

#include <algorithm>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/World.h"
#include "shell/utility/IProjectMetaDataRecord.h"
#include "shell/pages/UIElement.h"

namespace TambleEngine::GraphicalInterface {

// The matching components are gathered into a list before the first is destroyed. Without
// includeSelf, those sitting on the parent itself are passed over, however many there are.
template <class T>
void Utility::DestroyChildrenOfType(Platform::Engine::SceneObject& parent, bool includeSelf) {
  for (T* component : parent.GetComponentsInChildren<T>(true)) {
    if (!includeSelf && &component->GetSceneObject() == &parent) continue;
    Platform::Engine::World::Destroy(component);
  }
}

template <class T>
std::vector<T*> Utility::GetComponentsInChildren(const Platform::Engine::SceneObject& parent, bool includeSelf) {
  std::vector<T*> found = parent.GetComponentsInChildren<T>(true);
  if (!includeSelf) {
    // The search result covers the parent as well, so its own component has to be taken out. The
    // erase relies on that component being in the list.
    if (T* own = parent.GetComponent<T>()) found.erase(std::find(found.begin(), found.end(), own));
  }
  return found;
}

template <class T>
std::vector<T*> Utility::GetComponentsInFirstLevelChildren(const Platform::Engine::SceneObject& parent) {
  std::vector<T*> found;
  for (Platform::Engine::SceneObject* child : GetFirstLevelChildren(parent)) {
    // Takes at most one component from each direct child; deeper descendants are not searched.
    if (T* component = child->GetComponent<T>()) found.push_back(component);
  }
  return found;
}

template <class T>
T* Utility::GetComponentInChildren(const Platform::Engine::SceneObject& parent, bool includeSelf) {
  const std::vector<T*> found = parent.GetComponentsInChildren<T>(true);
  // Counts on the search listing the parent's own component first: if the parent has one and must
  // not count, the answer is entry 1, otherwise entry 0. A list too short for that gives null.
  const std::size_t index = !includeSelf && parent.GetComponent<T>() ? 1 : 0;
  return index < found.size() ? found[index] : nullptr;
}

template <class T>
T* Utility::GetComponentInFirstLevelChildren(const Platform::Engine::SceneObject& parent) {
  for (Platform::Engine::SceneObject* child : GetFirstLevelChildren(parent)) {
    if (T* component = child->GetComponent<T>()) return component;
  }
  return nullptr;
}

// Climbs from the object towards the root and stops at the first match, so the nearest ancestor
// wins.
template <class T>
T* Utility::GetComponentInParents(const Platform::Engine::SceneObject& child, bool includeSelf) {
  if (includeSelf) {
    if (T* own = child.GetComponent<T>()) return own;
  }
  for (const Platform::Engine::SceneObject* object = child.Parent(); object; object = object->Parent()) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Utility::GetAllObjectsInScene() {
  std::vector<T*> found = Platform::Engine::World::FindComponents<T>(true);
  std::erase_if(found, [](const T* component) { return IsPrefab(*component); });
  return found;
}

template <class T>
T* Utility::GetObjectInScene() {
  const std::vector<T*> all = GetAllObjectsInScene<T>();
  return all.empty() ? nullptr : all.front();
}

template <class T>
T& Utility::AddUIElement(Platform::Engine::SceneObject& rectTransform, const T* elementToAdd) {
  return UIElement::AddUIElement<T>(rectTransform, elementToAdd);
}

// Sorts the caller's list in place and returns that same list, not a copy.
template <class Record>
std::vector<Record*>& Utility::GetSortedProjectMetaDataList(std::vector<Record*>& list) {
  static_assert(std::is_base_of_v<IProjectMetaDataRecord, Record>, "project records implement IProjectMetaDataRecord");
  std::sort(list.begin(), list.end(), [](const Record* a, const Record* b) {
    // Null records go to the end. Two nulls compare as equal (false both ways), which std::sort
    // needs for a valid order.
    if (!a || !b) return a && !b;
    return SortProjectMetaDataLastEditedDate(*a, *b) < 0;
  });
  return list;
}

template <class Item>
int Utility::SortingModeInventory(const Item& a, const Item& b) {
  // Compares instead of subtracting, so indices far apart cannot overflow.
  if (a.sortingIndex < b.sortingIndex) return -1;
  return a.sortingIndex > b.sortingIndex ? 1 : 0;
}

// Stable: an element moves left only past neighbours that compare strictly greater, so equal ones
// keep their order. For {3, 1, 2}, lifting 1 shifts 3 and gives {1, 3, 2}; lifting 2 shifts 3
// again and gives {1, 2, 3}. The time grows with the square of the length unless the list is
// nearly sorted.
template <class T, class Comparison>
void Utility::InsertionSort(std::vector<T>& list, Comparison comparison) {
  for (std::size_t i = 1; i < list.size(); ++i) {
    T moving = std::move(list[i]);
    std::size_t j = i;
    for (; j > 0 && comparison(list[j - 1], moving) > 0; --j) list[j] = std::move(list[j - 1]);
    list[j] = std::move(moving);
  }
}

// Keeps the last of equal elements. {1, 2, 1, 3} is walked from the back, which collects 3, 1, 2,
// and reversing gives {2, 1, 3}. Elements need only operator==, at the price of a linear search
// for each.
template <class T>
void Utility::RemoveAllDuplicates(std::vector<T>& list) {
  std::vector<T> kept;
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (std::find(kept.begin(), kept.end(), *it) == kept.end()) kept.push_back(*it);
  }
  std::reverse(kept.begin(), kept.end());
  list = std::move(kept);
}

template <class T>
void Utility::RemoveElementFromArray(std::vector<T>& array, int removeIndex) {
  if (removeIndex >= static_cast<int>(array.size())) {
    LogError("Tried removing element out of bounds.");
    return;
  }
  // A negative index is ignored without a log entry, unlike one past the end.
  if (removeIndex < 0) return;
  array.erase(array.begin() + removeIndex);
}

// No list gives no result, while an empty list gives an empty one. Null elements stay as nulls, so
// positions match those of the source list. The first element that is not a T throws
// std::bad_cast, and the caller gets no partial list.
template <class T, class U>
std::optional<std::vector<T*>> Utility::TypecastList(const std::vector<U*>* list) {
  if (!list) return std::nullopt;
  std::vector<T*> cast;
  cast.reserve(list->size());
  for (U* element : *list) {
    if (!element) {
      cast.push_back(nullptr);
      continue;
    }
    T* asT = dynamic_cast<T*>(element);
    if (!asT) throw std::bad_cast();
    cast.push_back(asT);
  }
  return cast;
}

template <class T>
bool Utility::ExistsInList(const Platform::Engine::Handle<T>& object, const std::vector<Platform::Engine::Handle<T>>& list) {
  return std::find(list.begin(), list.end(), object) != list.end();
}

// Looks the field up by name and compares it in every record, the edited one included if it is in
// the list: with names "A" and "B", "B" gives false and "C" true. An empty list gives true. False
// also stands for a missing list or an unknown field, which are logged.
template <class T>
bool Utility::IsStringValueUnique(std::string_view variableName, std::string_view compareObjValue,
                                  const std::vector<T>* allCompareObjects) {
  const auto fields = TextFields<T>::List();
  if (!allCompareObjects || fields.empty()) {
    LogError("Tried finding an unique variable value, but there where no variables in the passed class object");
    return false;
  }
  const auto field = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == variableName; });
  if (field == fields.end()) {
    LogError("Tried finding an unique variable value, but the variable didn't exist in the passed class");
    return false;
  }
  return std::none_of(allCompareObjects->begin(), allCompareObjects->end(),
                      [&](const T& record) { return record.*(field->second) == compareObjValue; });
}

}  // namespace TambleEngine::GraphicalInterface
