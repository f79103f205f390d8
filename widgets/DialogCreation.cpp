/*
 * Makes a pop-up from a template looked up by name, and logs and removes one that turns out to be
 * of the wrong class.
 */
#include "widgets/DialogCreation.h"

#include <optional>
#include <string>
#include <utility>

#include "foundation/Debug.h"
#include "platform/engine/World.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface::DialogCreation {

BaseConfirmScreen* Instantiate(std::string_view templateName, std::shared_ptr<UIElement::UXData> uxData) {
  const std::optional<std::string> path = UIHandler::LoadPrefab(templateName);
  // Nothing is logged here for a missing template; the caller just gets null.
  if (!path) return nullptr;
  return BaseConfirmScreen::Create(*path, std::move(uxData));
}

void Refuse(BaseConfirmScreen& screen, std::string_view wantedClass, std::string_view templateName) {
  Debug::LogError(std::string(wantedClass) + ".Create: The template " + std::string(templateName) + " holds a " +
                  screen.ClassName() + ", not this dialog; it is not shown.");
  Platform::Engine::SceneObject& object = screen.GetSceneObject();
  // Hidden first, so that it is out of sight even if the destruction does not take effect at once.
  object.SetActive(false);
  Platform::Engine::World::Destroy(&object);
}

}  // namespace TambleEngine::GraphicalInterface::DialogCreation
