// The dialog that asks before a resource leaves its project: it names the
// resource and how many handles still reference it, and removes it (and
// makes its referencers drop it) on confirmation. A removal the project
// refuses is logged and runs no confirm action, so it never looks done.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "widgets/ConfirmScreen.h"

namespace TambleEngine::Play {
class Resource;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface::Editor {

class RemoveResourceConfirm : public ConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::RemoveResourceConfirm>();
  std::string ClassName() const override { return className; }

  static RemoveResourceConfirm* CreateRemoveConfirmScreen(std::string_view templateName,
                                                          std::shared_ptr<UXData> uxData = nullptr);

  void Set(Play::Resource* resource, const std::string& info, Action onConfirm, Action onCancel);
  void Confirm() override;
  void Cancel() override;
  Play::Resource* CurrentResource() const { return currentResource; }

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::Label> resourceNameText;
  Platform::Engine::Handle<Platform::UI::Label> nrReferencesText;

protected:
  void OnInit() override;

private:
  using ConfirmScreen::Set;
  Play::Resource* currentResource = nullptr;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
