/*
 * Builds the confirm, multi-selection and shelf-selection dialogs in code and files each builder
 * under its resource path. Register hands the engine one function per path; that function receives
 * a root, adds the screen component, lets BuildPopUp lay the canvas, shade and panel, and then
 * fills the panel. The shared builders return references to what they made, and the callers store
 * the addresses in the screen's fields, so the screen has its label and buttons at hand. Register
 * and Unregister walk the same confirmLooks table and must be kept in step for the other
 * templates.
 */
#include "widgets/DialogTemplates.h"

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/pages/UIHandler.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/InputDialogTemplates.h"
#include "widgets/ClickShelf.h"
#include "widgets/MultiSelectionScreen.h"
#include "widgets/ShelfSelectionScreen.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Vector2 buttonSize = DialogTemplates::buttonSize;

// What differs between the confirm dialogs. The texts are plain pointers to string literals, which
// live as long as the program, so a copied row stays valid.
struct ConfirmLook {
  const char* name;
  const char* confirmText;
  const char* cancelText;
  UI::Color confirmColor;
};

// Register and Unregister take a new row up by themselves, but the count must match: surplus
// entries would be filled with null names, which PathOf cannot turn into a path.
constexpr std::array<ConfirmLook, 4> confirmLooks{{
    {DialogTemplates::basicConfirmScreen, "Yes", "No", UI::Palette::Accent},
    {DialogTemplates::importantConfirmScreen, "Yes", "No", UI::Palette::Danger},
    {DialogTemplates::promptToEditorScreen, "Create", "Later", UI::Palette::Success},
    {DialogTemplates::feedbackConfirmScreen, "Sure", "Not now", UI::Palette::Accent},
}};

// The order here is the order of screen.buttons, so button i carries text i.
constexpr std::array<const char*, 3> choiceTexts{"Yes", "No", "Maybe"};

void BuildMultiSelection(SceneObject& root) {
  auto& screen = root.AddComponent<MultiSelectionScreen>();
  SceneObject& panel = DialogTemplates::BuildPopUp(root);
  screen.infoText = &DialogTemplates::BuildInfoLabel(panel);
  for (std::size_t i = 0; i < choiceTexts.size(); ++i) {
    ButtonInterface& choice =
        DialogTemplates::BuildButton(panel, "Choice" + std::to_string(i), choiceTexts[i], UI::Palette::Accent);
    // The middle choice sits at 0 and its neighbours one button width plus a gap of 16 away: x is
    // -236, 0 and 236. The outer edges fall at -346 and 346, inside the panel's half width of 360.
    // The -1 centres exactly three choices, so another count needs another offset.
    const float x = (static_cast<float>(i) - 1.0f) * (buttonSize.x + 16.0f);
    UI::RectTransform::Of(choice.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {x, 124.0f}, buttonSize);
    screen.buttons.emplace_back(&choice);
  }
  ButtonInterface& cancel = DialogTemplates::BuildButton(panel, "Cancel", "Cancel", UI::Palette::InkMuted);
  // The button reaches from 32 to 104 above the panel's bottom edge, which leaves 20 below the
  // choices that start at 124.
  UI::RectTransform::Of(cancel.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 32.0f}, buttonSize);
  screen.cancelButton = &cancel;
}

