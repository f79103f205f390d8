// The services the editor calls: stand-ins of those in later layers, and
// the editing model's depth order.
#include "editing/SortOrderManager.h"
#include "editor/workspace/EditorPlayTest.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "editor/workspace/EditorSortOrder.h"
#include "foundation/Debug.h"
#include "shell/services/ServiceSlot.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

// No tutorial exists yet, and the catalog does not hold the slots' values.
class LocalEditorProgression final : public EditorProgressionServices {
public:
  static constexpr int ownedSlots = 3;
  static constexpr int maximumSlots = 10;

  void SetCurrencyBarVisible(bool, bool, bool) override {}
  void UpdateLockedAssets() override {}
  InstructionValue EditorTutorialState() const override { return InstructionValue::FINISHED; }
  SlotItem ProjectSlotItem() const override { return {ownedSlots, maximumSlots}; }
  void SetNextMainMenuTab(TabType tab) override { nextTab = tab; }
  TabType NextMainMenuTab() const override { return nextTab; }

private:
  TabType nextTab = TabType::Home;
};

class LocalPlayTest final : public EditorPlayTest {
public:
  void SetLevelHandling(int) override {}
  void Set(Edit::Project*, bool, bool) override {}
  void GoToPlayPage(std::shared_ptr<ReportCallback> reportCallback) override {
    Debug::LogWarning("EditorPlayTest: No play page yet, the play test ends at once.");
    Utility::Coroutine::InvokeInNextUpdate([reportCallback] {
      if (!reportCallback) return;
      reportCallback->SetReportCallbackState(ReportCallback::ReportCallbackState::SUCCESS);
      reportCallback->Invoke();
    });
  }
  void QuitGameInstant(bool) override {}
};

// The editing model's depth order. The editor camera sits at z 0 while
// editing (its navigation puts it there and its glide keeps it there), which
// is where the depth order measures its bands from.
class EditingSortOrder final : public EditorSortOrder {
public:
  void Init(Edit::Project* project, float nearPlane, float farPlane) override {
    if (SortOrderManager* manager = SortOrderManager::Instance()) manager->Init(project, nearPlane, farPlane);
  }
  void UpdateInstanceLists(bool force) override { SortOrderManager::UpdateInstanceLists(force); }
};

ServiceSlot<EditorProgressionServices>& ProgressionSlot() {
  return SlotWithDefault<EditorProgressionServices, LocalEditorProgression>();
}
ServiceSlot<EditorPlayTest>& PlayTestSlot() { return SlotWithDefault<EditorPlayTest, LocalPlayTest>(); }
ServiceSlot<EditorSortOrder>& SortOrderSlot() { return SlotWithDefault<EditorSortOrder, EditingSortOrder>(); }

}  // namespace

EditorProgressionServices& EditorProgressionServices::Current() { return ProgressionSlot().Get(); }
void EditorProgressionServices::Install(std::unique_ptr<EditorProgressionServices> services) {
  ProgressionSlot().Set(std::move(services));
}

EditorPlayTest& EditorPlayTest::Current() { return PlayTestSlot().Get(); }
void EditorPlayTest::Install(std::unique_ptr<EditorPlayTest> playTest) { PlayTestSlot().Set(std::move(playTest)); }

EditorSortOrder& EditorSortOrder::Current() { return SortOrderSlot().Get(); }
void EditorSortOrder::Install(std::unique_ptr<EditorSortOrder> sortOrder) { SortOrderSlot().Set(std::move(sortOrder)); }

}  // namespace TambleEngine::GraphicalInterface::Editor
