// The shipped value-dialog templates, built in code and registered under
// the UI's essential assets: the project-name, user-name, level-description
// and big text dialogs and the slider dialog. Main thread only.
#pragma once

namespace TambleEngine::GraphicalInterface {

class InputDialogTemplates {
public:
  static constexpr const char* projectNameInputScreen = "ProjectNameInputScreen";
  static constexpr const char* userNameInputScreen = "UserNameInputScreen";
  static constexpr const char* levelDescriptionInputScreen = "LevelDescriptionInputScreen";
  static constexpr const char* bigInputScreen = "BigInputScreen";
  static constexpr const char* sliderInputScreen = "SliderInputScreen";

  // Registers (or replaces) every template above.
  static void Register();
  static void Unregister();
};

}  // namespace TambleEngine::GraphicalInterface
