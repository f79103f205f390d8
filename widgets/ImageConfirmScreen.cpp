/*
 * Shows a picture with text lines and hands a single confirmation back to the caller. Set fills
 * the widgets, shows the dialog, stores the callback and pauses. A click goes through Confirm,
 * which waits for readiness, to ForceConfirm, which takes the answer once, runs the callback, asks
 * for destruction and lifts the pause.
 */
#include "widgets/ImageConfirmScreen.h"

#include <utility>

#include "foundation/Debug.h"
#include "platform/render/Texture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "shell/pages/UIHandler.h"
#include "widgets/DialogCreation.h"

namespace TambleEngine::GraphicalInterface {

using Platform::Engine::Handle;

ImageConfirmScreen* ImageConfirmScreen::CreateConfirmScreen(std::string_view templateName,
                                                            std::shared_ptr<UXData> uxData) {
  return DialogCreation::Create<ImageConfirmScreen>(templateName, std::move(uxData));
}

void ImageConfirmScreen::OnInit() {
  BaseConfirmScreen::OnInit();
  SetActive(false);
  // The handle is tested on each click, so a click after the dialog is gone does nothing.
  if (confirmButton) confirmButton->SetOnClick([self = Handle<ImageConfirmScreen>(this)] {
    if (self) self->Confirm();
  });
}

std::shared_ptr<Platform::Render::Texture> ImageConfirmScreen::Texture() const {
  return rawImageComp ? rawImageComp->GetTexture() : nullptr;
}

void ImageConfirmScreen::SetTexture(std::shared_ptr<Platform::Render::Texture> texture) {
  if (!texture || !rawImageComp) return;
  rawImageComp->SetColor(Platform::UI::Color::White());
  // Must be read before the texture is moved away below. 1920 by 1080 gives about 1.78; a height
  // of zero falls back to 1 instead of dividing by it.
  const float ratio =
      texture->Height() > 0 ? static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()) : 1.0f;
  rawImageComp->SetTexture(std::move(texture));
  if (auto* fitter = rawImageComp->GetSceneObject().GetComponent<Platform::UI::AspectRatioFitter>()) {
    fitter->SetAspectRatio(ratio);
  }
}

void ImageConfirmScreen::Set(std::shared_ptr<Platform::Render::Texture> texture, const std::vector<std::string>& texts,
                             Action onConfirm) {
  SetTexture(std::move(texture));
  for (std::size_t i = 0; i < texts.size() && i < infoTexts.size(); ++i) {
    if (infoTexts[i]) infoTexts[i]->SetText(texts[i]);
  }
  if (texts.size() > infoTexts.size()) {
    Debug::LogError(std::string(className) + ": Too few text components to display all the texts.");
  }
  SetActive(true);
  callbackConfirm = std::move(onConfirm);
  PauseUntilClosed();
}

void ImageConfirmScreen::Confirm() {
  if (isReady) ForceConfirm();
}

void ImageConfirmScreen::ForceConfirm() {
  if (!TakeAnswer()) return;
  // A local copy keeps the running callback intact if it calls Set and so replaces the member.
  const Action onConfirm = callbackConfirm;
  onConfirm();
  DestroyWhenReady();
  UIHandler::UnPause();
}

}  // namespace TambleEngine::GraphicalInterface
