// An information dialog with a picture, several text lines and one confirm
// button; it has no cancel. Hidden until Set fills and shows it; Set pauses
// page moves until it is confirmed or otherwise closed. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "shell/pages/BaseConfirmScreen.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace Platform::Render {
class Texture;
}

namespace TambleEngine::GraphicalInterface {

class ImageConfirmScreen : public BaseConfirmScreen {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ImageConfirmScreen>();
  using Action = Utility::ActionDelegate;

  std::string ClassName() const override { return className; }

  static ImageConfirmScreen* CreateConfirmScreen(std::string_view templateName,
                                                 std::shared_ptr<UXData> uxData = nullptr);

  std::shared_ptr<Platform::Render::Texture> Texture() const;
  // Shows the picture opaque at its own aspect ratio; none keeps the template's.
  void SetTexture(std::shared_ptr<Platform::Render::Texture> texture);

  // The texts go into the labels in order; extra texts are logged and dropped.
  virtual void Set(std::shared_ptr<Platform::Render::Texture> texture, const std::vector<std::string>& texts,
                   Action onConfirm);
  // Only once ready.
  virtual void Confirm();
  void ForceConfirm();

  // --- Authored data ---
  // An aspect-ratio fitter sits on the same object.
  Platform::Engine::Handle<Platform::UI::RawImage> rawImageComp;
  std::vector<Platform::Engine::Handle<Platform::UI::Label>> infoTexts;
  Platform::Engine::Handle<ButtonInterface> confirmButton;

protected:
  void OnInit() override;

  Action callbackConfirm;
};

}  // namespace TambleEngine::GraphicalInterface
