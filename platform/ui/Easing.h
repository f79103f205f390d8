// Easing curves for tweens: the usual Penner set (maths from Tweeny) and
// custom curves, such as authored animation curves.
#pragma once

#include <functional>

namespace Platform::UI {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// Maps progress 0..1 to eased progress (which may leave 0..1 on the way).
using EaseCurve = std::function<float(float)>;

class Easing {
public:
  static constexpr Ease kDefault = Ease::OutQuad;

  // Exactly 0 at 0 and 1 at 1 for every ease.
  static float Evaluate(Ease ease, float t);
};

}  // namespace Platform::UI
