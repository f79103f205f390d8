/*
 * Passes the finish record by reference to the manager's class-wide publish step; a null record is
 * dropped.
 */
#include "editor/workspace/EditorFinishScreenServices.h"

#include "editor/workspace/EditorManager.h"

namespace TambleEngine::GraphicalInterface::Editor {

void EditorFinishScreenServices::ToPublishTab(const std::shared_ptr<FinishData>& record) {
  if (record) EditorManager::ToPublishTab(*record);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
