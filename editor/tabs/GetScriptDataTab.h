// The script page: names a script resource, making one when it is opened
// without a script, and edits its Lua source in a code field. "Check"
// compiles the source as play would and shows its first error with the
// line; SUCCESS stores the source, which rescans the exposed variables.
// A source that does not compile may be stored (play disables it), but
// only once the player has been told so. A script made here stays only
// when the page reports SUCCESS: a cancelled new script leaves nothing
// behind in the project.
#pragma once

#include <optional>
#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "simulation/Scripting/Lua/SourceCheck.h"

namespace TambleEngine::Edit {
class ScriptData;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class GetScriptDataTab : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::GetScriptDataTab>();
  static constexpr const char* defaultScriptName = "Nameless Script";
  static constexpr const char* compilesText = "No errors found.";
  static constexpr const char* disabledText = "Disabled at play: ";
  static constexpr const char* storeBrokenText =
      "This script has an error and will be disabled when the level is played. \nDo you want to keep it anyway?";
  static constexpr const char* confirmTemplate = "BasicConfirmScreen";
  using SourceError = DataType::Scripting::Lua::SourceCheck::Error;

  void Set(Edit::ScriptData* scriptData) { currentScriptData = scriptData; }
  Edit::ScriptData* Get() const;

  using UIObject::ReportBack;
  void ReportBack(State state) override;
  // Compiles the code field's source and shows the outcome; none when it
  // compiles.
  std::optional<SourceError> CheckCode();
  // "Line 3: unexpected symbol near 'x'".
  static std::string Describe(const SourceError& error);

  // --- Authored data (the name field is found when unset; the code
  // editor's parts are optional) ---
  Platform::Engine::Handle<Platform::UI::TextField> nameInputField;
  Platform::Engine::Handle<Platform::UI::TextField> codeInputField;
  Platform::Engine::Handle<ButtonInterface> checkButton;
  Platform::Engine::Handle<Platform::UI::Label> codeStatusText;

  // --- State, for the tests ---
  const std::string& CurrentCode() const { return currentCode; }
  const std::string& CurrentWorkspace() const { return currentWorkspace; }

protected:
  void OnInit() override;
  void OnEnter() override;
  void OnBack() override;

private:
  void CloseBlockly();
  void ShowStatus(const std::string& text, bool fine);
  // The code field's source into the script, when it differs.
  void StoreCode();

  Edit::ScriptData* currentScriptData = nullptr;
  // The player has been told that the source does not compile and keeps it.
  bool brokenCodeConfirmed = false;
  bool controlsWired = false;
  std::string currentCode;
  std::string currentWorkspace;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
