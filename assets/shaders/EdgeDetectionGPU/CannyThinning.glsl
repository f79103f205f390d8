// EdgeDetectionGPU/CannyThinning: non-maximum suppression of the gradient
// image along its direction, quantised to the eight neighbours. A pixel
// stays when it is not below the neighbour ahead and above the one behind,
// so a plateau two pixels wide keeps one of them.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  ivec2 p = Pixel();
  vec4 gradient = Fetch(_MainTex, p);
  ivec2 step = SectorStep(SectorOf(DirectionAngle(gradient)));
  float ahead = Fetch(_MainTex, p + step).r;
  float behind = Fetch(_MainTex, p - step).r;
  bool keep = gradient.r > 0.0 && gradient.r >= ahead && gradient.r > behind;
  fragColor = vec4(keep ? gradient.r : 0.0, gradient.g, 0.0, 1.0);
}
#endif
