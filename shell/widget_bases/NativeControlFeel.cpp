/*
 * Applies one uniform x and y scale to a control's graphic and optional children, and answers a
 * click with sound and full size.
 */
#include "shell/widget_bases/NativeControlFeel.h"

#include "shell/services/MenuSoundPlayer.h"

namespace TambleEngine::GraphicalInterface {

void NativeControlFeel::SetTargetGraphicScale(float scale) {
  const Platform::UI::Vector3 scaled{scale, scale, 1.0f};
  if (ScalableGraphic* target = Target()) target->SetLocalScale(scaled);
  // The children need both the flag and a list; null entries are skipped.
  if (!clickApplyChildren || !children) return;
  for (ScalableGraphic* child : *children) {
    if (child) child->SetLocalScale(scaled);
  }
}

void NativeControlFeel::OnClick() {
  MenuSoundPlayer::PlayIfNamed(onClickSound);
  SetTargetGraphicScale(1.0f);
}

}  // namespace TambleEngine::GraphicalInterface
