// The registered graphics of a widget (BaseInterface::GraphicObject).
#include <cmath>
#include <typeinfo>

#include "platform/ui/RawImage.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/effects/UITweens.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::UI::Color;

// Within this of the end alpha a fade is not started.
constexpr float fadeTolerance = 0.001f;

}  // namespace

// Without a graphic the start colour is white and startRaycastTarget keeps its member default.
BaseInterface::GraphicObject::GraphicObject(MaskableGraphic* graphic)
    : maskableGraphic(graphic), startColor(graphic ? graphic->GetColor() : Color::White()) {
  if (graphic) startRaycastTarget = graphic->RaycastTarget();
}

BaseInterface::GraphicObject::GraphicObject(MaskableGraphic* graphic, Platform::UI::Color initialStartColor,
                                            bool initialStartRaycastTarget, bool initialStartDisabled)
    : maskableGraphic(graphic),
      startColor(initialStartColor),
      startRaycastTarget(initialStartRaycastTarget),
      startDisabled(initialStartDisabled) {}

// The base colour is copied from startColor on the first read. A SetBaseColor call before that
// sets the flag, so the start colour does not replace it.
Color BaseInterface::GraphicObject::BaseColor() {
  if (!baseColorSet) {
    baseColor = startColor;
    baseColorSet = true;
  }
  return baseColor;
}

void BaseInterface::GraphicObject::SetBaseColor(Platform::UI::Color color) {
  baseColorSet = true;
  baseColor = color;
  SetColor(color);
}

// A missing graphic reads as clear here, and as false in Enabled and RaycastTarget, while the
// setters do nothing, so callers need no null check.
Platform::UI::Color BaseInterface::GraphicObject::Color() const {
  const MaskableGraphic* graphic = Graphic();
  return graphic ? graphic->GetColor() : Platform::UI::Color::Clear();
}

void BaseInterface::GraphicObject::SetColor(Platform::UI::Color color) {
  if (MaskableGraphic* graphic = Graphic()) graphic->SetColor(color);
}

bool BaseInterface::GraphicObject::Enabled() const {
  const MaskableGraphic* graphic = Graphic();
  return graphic && graphic->Enabled();
}

void BaseInterface::GraphicObject::SetEnabled(bool enabled) {
  if (MaskableGraphic* graphic = Graphic()) graphic->SetEnabled(enabled);
}

bool BaseInterface::GraphicObject::RaycastTarget() const {
  const MaskableGraphic* graphic = Graphic();
  return graphic && graphic->RaycastTarget();
}

void BaseInterface::GraphicObject::SetRaycastTarget(bool value) {
  if (MaskableGraphic* graphic = Graphic()) graphic->SetRaycastTarget(value);
}

bool BaseInterface::GraphicObject::IsRawImage() const {
  const MaskableGraphic* graphic = Graphic();
  if (!graphic) return false;
  const MaskableGraphic& named = *graphic;
  // typeid on a reference gives the object's dynamic type. The match is exact, so a class derived
  // from RawImage does not count.
  return typeid(named) == typeid(Platform::UI::RawImage);
}

// Raw images fade through their render alpha (the tint's alpha), so their
// colour alpha stays 1.
void BaseInterface::GraphicObject::DoFade(float endAlpha, float duration) {
  MaskableGraphic* graphic = Graphic();
  if (!graphic || std::fabs(graphic->GetColor().a - endAlpha) < fadeTolerance) return;
  // The tween outlives this call, so its lambdas hold a handle, not the raw pointer. They
  // dereference it unchecked and rely on the alive link.
  const Platform::Engine::Handle<MaskableGraphic> handle(graphic);
  auto alive = [handle] { return static_cast<bool>(handle); };
  if (IsRawImage()) {
    // The alpha moves from colour to tint before the fade: a colour alpha of 0.4 becomes 1, and
    // the tint starts at 0.4 and runs to endAlpha.
    const float alpha = graphic->GetColor().a;
    graphic->SetColor(graphic->GetColor().WithAlpha(1.0f));
    // Older tweens are killed before the tint is written, or they could overwrite the new starting
    // alpha.
    UITweens::Runner().Kill(graphic);
    graphic->SetTint(graphic->Tint().WithAlpha(alpha));
    UITweens::Runner()
        .Fade(graphic, [handle] { return handle->Tint(); },
              [handle](const Platform::UI::Color& tint) { handle->SetTint(tint); }, endAlpha, duration)
        .SetLink(alive);
    return;
  }
  UITweens::Runner()
      .Fade(graphic, [handle] { return handle->GetColor(); },
            [handle](const Platform::UI::Color& color) { handle->SetColor(color); }, endAlpha, duration)
      .SetLink(alive);
}

// A raw image ends fully opaque in both colour and tint, wherever its fade stood. Other graphics
// keep the alpha the tween had reached.
void BaseInterface::GraphicObject::KillTween() {
  MaskableGraphic* graphic = Graphic();
  if (!graphic) return;
  UITweens::Runner().Kill(graphic);
  if (IsRawImage()) {
    graphic->SetColor(graphic->GetColor().WithAlpha(1.0f));
    graphic->SetTint(graphic->Tint().WithAlpha(1.0f));
  }
}

}  // namespace TambleEngine::GraphicalInterface
