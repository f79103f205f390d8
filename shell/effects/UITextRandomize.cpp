/*
 * Picks an option index at each activation and writes that caption to the label.
 */
#include "shell/effects/UITextRandomize.h"

#include "foundation/Random.h"
#include "shell/effects/TextEffects.h"

namespace TambleEngine::GraphicalInterface {

void UITextRandomize::HandleOnEnable() {
  BaseUIVisualEffect::HandleOnEnable();
  if (!myRIXO) myRIXO = ObjectLabel();
  const auto index = TextEffects::PickOption(static_cast<int>(textOptions.size()), prevIndex,
                                             [] { return TambleEngine::Utility::Random::Value(); });
  // Without a pick, prevIndex keeps its value, so the next activation still avoids the caption
  // last chosen.
  if (!index) return;
  if (myRIXO) myRIXO->SetText(textOptions[static_cast<std::size_t>(*index)]);
  prevIndex = *index;
}

}  // namespace TambleEngine::GraphicalInterface
