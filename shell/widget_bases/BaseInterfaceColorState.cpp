// The colour rule of a widget's colour states (BaseInterface::ColorState).
#include "shell/widget_bases/BaseInterface.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::UI::Color;

// Channels are added without clamping, and alphaMult scales the summed alpha: base alpha 1, offset
// 0 and alphaMult 0.5 give 0.5.
Color Offset(Color base, Color offset, float alphaMult) {
  return {base.r + offset.r, base.g + offset.g, base.b + offset.b, (base.a + offset.a) * alphaMult};
}

}  // namespace

void BaseInterface::ColorState::ApplyColor(BaseInterface& widget, float alphaMult, const Graphics& graphics) const {
  std::vector<GraphicObject*> targets;
  if (graphics) {
    // Only the given graphics; the target group is not consulted.
    for (const MaskableGraphic* graphic : *graphics) {
      // Graphics that are not registered with this widget are skipped.
      if (GraphicObject* entry = widget.FindGraphicObject(graphic)) targets.push_back(entry);
    }
  } else {
    // Every graphic first goes back to its base colour, so one outside the target group loses an
    // earlier offset but still follows alphaMult.
    for (GraphicObject* entry : widget.AllGraphicObjects()) {
      const Color base = entry->BaseColor();
      entry->SetColor(base.WithAlpha(base.a * alphaMult));
    }
    if (colorTarget == ColorTarget::ALL || colorTarget == ColorTarget::IMAGESONLY) {
      for (GraphicObject& entry : widget.AllGraphicImages()) targets.push_back(&entry);
    }
    if (colorTarget == ColorTarget::ALL || colorTarget == ColorTarget::TEXTONLY) {
      for (GraphicObject& entry : widget.AllGraphicTexts()) targets.push_back(&entry);
    }
  }
  const Color offset = OffsetColor();
  // Starting from the base colour, not the shown one, keeps repeated calls from adding the offset
  // twice.
  for (GraphicObject* entry : targets) entry->SetColor(Offset(entry->BaseColor(), offset, alphaMult));
}

}  // namespace TambleEngine::GraphicalInterface
