// The dialog that names a project: a text dialog of the level-name kind
// whose text must also not be a reserved default name nor the exact name
// of another of the player's visible projects (the project's own current
// name stays allowed). It opens on the project's current name, or empty
// when that is a reserved one. Made only through its own create function
// and Set. Main thread only.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "widgets/InputScreen.h"
#include "widgets/ProjectNameSource.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class InputProjectNameScreen : public InputScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::InputProjectNameScreen>();
  static constexpr const char* projectNameTemplate = "ProjectNameInputScreen";

  std::string ClassName() const override { return className; }

  static InputProjectNameScreen* CreateProjectNameInputScreen(std::shared_ptr<UXData> uxData = nullptr);
  // Refused: the dialog needs its project.
  static InputProjectNameScreen* CreateInputScreen(std::string_view name, std::shared_ptr<UXData> uxData = nullptr);

  // Refused (logged); the dialog is closed, as nothing could answer it.
  void Set(const std::string& info, int minLength, int maxLength, bool allowCancel, TextAction onConfirm,
           KeyboardType keyboardType, const std::string& start, InputType type, LineType lineType) override;
  void Set(const ProjectNameMetaData& project, const std::string& info, int minLength, int maxLength,
           TextAction onConfirm, ContentType contentType, KeyboardType keyboardType);

  bool IsValidInput(std::string& error) const override;

  std::optional<ProjectNameMetaData> projectMetaData;
};

}  // namespace TambleEngine::GraphicalInterface
