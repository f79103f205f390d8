// The components of one kind that are enabled and active, in the order they
// became so: canvases, raycasters and event systems keep such a list.
#pragma once

#include <algorithm>
#include <vector>

namespace Platform::UI::internal {

template <class T>
class ActiveList {
public:
  static const std::vector<T*>& Items() { return List(); }
  // Moves it to the end when it is already listed.
  static void Add(T* item) {
    Remove(item);
    List().push_back(item);
  }
  static void Remove(T* item) {
    auto& list = List();
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }

private:
  static std::vector<T*>& List() {
    static std::vector<T*> items;
    return items;
  }
};

}  // namespace Platform::UI::internal
