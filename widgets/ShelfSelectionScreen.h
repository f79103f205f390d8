// The dialog that picks one item from a shelf: a question, a click shelf of
// selectable items with the preselected one marked, confirm buttons that
// appear one after another and an optional cancel. Tapping an item selects
// it; confirming runs the confirm action with the selected item (the
// preselected one, unchanged, when nothing was tapped). Visible from its
// creation; Set pauses page moves until it closes. An answer is taken only
// once. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/utility/Utility.h"
#include "widgets/ClickShelf.h"
#include "widgets/Shelf.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class ShelfSelectionScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ShelfSelectionScreen>();
  // Confirm button k appears (k + 1) times this after Set, with its effect.
  static constexpr float confirmAppearStep = 0.3f;
  static constexpr float confirmAppearTime = 0.4f;
  using Action = Utility::ActionDelegate;

  std::string ClassName() const override { return className; }

  static ShelfSelectionScreen* CreateStandardScreen(std::string_view templateName,
                                                    std::shared_ptr<UXData> uxData = nullptr);

  template <class T>
  void Set(const std::string& info, std::shared_ptr<Shelf::SelectContent> preselected,
           const std::vector<std::shared_ptr<T>>& contents, Shelf::ShelfContentAction onConfirm, bool useCancelButton,
           Action onCancel) {
    SetActive(true);
    if (selectionShelf) selectionShelf->SetBaseContents(contents, "");
    Fill(info, std::move(preselected), std::move(onConfirm), useCancelButton, std::move(onCancel));
  }

  // The released item, when it is selectable, becomes the selection.
  void OnClick(const std::shared_ptr<Shelf::BaseContent>& content);
  // Marks exactly this item on the shelf (none when it is not there).
  void SetSelected(std::shared_ptr<Shelf::SelectContent> content);
  void OnConfirm();
  void Cancel();

  Shelf::SelectContent* LastSelectedContent() const { return lastSelectedContent.get(); }

  // --- Authored data ---
  Platform::Engine::Handle<ClickShelf> selectionShelf;
  Platform::Engine::Handle<ButtonInterface> cancelButton;
  Platform::Engine::Handle<Platform::UI::Label> infoText;

private:
  void Fill(const std::string& info, std::shared_ptr<Shelf::SelectContent> preselected,
            Shelf::ShelfContentAction onConfirm, bool useCancelButton, Action onCancel);
  void ShowConfirmButtonsInTurn();

  Action callbackCancel;
  Shelf::ShelfContentAction confirmAction;
  std::shared_ptr<Shelf::SelectContent> lastSelectedContent;
};

}  // namespace TambleEngine::GraphicalInterface
