/*
 * Looks for existing marks on the button's object before adding any, so repeated calls for one
 * button share the same flags.
 */
#include "progression/Tutorials/TutorialMarks.h"

#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

TutorialMarks& TutorialMarks::Of(ButtonInterface& button) {
  Platform::Engine::SceneObject& object = button.GetSceneObject();
  if (TutorialMarks* marks = object.GetComponent<TutorialMarks>()) return *marks;
  return object.AddComponent<TutorialMarks>();
}

}  // namespace TambleEngine::GraphicalInterface
