/*
 * Keeps the slot through which the editor reaches its publishing services, filled by a local
 * default until others are installed. The default answers every callback before returning, so a
 * caller's continuation runs inside its own call.
 */
#include "editor/workspace/EditorPublishServices.h"

#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

class LocalPublishServices final : public EditorPublishServices {
public:
  std::optional<Event> FindEvent(int) const override { return std::nullopt; }
  void PromptSelectEvent(const std::string&, EventType, EventPhase, int, std::function<void(int)> answer) override {
    // The preselected id is ignored: a project that held contest 7 comes back from ToPublishTab's
    // prompt with 1.
    if (answer) answer(1);
  }
  void UpdateAchievementProgress(int, int) override {}
  void AddXP(const std::string&) override {}
  void DisplayLastRankUp(Action done) override {
    if (done) done();
  }
  bool ShowAchievementsAutomatic() const override { return showAutomatic; }
  void SetShowAchievementsAutomatic(bool show) override { showAutomatic = show; }

private:
  bool showAutomatic = true;
};

ServiceSlot<EditorPublishServices>& Slot() { return SlotWithDefault<EditorPublishServices, LocalPublishServices>(); }

}  // namespace

EditorPublishServices& EditorPublishServices::Current() { return Slot().Get(); }

void EditorPublishServices::Install(std::unique_ptr<EditorPublishServices> services) {
  Slot().Set(std::move(services));
}

}  // namespace TambleEngine::GraphicalInterface::Editor
