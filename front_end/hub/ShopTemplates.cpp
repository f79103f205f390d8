#include "front_end/hub/ShopTemplates.h"

#include "front_end/hub/CharacterPreviewRenderer.h"
#include "platform/engine/SceneObject.h"
#include "widgets/CharacterHandler.h"

namespace TambleEngine::GraphicalInterface {

void ShopTemplates::AddManagers(Platform::Engine::SceneObject& host) {
  Platform::Engine::SceneObject::Create("CharacterHandler", &host)->AddComponent<CharacterHandler>();
  CharacterPreviewRenderer::AddManager(host);
}

}  // namespace TambleEngine::GraphicalInterface
