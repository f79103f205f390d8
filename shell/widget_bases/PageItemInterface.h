// An interactable widget that keeps itself in one class-wide list while it
// is loaded: from its initialisation until the scene's UI unloads it.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "shell/widget_bases/InteractableInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class PageItemInterface : public InteractableInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::PageItemInterface>();

  std::string ClassName() const override { return className; }

  // The loaded page items, in the order they initialised; destroyed ones
  // are left out.
  static std::vector<Platform::Engine::Handle<PageItemInterface>>& AllPageItemInterfaces();

protected:
  void OnInit() override;
  void OnUnload() override;
};

}  // namespace TambleEngine::GraphicalInterface