void BuildShelfSelection(SceneObject& root) {
  auto& screen = root.AddComponent<ShelfSelectionScreen>();
  SceneObject& panel = DialogTemplates::BuildPopUp(root);
  // Replaces the 720 by 380 that BuildPopUp gave the panel, because the row of cards needs more
  // room.
  UI::RectTransform::Of(panel).Place(centre, centre, {0.0f, 0.0f}, {960.0f, 540.0f});
  UI::Label& info = DialogTemplates::BuildInfoLabel(panel);
  // The default label box would reach 32 + 180 = 212 below the panel's top, over the well, whose
  // upper edge is at 270 - 10 - 135 = 125. This smaller box ends at 24 + 80 = 104.
  UI::RectTransform::Of(info.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -24.0f}, {880.0f, 80.0f});
  screen.infoText = &info;
  // A well across the panel that holds the row of cards, the selected card's rim included.
  UI::Image& well = UI::Controls::CreatePanel(panel, "Shelf", UI::Palette::PaperShade);
  well.SetRaycastTarget(false);
  UI::RectTransform::Of(well.GetSceneObject()).Place(centre, centre, {0.0f, 10.0f}, {880.0f, 270.0f});
  auto& shelf = well.GetSceneObject().AddComponent<ClickShelf>();
  shelf.shelfCollider = &UI::RectTransform::Of(well.GetSceneObject());
  screen.selectionShelf = &shelf;
  ButtonInterface& choose = DialogTemplates::BuildButton(panel, "Confirm", "Choose", UI::Palette::Success);
  // With a width of 220, centres at 130 and -130 leave a gap of 40 between the two buttons.
  UI::RectTransform::Of(choose.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {130.0f, 32.0f}, buttonSize);
  screen.confirmButtons.emplace_back(&choose);
  ButtonInterface& cancel = DialogTemplates::BuildButton(panel, "Cancel", "Cancel", UI::Palette::InkMuted);
  UI::RectTransform::Of(cancel.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {-130.0f, 32.0f}, buttonSize);
  screen.cancelButton = &cancel;
}

}  // namespace

UI::Label& DialogTemplates::BuildCentredLabel(SceneObject& parent, const char* name, float size, UI::Color color,
                                              UI::Vector2 position, UI::Vector2 extent) {
  // The text starts empty and is the caller's to set.
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  UI::RectTransform::Of(label.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, extent);
  return label;
}

// Register and Unregister both make their keys here, so a template is removed under the same path
// it was added under.
std::string DialogTemplates::PathOf(std::string_view name) {
  return std::string(UIHandler::UIESSENTIALRESOURCEPATH) + std::string(name);
}

// Turns the given root itself into the canvas and returns the panel, not the root: content belongs
// on the panel, while the screen component stays on the root.
SceneObject& DialogTemplates::BuildPopUp(SceneObject& root) {
  UI::Controls::AddCanvas(root, SortingOrderUIManager::popUpScreenSortOrder);
  root.AddComponent<CanvasEventCaller>().SetBlockRaycast(true);
  UI::Image& shade = UI::Controls::CreateImage(root, "Shade", UI::BuiltinSprites::White(), UI::Palette::Shade);
  UI::RectTransform::Of(shade.GetSceneObject()).Stretch();
  UI::Image& panel = UI::Controls::CreatePanel(root, "Panel");
  UI::RectTransform::Of(panel.GetSceneObject()).Place(centre, centre, {0.0f, 0.0f}, {720.0f, 380.0f});
  return panel.GetSceneObject();
}

UI::Label& DialogTemplates::BuildInfoLabel(SceneObject& panel) {
  UI::Label& info = UI::Controls::CreateLabel(panel, "InfoText", "");
  info.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  info.SetWordWrap(true);
  // A long text shrinks from the body size down to the small size to fit its box.
  info.SetAutoSize(true, UI::Palette::kSmallSize, UI::Palette::kBodySize);
  UI::RectTransform::Of(info.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -32.0f}, {640.0f, 180.0f});
  return info;
}

