#include "front_end/hub/HubServices.h"

#include "play_screen/AudioManager.h"
#include "progression/Currency/CurrencyManager.h"
#include "play_screen/UICameraManager.h"
#include "platform/render/CameraComponent.h"

namespace TambleEngine::GraphicalInterface::MainMenu {
namespace {

std::unique_ptr<HubServices>& Slot() {
  static std::unique_ptr<HubServices> services = std::make_unique<HubServices>();
  return services;
}

}  // namespace

void HubServices::SetCurrencyBarVisible(bool visible, bool absolute, bool updateDisplay) {
  // A hub without the persistent managers (a page built alone) has no bar to show.
  if (CurrencyManager::Exists()) CurrencyManager::SetVisible(visible, absolute, updateDisplay);
}

void HubServices::PlayMusic(const std::string& clipName, bool unpause) {
  if (AudioManager* audio = AudioManager::Instance())
    audio->Play(clipName, AudioManager::AudioType::Music, -1.0f, unpause);
}

void HubServices::ActivateWorldCamera() {
  if (UICameraManager::Camera* camera = UICameraManager::WorldCamera()) camera->GetSceneObject().SetActive(true);
}

// The callback is dropped without being run.
void HubServices::OpenProjectViewer(const MetaDataPtr&, EnterType, std::function<void()>) {}

void HubServices::GoToProject(const MetaDataPtr&, EnterType) {}

HubServices& HubServices::Current() { return *Slot(); }

// The previous object is destroyed here, so a reference kept from Current() must not outlive this
// call.
void HubServices::Install(std::unique_ptr<HubServices> services) {
  Slot() = services ? std::move(services) : std::make_unique<HubServices>();
}

}  // namespace TambleEngine::GraphicalInterface::MainMenu
