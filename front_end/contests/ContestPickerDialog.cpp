/*
 * Turns a list of contest choices into shelf cards, opens the shelf selection screen on them and
 * reports the player's pick back as an index into that same list. Each choice becomes one entry at
 * the same position, so a position in the entries is also a position in the choices. Install puts
 * this picker in place as the active EventServices.
 */
#include "front_end/contests/ContestPickerDialog.h"

#include <algorithm>
#include <memory>

#include "front_end/contests/EventContestView.h"
#include "progression/Events/EventManager.h"
#include "widgets/DialogTemplates.h"
#include "widgets/FrontEndShelfItems.h"
#include "widgets/FrontEndShelfViews.h"
#include "widgets/ShelfSelectionScreen.h"

namespace TambleEngine::GraphicalInterface::Events {
namespace {

// A picker entry's contest as its card shows it.
class ContestChoiceView final : public ContestEventView {
public:
  explicit ContestChoiceView(std::string initialName) : name(std::move(initialName)) {}
  const std::string& GetName() const override { return name; }

private:
  std::string name;
};

}  // namespace

bool ContestPickerServices::OpenSelection(const std::string& infoText, const std::vector<Choice>& choices,
                                          std::size_t preselected, std::function<void(std::size_t)> onConfirm,
                                          std::function<void()> onCancel) {
  ShelfSelectionScreen* screen = ShelfSelectionScreen::CreateStandardScreen(DialogTemplates::eventShelfSelectionScreen);
  // Besides reporting that nothing opened, this keeps entries.size() - 1 below from wrapping
  // around on an empty list.
  if (!screen || choices.empty()) return false;
  std::vector<std::shared_ptr<Shelf::EventContent>> entries;
  for (const auto& choice : choices) {
    std::shared_ptr<const ContestEventView> view;
    // The contest as its own card shows it (its icon and phase); its name alone when the list no longer has it.
    if (choice.eventId) {
      if (auto contest = EventManager::GetEvent(*choice.eventId))
        view = std::make_shared<const EventContestView>(std::move(contest));
      else
        view = std::make_shared<const ContestChoiceView>(choice.name);
    }
    // A choice without an event id reaches this point with a null view, which makes it the
    // no-contest entry.
    entries.push_back(std::make_shared<Shelf::EventContent>(std::move(view)));
  }
  // Too large an index falls back to the last entry: 5 with three entries selects entry 2.
  const auto selected = entries[std::min(preselected, entries.size() - 1)];
  screen->Set(
      infoText, selected, entries,
      [entries, onConfirm](const std::shared_ptr<Shelf::BaseContent>& content) {
        // Entries are matched by object identity, since two contests may share a name. Content
        // that is not among them counts as index 0.
        const auto found = std::find_if(entries.begin(), entries.end(),
                                        [&](const auto& entry) { return entry.get() == content.get(); });
        if (onConfirm) onConfirm(found == entries.end() ? 0 : static_cast<std::size_t>(found - entries.begin()));
      },
      true,
      [onCancel] {
        if (onCancel) onCancel();
      });
  return true;
}

void ContestPickerServices::Install() { EventServices::Install(std::make_unique<ContestPickerServices>()); }

}  // namespace TambleEngine::GraphicalInterface::Events
