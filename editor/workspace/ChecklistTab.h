// The page before a publish: it shows the project's name (pressing it
// renames the project) and its publish button starts the play test in
// publish mode that must beat the level before it can be published.
#pragma once

#include <string>

#include "platform/engine/Object.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface {
class ButtonInterface;
}  // namespace TambleEngine::GraphicalInterface

namespace TambleEngine::GraphicalInterface::Editor {

class ChecklistTab final : public UIObject {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.ChecklistTab";

  Platform::Engine::Handle<ButtonInterface> projectNameDisplay;
  Platform::Engine::Handle<ButtonInterface> publishButton;

  // The page of the loaded editor scene, cached; none silently.
  static ChecklistTab* Instance();

  const std::string& ProjectNameShown() const { return projectNameShown; }
  void OnPublish();
  void OnNameChanged(const std::string& name);

protected:
  void OnInitPage() override;
  void OnEnter() override;

private:
  // Onto the name button, which renames the project when pressed.
  void ShowProjectName(const std::string& name);

  std::string projectNameShown;
  static inline Platform::Engine::Handle<ChecklistTab> instance;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