ButtonInterface& DialogTemplates::BuildButton(SceneObject& parent, std::string name, std::string text,
                                              UI::Color color) {
  SceneObject& object = UI::RectTransform::CreateObject(std::move(name), &parent).GetSceneObject();
  UI::RectTransform::Of(object).SetSizeDelta(buttonSize);
  // Gives the button its hit area. The face and the rim turn their own raycasts off, so pointer
  // hits do not depend on them.
  object.AddComponent<NonDrawingGraphic>();
  // The attention highlight: a rim around the face, shown by prompts.
  UI::Image& rim = UI::Controls::CreatePanel(object, "Highlight", UI::Palette::AccentDark);
  rim.SetRaycastTarget(false);
  UI::RectTransform& rimRect = UI::RectTransform::Of(rim.GetSceneObject());
  // Negative insets push the rim 6 beyond the button on each side, 232 by 84 around a 220 by 72
  // face. The face made next covers its middle, so the order of creation matters.
  rimRect.Stretch({-6.0f, -6.0f}, {-6.0f, -6.0f});
  rim.GetSceneObject().SetActive(false);
  UI::Image& face = UI::Controls::CreatePanel(object, "Face", color);
  face.SetRaycastTarget(false);
  UI::RectTransform::Of(face.GetSceneObject()).Stretch();
  UI::Label& label =
      UI::Controls::CreateLabel(object, "Label", std::move(text), UI::Palette::kBodySize, UI::Palette::TextOnDark);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetStyle(UI::FontStyle::Bold);
  UI::RectTransform::Of(label.GetSceneObject()).Stretch({16.0f, 8.0f}, {16.0f, 8.0f});
  auto& button = object.AddComponent<ButtonInterface>();
  button.AllGraphicImages().emplace_back(&face);
  button.AllGraphicTexts().emplace_back(&label);
  button.textField = &label;
  // Prompts find the rim through this array; without the entry the hidden rim would not be tied to
  // the button.
  button.HighlightArray() = std::vector<InteractableInterface::RectHandle>{InteractableInterface::RectHandle(&rimRect)};
  return button;
}

void DialogTemplates::BuildConfirmLayout(SceneObject& root, ConfirmScreen& screen, std::string confirmText,
                                         std::string cancelText, UI::Color confirmColor) {
  SceneObject& panel = BuildPopUp(root);
  screen.infoText = &BuildInfoLabel(panel);
  // The text is copied here because the native button below still needs it and takes it by move.
  ButtonInterface& confirm = BuildButton(panel, "Confirm", confirmText, confirmColor);
  UI::RectTransform::Of(confirm.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {130.0f, 40.0f}, buttonSize);
  screen.confirmButton = &confirm;
  ButtonInterface& cancel = BuildButton(panel, "Cancel", std::move(cancelText), UI::Palette::InkMuted);
  UI::RectTransform::Of(cancel.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {-130.0f, 40.0f}, buttonSize);
  screen.cancelButton = &cancel;
  UI::Button& native = UI::Controls::CreateButton(panel, "NativeConfirm", std::move(confirmText));
  UI::RectTransform::Of(native.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, buttonSize);
  // The native button spans -110 to 110 in the same row and so overlaps both others, which is why
  // it starts hidden.
  native.GetSceneObject().SetActive(false);
  screen.nativeConfirmButton = &native;
}

void DialogTemplates::Register() {
  for (const ConfirmLook& look : confirmLooks) {
    // The row is captured by value, so the stored function does not refer to the loop variable.
    // The screen component is added while the arguments are evaluated, before the layout writes to
    // its fields.
    Platform::Engine::Templates::Register(PathOf(look.name), [look](SceneObject& root) {
      BuildConfirmLayout(root, root.AddComponent<ConfirmScreen>(), look.confirmText, look.cancelText,
                         look.confirmColor);
    });
  }
  Platform::Engine::Templates::Register(PathOf(basicMultiSelectionScreen), BuildMultiSelection);
  Platform::Engine::Templates::Register(PathOf(eventShelfSelectionScreen), BuildShelfSelection);
  InputDialogTemplates::Register();
}

// Mirrors Register: a template added there needs its line here too, unless it comes from
// confirmLooks.
void DialogTemplates::Unregister() {
  for (const ConfirmLook& look : confirmLooks) Platform::Engine::Templates::Unregister(PathOf(look.name));
  Platform::Engine::Templates::Unregister(PathOf(basicMultiSelectionScreen));
  Platform::Engine::Templates::Unregister(PathOf(eventShelfSelectionScreen));
  InputDialogTemplates::Unregister();
}

}  // namespace TambleEngine::GraphicalInterface
