/*
 * Builds the value dialogs as object trees and registers a builder for each under its template
 * path. The builders add the screen component to the root, lay out the panel, and store the
 * created widgets in the component's fields, through which the screen later reaches them. The text
 * dialogs share one layout that varies by a small table of sizes and placeholders; the slider
 * dialog shares just the panel, question and answer buttons.
 */
#include "widgets/InputDialogTemplates.h"

#include <array>
#include <string>
#include <string_view>

#include "platform/engine/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "widgets/DialogTemplates.h"
#include "widgets/InputProjectNameScreen.h"
#include "widgets/InputScreen.h"
#include "widgets/InputUserNameScreen.h"
#include "widgets/SliderInputScreen.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

// Vertical positions grow upward, so offsets from the top are negative and offsets from the bottom
// are positive.
constexpr UI::Vector2 top{0.5f, 1.0f};
constexpr UI::Vector2 bottom{0.5f, 0.0f};
constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Vector2 buttonSize = DialogTemplates::buttonSize;

UI::RectTransform& Rect(SceneObject& object) { return UI::RectTransform::Of(object); }

// The pop-up with its panel resized; gives the panel.
SceneObject& BuildPanel(SceneObject& root, UI::Vector2 size) {
  SceneObject& panel = DialogTemplates::BuildPopUp(root);
  Rect(panel).Place(centre, centre, {0.0f, 0.0f}, size);
  return panel;
}

UI::Label& BuildQuestion(SceneObject& panel, float height) {
  UI::Label& info = DialogTemplates::BuildInfoLabel(panel);
  // Starting 24 below the panel's top, a question 80 high ends at 104, which leaves 16 before the
  // text field at 120.
  Rect(info.GetSceneObject()).Place(top, top, {0.0f, -24.0f}, {640.0f, height});
  return info;
}

// Confirm on the right, cancel on the left, along the panel's foot.
void BuildAnswerButtons(SceneObject& panel, Platform::Engine::Handle<ButtonInterface>& confirm,
                        Platform::Engine::Handle<ButtonInterface>& cancel) {
  // The handles are passed by reference because the text and slider screens each have button
  // fields of their own to fill.
  ButtonInterface& ok = DialogTemplates::BuildButton(panel, "Confirm", "OK", UI::Palette::Success);
  Rect(ok.GetSceneObject()).Place(bottom, bottom, {130.0f, 32.0f}, buttonSize);
  confirm = &ok;
  ButtonInterface& back = DialogTemplates::BuildButton(panel, "Cancel", "Cancel", UI::Palette::InkMuted);
  Rect(back.GetSceneObject()).Place(bottom, bottom, {-130.0f, 32.0f}, buttonSize);
  cancel = &back;
}

// What differs between the text dialogs. The name doubles as the template name from which Register
// makes the path.
struct TextLook {
  const char* name;
  float panelHeight;
  float fieldHeight;
  const char* placeholder;
};

// The text dialog's layout on a root that carries `screen`; `fieldLeft`
// leaves room on the left of the field (for the avatar).
void BuildTextLayout(SceneObject& root, InputScreen& screen, const TextLook& look, float fieldLeft = 0.0f) {
  SceneObject& panel = BuildPanel(root, {720.0f, look.panelHeight});
  screen.rootGraphics = &Rect(panel);
  screen.infoText = &BuildQuestion(panel, 80.0f);
  UI::TextField& field = UI::Controls::CreateTextField(panel, "Input", look.placeholder);
  // The field gives up width on the left and shifts right by half of it, so its right edge stays
  // at 300. With fieldLeft 112 the width is 488 and the centre 56, giving a span from -188 to 300.
  Rect(field.GetSceneObject()).Place(top, top, {fieldLeft / 2.0f, -120.0f}, {600.0f - fieldLeft, look.fieldHeight});
  screen.input = &field;
  // Starts empty; InputScreen::OnInputChange fills it with the error and shows it while the text
  // is not acceptable.
  UI::Label& requirements =
      UI::Controls::CreateLabel(panel, "Requirements", "", UI::Palette::kSmallSize, UI::Palette::Danger);
  requirements.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  requirements.SetWordWrap(true);
  // Follows the field's height with a gap of 12: a field 64 high ends at -184 and this line starts
  // at -196; one 200 high ends at -320 and it starts at -332.
  Rect(requirements.GetSceneObject()).Place(top, top, {0.0f, -132.0f - look.fieldHeight}, {640.0f, 48.0f});
  screen.requirementsText = &requirements;
  BuildAnswerButtons(panel, screen.confirmButton, screen.cancelButton);
}

