/*
 * Registers items at initialisation and removes them at unload; reading the list first drops
 * handles whose item is gone.
 */
#include "shell/widget_bases/PageItemInterface.h"

#include <algorithm>

namespace TambleEngine::GraphicalInterface {
namespace {

using ItemHandle = Platform::Engine::Handle<PageItemInterface>;

std::vector<ItemHandle>& List() {
  static std::vector<ItemHandle> list;
  return list;
}

}  // namespace

// Returns the live list, not a copy: an item initialising or unloading during iteration changes it
// under the caller.
std::vector<ItemHandle>& PageItemInterface::AllPageItemInterfaces() {
  std::vector<ItemHandle>& list = List();
  std::erase_if(list, [](const ItemHandle& item) { return !item; });
  return list;
}

void PageItemInterface::OnInit() {
  InteractableInterface::OnInit();
  List().emplace_back(this);
}

void PageItemInterface::OnUnload() {
  InteractableInterface::OnUnload();
  std::erase(List(), ItemHandle(this));
}

}  // namespace TambleEngine::GraphicalInterface
