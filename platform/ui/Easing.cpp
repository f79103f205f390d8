// Tweeny's easing functions evaluated on the unit interval.
#include "platform/ui/Easing.h"

#include <tweeny/easing.h>

#include <algorithm>

namespace Platform::UI {
namespace {

// Evaluates one Tweeny curve as a plain function of progress by running it from 0 to 1. The word
// "template" is required because run is a member template of a type that depends on E.
template <typename E>
float Run(float t) {
  return E::template run<float>(t, 0.0f, 1.0f);
}

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  using E = tweeny::easing;
  // Progress past an end counts as that end, so an overshoot to 1.2 gives 1.
  t = std::clamp(t, 0.0f, 1.0f);
  // Several curves only come near their ends (exponentials, elastics): pin them.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Only values strictly between 0 and 1 get here. There is no default case, so an Ease added
  // without a line here falls through to the linear return below.
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return Run<E::sinusoidalInEasing>(t);
    case Ease::OutSine: return Run<E::sinusoidalOutEasing>(t);
    case Ease::InOutSine: return Run<E::sinusoidalInOutEasing>(t);
    // In starts slowly, Out ends slowly and InOut does both: at 0.5 the quadratic three give 0.25,
    // 0.75 and 0.5.
    case Ease::InQuad: return Run<E::quadraticInEasing>(t);
    case Ease::OutQuad: return Run<E::quadraticOutEasing>(t);
    case Ease::InOutQuad: return Run<E::quadraticInOutEasing>(t);
    case Ease::InCubic: return Run<E::cubicInEasing>(t);
    case Ease::OutCubic: return Run<E::cubicOutEasing>(t);
    case Ease::InOutCubic: return Run<E::cubicInOutEasing>(t);
    case Ease::InQuart: return Run<E::quarticInEasing>(t);
    case Ease::OutQuart: return Run<E::quarticOutEasing>(t);
    case Ease::InOutQuart: return Run<E::quarticInOutEasing>(t);
    case Ease::InQuint: return Run<E::quinticInEasing>(t);
    case Ease::OutQuint: return Run<E::quinticOutEasing>(t);
    case Ease::InOutQuint: return Run<E::quinticInOutEasing>(t);
    case Ease::InExpo: return Run<E::exponentialInEasing>(t);
    case Ease::OutExpo: return Run<E::exponentialOutEasing>(t);
    case Ease::InOutExpo: return Run<E::exponentialInOutEasing>(t);
    case Ease::InCirc: return Run<E::circularInEasing>(t);
    case Ease::OutCirc: return Run<E::circularOutEasing>(t);
    case Ease::InOutCirc: return Run<E::circularInOutEasing>(t);
    // The back and elastic curves leave the 0 to 1 range on the way: at 0.5 InBack is about -0.09
    // and OutBack about 1.09. Callers must accept such values.
    case Ease::InBack: return Run<E::backInEasing>(t);
    case Ease::OutBack: return Run<E::backOutEasing>(t);
    case Ease::InOutBack: return Run<E::backInOutEasing>(t);
    case Ease::InElastic: return Run<E::elasticInEasing>(t);
    case Ease::OutElastic: return Run<E::elasticOutEasing>(t);
    case Ease::InOutElastic: return Run<E::elasticInOutEasing>(t);
    case Ease::InBounce: return Run<E::bounceInEasing>(t);
    case Ease::OutBounce: return Run<E::bounceOutEasing>(t);
    case Ease::InOutBounce: return Run<E::bounceInOutEasing>(t);
  }
  // Reached only by a value that has no case above.
  return t;
}

}  // namespace Platform::UI
