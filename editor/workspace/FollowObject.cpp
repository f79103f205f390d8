#include "editor/workspace/FollowObject.h"

#include <stdexcept>

#include "foundation/ErrorExceptionInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

// Fatal: the application quits through the error handler.
void NullKey() {
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error("Null important-instance-tracker key."), true);
}

}  // namespace

void FollowObject::SetGraphicType(GraphicType key) {
  if (currentFollowGraphics) {
    for (FollowGraphic& graphic : currentFollowGraphics->followGraphics) graphic.shown = false;
  }
  currentKey = key;
  const auto found = followGraphicDict.find(key);
  if (found == followGraphicDict.end()) {
    currentFollowGraphics = nullptr;
    NullKey();
    return;
  }
  currentFollowGraphics = &found->second;
  for (FollowGraphic& graphic : currentFollowGraphics->followGraphics) graphic.shown = true;
}

std::vector<FollowObject::FollowGraphic>& FollowObject::CurrentFollowGraphic() {
  if (!currentFollowGraphics) {
    NullKey();
    return noGraphics;
  }
  return currentFollowGraphics->followGraphics;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
