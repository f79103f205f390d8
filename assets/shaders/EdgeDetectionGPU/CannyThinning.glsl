// EdgeDetectionGPU/CannyThinning: non-maximum suppression of the gradient
// image along its direction, quantised to the eight neighbours. A pixel
// stays when it is not below the neighbour ahead and above the one behind,
// so a plateau two pixels wide keeps one of them.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  ivec2 p = Pixel();
  fragColor = vec4(ThinnedMagnitude(_MainTex, p), Fetch(_MainTex, p).g, 0.0, 1.0);
}
#endif
