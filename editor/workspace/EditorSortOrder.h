// The editor's depth order of instances (SortOrderManager of the editing
// model), reached through this seam so tests can watch what the editor
// manager asks of it. By default it is the editing model's.
#pragma once

#include <memory>

namespace TambleEngine::Edit {
class Project;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class EditorSortOrder {
public:
  virtual ~EditorSortOrder() = default;

  // SortOrderManager::Init: rebuilds the depth bands between the planes.
  virtual void Init(Edit::Project* project, float nearPlane, float farPlane) = 0;
  // SortOrderManager::UpdateInstanceLists.
  virtual void UpdateInstanceLists(bool force) = 0;

  static EditorSortOrder& Current();
  // None puts the editing model's back.
  static void Install(std::unique_ptr<EditorSortOrder> sortOrder);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
