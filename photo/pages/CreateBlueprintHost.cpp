/*
 * Keeps the one current host in a service slot that falls back to an editor with nothing open.
 */
#include "photo/pages/CreateBlueprintHost.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

// Under this host the wizard's ReportBack throws, as there is no editing page to return to.
class NoEditor final : public CreateBlueprintHost {
public:
  Edit::Project* EditingProject() override { return nullptr; }
  UIObject* EditingPage() override { return nullptr; }
  void PlaceNewInstance(Edit::Blueprint&, Platform::UI::Vector2) override {}
};

}  // namespace

CreateBlueprintHost& CreateBlueprintHost::Current() { return SlotWithDefault<CreateBlueprintHost, NoEditor>().Get(); }

void CreateBlueprintHost::Install(std::unique_ptr<CreateBlueprintHost> host) {
  SlotWithDefault<CreateBlueprintHost, NoEditor>().Set(std::move(host));
}

}  // namespace TambleEngine::GraphicalInterface::Editor
