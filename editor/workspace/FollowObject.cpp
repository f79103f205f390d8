/*
 * Keeps a marker's state apart from its widgets: SetGraphicType only switches the shown flags, and
 * Draw writes anchor, turn, visibility and alpha out. A switch is therefore seen at the next Draw.
 * SetGraphicType must have found a set before CurrentFollowGraphic is used.
 */
#include "editor/workspace/FollowObject.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

#include "foundation/ErrorExceptionInterface.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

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
  // Points into the map, whose entries stay put when others are added; erasing this entry would
  // leave the pointer dangling.
  currentFollowGraphics = &found->second;
  for (FollowGraphic& graphic : currentFollowGraphics->followGraphics) graphic.shown = true;
}

// The turn is in degrees, counter-clockwise positive: rotateUp (1, 0) gives atan2(-1, 0), which is
// -90, and (0, 1) gives 0.
void FollowObject::Draw() {
  if (rootObject) {
    rootObject->SetAnchors({anchor.x, anchor.y}, {anchor.x, anchor.y});
    rootObject->SetAnchoredPosition({0, 0});
  }
  // The turn that takes the part's own up, (0, 1), to rotateUp.
  if (rotateObject)
    rotateObject->SetLocalRotation(std::atan2(-rotateUp.x, rotateUp.y) * 180.0f / std::numbers::pi_v<float>);
  for (auto& [key, holder] : followGraphicDict) {
    for (FollowGraphic& graphic : holder.followGraphics) {
      if (!graphic.fadeGraphic) continue;
      Platform::Engine::SceneObject& object = graphic.fadeGraphic->GetSceneObject();
      if (object.ActiveSelf() != graphic.shown) object.SetActive(graphic.shown);
      // A graphic without doFade keeps the alpha its widget already has.
      if (graphic.doFade) {
        Platform::UI::Color colour = graphic.fadeGraphic->GetColor();
        colour.a = graphic.alpha;
        graphic.fadeGraphic->SetColor(colour);
      }
    }
  }
}

std::vector<FollowObject::FollowGraphic>& FollowObject::CurrentFollowGraphic() {
  if (!currentFollowGraphics) {
    NullKey();
    // The caller still needs a reference, so it gets the empty member list.
    return noGraphics;
  }
  return currentFollowGraphics->followGraphics;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
