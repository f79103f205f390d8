// The script page: names a script resource, making one when it is opened
// without a script. A script made here stays only when the page reports
// SUCCESS: a cancelled new script leaves nothing behind in the project.
#pragma once

#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextField.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::Edit {
class ScriptData;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class GetScriptDataTab : public UIObject {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::GetScriptDataTab>();
  static constexpr const char* defaultScriptName = "Nameless Script";

  void Set(Edit::ScriptData* scriptData) { currentScriptData = scriptData; }
  Edit::ScriptData* Get() const;

  using UIObject::ReportBack;
  void ReportBack(State state) override;

  // --- Authored data (the name field is found when unset) ---
  Platform::Engine::Handle<Platform::UI::TextField> nameInputField;

  // --- State, for the tests ---
  const std::string& CurrentCode() const { return currentCode; }
  const std::string& CurrentWorkspace() const { return currentWorkspace; }

protected:
  void OnInit() override;
  void OnEnter() override;
  void OnBack() override;

private:
  void CloseBlockly();

  Edit::ScriptData* currentScriptData = nullptr;
  // The script this page made on entry, until a report decides its fate.
  Edit::ScriptData* madeScriptData = nullptr;
  std::string currentCode;
  std::string currentWorkspace;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
