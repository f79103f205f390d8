// EdgeDetectionGPU/TraceMap: from the thinned gradient, the step to the
// next pixel along the edge (see Include/TraceStep.glsl), turned clockwise
// with CLOCKWISE, otherwise counter-clockwise.
#include "EdgeDetectionGPU/Include/Pixels.glsl"
#include "EdgeDetectionGPU/Include/TraceStep.glsl"

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  ivec2 p = Pixel();
  vec4 gradient = Fetch(_MainTex, p);
  vec4 texel;
#ifdef CLOCKWISE
  ivec2 best = TraceStep(_MainTex, p, gradient, true, texel);
#else
  ivec2 best = TraceStep(_MainTex, p, gradient, false, texel);
#endif
  fragColor = vec4(vec2(best + 2) / 4.0, gradient.r > 0.0 ? 1.0 : 0.0, 1.0);
}
#endif
