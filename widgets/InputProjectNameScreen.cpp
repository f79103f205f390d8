/*
 * Adds the project rules to the general text dialog. Its own Set stores the project, prepares the
 * field and opens the dialog; the inherited change handling then calls IsValidInput here on every
 * edit. The check runs from length to reserved names to duplicates, and the first failure supplies
 * the message. Names come from the current ProjectNameSource, asked anew at each check.
 */
#include "widgets/InputProjectNameScreen.h"

#include <utility>
#include <vector>

#include "foundation/Debug.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface {

InputProjectNameScreen* InputProjectNameScreen::CreateProjectNameInputScreen(std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<InputProjectNameScreen>(projectNameTemplate, std::move(uxData));
}

InputProjectNameScreen* InputProjectNameScreen::CreateInputScreen(std::string_view, std::shared_ptr<UXData>) {
  Debug::LogError(std::string(className) + ": Invalid screen type.");
  return nullptr;
}

void InputProjectNameScreen::Set(const std::string&, int, int, bool, TextAction, KeyboardType, const std::string&,
                                 InputType, LineType) {
  Debug::LogError(std::string(className) +
                  ": Please do not use this overload when trying to input a project name, returning.");
  CloseAtOnce();
}

void InputProjectNameScreen::Set(const ProjectNameMetaData& project, const std::string& info, int minLength,
                                 int maxLength, TextAction onConfirm, ContentType contentType,
                                 KeyboardType keyboardType) {
  // Must come before OnInputChange, since IsValidInput refuses everything while no project is
  // assigned.
  projectMetaData = project;
  SetInfoText(info);
  startValue = project.name;
  if (input) input->SetTextWithoutNotify(project.name);
  SetLimits(minLength, maxLength);
  inputType = InputType::LEVELNAME;
  if (input && !ProjectNameSource::Current().IsValidProjectName(input->Text())) input->SetTextWithoutNotify("");
  // Runs once the kind and limits are set, as cleaning and checking depend on them, and before
  // Open, so that an unacceptable name has already hidden the confirm button when the widgets
  // appear.
  OnInputChange();
  ListenToInput();
  if (input) {
    input->SetKeyboardType(keyboardType);
    input->SetContentType(contentType);
    input->SetCharacterLimit(maxLength);
    input->SetColors(GetColorBlock());
  }
  Open(std::move(onConfirm));
}

bool InputProjectNameScreen::IsValidInput(std::string& error) const {
  error.clear();
  // Already trimmed, so " Castle " is compared as "Castle".
  const std::string candidate = GetInputText();
  if (!projectMetaData) {
    Debug::LogError(std::string(className) + ": No project meta data was assigned in the set method, returning.");
    return false;
  }
  if (!InputScreen::IsValidInput(error)) return false;
  const ProjectNameSource& store = ProjectNameSource::Current();
  if (!store.IsValidProjectName(candidate)) {
    error = "The default name '" + candidate + "' is not allowed, please create an new name.";
    return false;
  }
  const std::vector<ProjectNameMetaData> projects = store.VisibleProjects();
  // The project is itself among the visible ones, so its unchanged name would fail the uniqueness
  // test without the comparison before it.
  if (projects.empty() || candidate == projectMetaData->name ||
      Utility::IsStringValueUnique("name", candidate, &projects)) {
    return true;
  }
  error = "This name already exists, please create another name.";
  return false;
}

}  // namespace TambleEngine::GraphicalInterface
