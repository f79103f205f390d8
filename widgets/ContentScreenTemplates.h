// The stepped explanation screens shipped with the game, built in code and
// registered under the UI's essential assets: the gestures of the editor
// and the geometry settings of a drawing. Each is a pop-up panel over a
// dimmed backdrop with its pages (a picture and a typed line each), a row
// of step markers and the previous, next and confirm buttons. Main thread
// only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/SceneObject.h"

namespace TambleEngine::GraphicalInterface {

class ContentScreenBase;
class ProgressStepper;

class ContentScreenTemplates {
public:
  static constexpr const char* gesturesScreen = "ContentScreenGestures";
  static constexpr const char* geometryConfigScreen = "ContentScreenGeometryConfig";

  static void Register();
  static void Unregister();

  // A screen with one page per text (and as many texts) on `root`.
  static ContentScreenBase& Build(Platform::Engine::SceneObject& root, const std::vector<std::string>& pageTexts);
  // A row of `count` numbered step markers named "Progress" under the
  // parent, each marker its own widget.
  static ProgressStepper& BuildStepper(Platform::Engine::SceneObject& parent, int count);
  // A screen made from the template of that name under the UI utility's
  // object; none when there is no such template.
  static ContentScreenBase* Instantiate(std::string_view name);
};

}  // namespace TambleEngine::GraphicalInterface
