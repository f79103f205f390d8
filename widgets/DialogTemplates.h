// The dialog templates shipped with the game, built in code and registered
// under the UI's essential assets ("UIEssentialAssets/" + name), and the
// builders they share, for the dialogs of other subsystems: a pop-up canvas
// that blocks the pages beneath, a dimmed backdrop, a panel, labels and
// framework buttons. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/Vector.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class ConfirmScreen;

class DialogTemplates {
public:
  static constexpr const char* basicConfirmScreen = "BasicConfirmScreen";
  static constexpr const char* importantConfirmScreen = "ImportantConfirmScreen";
  static constexpr const char* promptToEditorScreen = "PromptToEditorScreen";
  static constexpr const char* feedbackConfirmScreen = "FeedbackConfirmScreen";
  static constexpr const char* basicMultiSelectionScreen = "BasicMultiSelectionScreen";
  static constexpr const char* eventShelfSelectionScreen = "EventShelfSelectionScreen";

  // The size of a dialog button.
  static constexpr Platform::UI::Vector2 buttonSize{220.0f, 72.0f};

  // The resource path of a dialog template: "UIEssentialAssets/" + name.
  static std::string PathOf(std::string_view name);

  // Registers (or replaces) every template above and the value dialogs'.
  static void Register();
  static void Unregister();

  // The root as a pop-up: its canvas, a raycast-blocking event caller and a
  // dimmed full-screen backdrop. Gives the centred panel to fill.
  static Platform::Engine::SceneObject& BuildPopUp(Platform::Engine::SceneObject& root);
  // A wrapping, centred text line across the top of the panel.
  static Platform::UI::Label& BuildInfoLabel(Platform::Engine::SceneObject& panel);
  // A label centred in its box, the box placed around the parent's middle; no pointer hits.
  static Platform::UI::Label& BuildCentredLabel(Platform::Engine::SceneObject& parent, const char* name, float size,
                                                Platform::UI::Color color, Platform::UI::Vector2 position,
                                                Platform::UI::Vector2 extent);
  // A framework button with its hit area, a coloured face and a label.
  static ButtonInterface& BuildButton(Platform::Engine::SceneObject& parent, std::string name, std::string text,
                                      Platform::UI::Color color);
  // The yes/no layout on a root that already carries `screen`: info label,
  // confirm and cancel buttons and a hidden native confirm button.
  static void BuildConfirmLayout(Platform::Engine::SceneObject& root, ConfirmScreen& screen, std::string confirmText,
                                 std::string cancelText, Platform::UI::Color confirmColor);
};

}  // namespace TambleEngine::GraphicalInterface
