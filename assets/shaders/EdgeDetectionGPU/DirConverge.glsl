// EdgeDetectionGPU/DirConverge: anchors are gradient pixels whose
// neighbours with a gradient point the same way: the mean |cos| of the
// angle between the pixel's direction and theirs must reach _Threshold.
// r 1 on anchors, 0 elsewhere; g keeps the direction.
#include "EdgeDetectionGPU/Include/Pixels.glsl"
uniform float _Threshold;

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  ivec2 p = Pixel();
  vec4 gradient = Fetch(_MainTex, p);
  float angle = DirectionAngle(gradient);
  float agreement = 0.0;
  float count = 0.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      if (x == 0 && y == 0) continue;
      vec4 other = Fetch(_MainTex, p + ivec2(x, y));
      if (other.r <= 0.0) continue;
      agreement += abs(cos(angle - DirectionAngle(other)));
      count += 1.0;
    }
  }
  bool anchor = gradient.r > 0.0 && count > 0.0 && agreement / count >= _Threshold;
  fragColor = vec4(anchor ? 1.0 : 0.0, gradient.g, 0.0, 1.0);
}
#endif
