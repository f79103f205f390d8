// One screen marker of the important-instance tracker: where it sits on the
// screen (its anchor, in screen shares), which way its turning part faces,
// and its graphic sets, one of which is shown.
#pragma once

#include <map>
#include <vector>

#include "platform/engine/Vec.h"

namespace Platform::UI {
class Graphic;
class RectTransform;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface::Editor {

class FollowObject {
public:
  enum class GraphicType { NORMAL = 0, BUILDTOREACH = 1 };

  struct FollowGraphic {
    // The drawn graphic, when the marker has its look.
    Platform::UI::Graphic* fadeGraphic = nullptr;
    float alpha = 1;
    bool shown = false;
    // Its transparency follows the distance.
    bool doFade = true;
  };
  struct FollowGraphicHolder {
    std::vector<FollowGraphic> followGraphics;
    std::vector<FollowGraphic>& FollowGraphics() { return followGraphics; }
  };

  std::map<GraphicType, FollowGraphicHolder> followGraphicDict;
  Platform::Engine::Vec2 anchor{0.5f, 0.5f};
  Platform::Engine::Vec2 rotateUp{0, 1};
  // The marker's rectangle, anchored at `anchor`, and its part turned to `rotateUp`.
  Platform::UI::RectTransform* rootObject = nullptr;
  Platform::UI::RectTransform* rotateObject = nullptr;

  // Puts anchor, facing and each graphic's alpha and visibility on the widgets.
  void Draw();

  // Hides the active set and shows the key's; a key without a set is fatal.
  void SetGraphicType(GraphicType key);
  void Clear() { SetGraphicType(GraphicType::NORMAL); }
  // The active set's graphics; fatal while none is active.
  std::vector<FollowGraphic>& CurrentFollowGraphic();
  GraphicType CurrentKey() const { return currentKey; }

private:
  FollowGraphicHolder* currentFollowGraphics = nullptr;
  GraphicType currentKey = GraphicType::NORMAL;
  // Answered while no set is active, after the fatal report.
  std::vector<FollowGraphic> noGraphics;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
