/*
 * Starts a section through nested callbacks: pages first, then the login, then Initialize, which
 * may come frames after the load call returned.
 */
#include "shell/scenes/Section.h"

#include "platform/engine/Object.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/pages/PageHandler.h"
#include "shell/services/ProgressionServices.h"

namespace TambleEngine::GraphicalInterface {

void Section::OnSectionLoaded() {
  if (isInit_) return;
  // The section can be destroyed during the login wait, so the callbacks carry a handle that is
  // tested before use.
  const Platform::Engine::Handle<Section> self(this);
  PageHandler::Current().Initialize([self] {
    OnlineFrontDoor::Current().WaitAsyncLogin([self] {
      if (self) self->Initialize();
    });
  });
}

void Section::UpdateCall() {
  PageHandler& pages = PageHandler::Current();
  // Frames pass before the pages are ready; those do no page work.
  if (pages.IsInit()) pages.UpdateUI();
}

void Section::Initialize() {
  isInit_ = true;
  if (OnlineFrontDoor::Current().HasLoggedIn()) ProgressionServices::Current().UpdateCurrencyDisplay();
  using Value = ProgressionServices::InstructionValue;
  ProgressionServices::Current().SetRunTutorialState(runTutorial ? Value::FINISHED : Value::NONE);
}

void Section::UnInitialize() { isInit_ = false; }

void Section::OnSectionUnloaded() {
  if (!isInit_) return;
  PageHandler::Current().UnInitialize();
  UnInitialize();
}

}  // namespace TambleEngine::GraphicalInterface
