// EdgeDetectionGPU/TraceMap: from the thinned gradient, the step to the
// next pixel along the edge: the edge runs across the gradient, turned a
// quarter clockwise (CLOCKWISE) or counter-clockwise. Of the neighbour in
// that sector and the two beside it, the one with the largest thinned
// magnitude is taken (the middle one on a tie); none gives a zero step.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  ivec2 p = Pixel();
  vec4 gradient = Fetch(_MainTex, p);
  ivec2 best = ivec2(0);
  if (gradient.r > 0.0) {
#ifdef CLOCKWISE
    float along = DirectionAngle(gradient) - 0.5 * kPi;
#else
    float along = DirectionAngle(gradient) + 0.5 * kPi;
#endif
    int sector = SectorOf(along);
    float bestMagnitude = 0.0;
    const int order[3] = int[3](0, -1, 1);
    for (int i = 0; i < 3; ++i) {
      ivec2 step = SectorStep(sector + order[i]);
      float magnitude = Fetch(_MainTex, p + step).r;
      if (magnitude > bestMagnitude) {
        bestMagnitude = magnitude;
        best = step;
      }
    }
  }
  fragColor = vec4(vec2(best + 2) / 4.0, gradient.r > 0.0 ? 1.0 : 0.0, 1.0);
}
#endif