// Both use a plain InputScreen and the same sizes, so they differ by name and placeholder alone.
constexpr std::array<TextLook, 2> plainTextLooks{{
    {InputDialogTemplates::levelDescriptionInputScreen, 520.0f, 200.0f, "Tell the players about your level"},
    {InputDialogTemplates::bigInputScreen, 520.0f, 200.0f, "Type here"},
}};
constexpr TextLook projectNameLook{InputDialogTemplates::projectNameInputScreen, 400.0f, 64.0f, "Project name"};
constexpr TextLook userNameLook{InputDialogTemplates::userNameInputScreen, 400.0f, 64.0f, "Your name"};

void BuildUserName(SceneObject& root) {
  auto& screen = root.AddComponent<InputUserNameScreen>();
  constexpr float avatarSize = 88.0f;
  BuildTextLayout(root, screen, userNameLook, avatarSize + 24.0f);
  // BuildTextLayout has just set rootGraphics to the panel, so it must run before this line.
  SceneObject& panel = screen.rootGraphics->GetSceneObject();
  // A drawn face until the player's own avatar is shown.
  UI::Image& avatar = UI::Controls::CreateImage(panel, "Avatar", UI::BuiltinSprites::Circle(), UI::Palette::AccentDark);
  // The picture is decoration and should not take pointer hits.
  avatar.SetRaycastTarget(false);
  // Its left edge meets the unshortened field's at -300 and its right edge is at -212, 24 short of
  // the field. From -108 down to -196 it shares the field's vertical centre, -152.
  Rect(avatar.GetSceneObject()).Place(top, top, {-300.0f + avatarSize / 2.0f, -108.0f}, {avatarSize, avatarSize});
  screen.avatarDisplay = &avatar;
}

void BuildSlider(SceneObject& root) {
  auto& screen = root.AddComponent<SliderInputScreen>();
  SceneObject& panel = BuildPanel(root, {720.0f, 400.0f});
  screen.rootGraphics = &Rect(panel);
  screen.infoTextRixo = &BuildQuestion(panel, 80.0f);
  UI::Label& value = UI::Controls::CreateLabel(panel, "Value", "0", UI::Palette::kTitleSize, UI::Palette::Ink);
  value.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  value.SetStyle(UI::FontStyle::Bold);
  Rect(value.GetSceneObject()).Place(top, top, {0.0f, -112.0f}, {300.0f, 56.0f});
  screen.valueText = &value;
  UI::Slider& track = UI::Controls::CreateSlider(panel, "Slider");
  Rect(track.GetSceneObject()).Place(top, top, {0.0f, -196.0f}, {440.0f, 40.0f});
  screen.slider = &track;
  // Makes the label at one end of the track. The track spans -220 to 220, and a label 100 wide
  // centred at 290 starts at 240, leaving 20 between them. The alignments draw both numbers
  // towards the track.
  const auto rangeEnd = [&panel](const char* name, float x, UI::HorizontalAlignment alignment) -> UI::Label& {
    UI::Label& label = UI::Controls::CreateLabel(panel, name, "", UI::Palette::kSmallSize, UI::Palette::InkMuted);
    label.SetAlignment(alignment, UI::VerticalAlignment::Middle);
    Rect(label.GetSceneObject()).Place(top, top, {x, -196.0f}, {100.0f, 40.0f});
    return label;
  };
  screen.minText = &rangeEnd("Min", -290.0f, UI::HorizontalAlignment::Right);
  screen.maxText = &rangeEnd("Max", 290.0f, UI::HorizontalAlignment::Left);
  BuildAnswerButtons(panel, screen.confirmButton, screen.cancelButton);
}

}  // namespace

void InputDialogTemplates::Register() {
  for (const TextLook& look : plainTextLooks) {
    // The look is captured by value, so the stored builder does not depend on the loop variable;
    // the strings it points to are literals that last for the whole program.
    Platform::Engine::Templates::Register(DialogTemplates::PathOf(look.name), [look](SceneObject& root) {
      BuildTextLayout(root, root.AddComponent<InputScreen>(), look);
    });
  }
  Platform::Engine::Templates::Register(DialogTemplates::PathOf(projectNameInputScreen), [](SceneObject& root) {
    BuildTextLayout(root, root.AddComponent<InputProjectNameScreen>(), projectNameLook);
  });
  Platform::Engine::Templates::Register(DialogTemplates::PathOf(userNameInputScreen), BuildUserName);
  Platform::Engine::Templates::Register(DialogTemplates::PathOf(sliderInputScreen), BuildSlider);
}

void InputDialogTemplates::Unregister() {
  // Must list the same names as Register, through the same PathOf; a template added there and not
  // here would stay registered.
  for (const char* name :
       {projectNameInputScreen, userNameInputScreen, levelDescriptionInputScreen, bigInputScreen, sliderInputScreen}) {
    Platform::Engine::Templates::Unregister(DialogTemplates::PathOf(name));
  }
}

}  // namespace TambleEngine::GraphicalInterface
