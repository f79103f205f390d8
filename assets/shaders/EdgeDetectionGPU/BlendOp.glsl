// EdgeDetectionGPU/BlendOp: the current gradient image (_MainTex) with the
// accumulated one (_OtherTex). ADD: their sum, clamped; MAX_R: the whole
// pixel of the one with the larger red (the accumulated one on a tie), so
// the direction stays with its magnitude.
#include "EdgeDetectionGPU/Include/Pixels.glsl"
uniform sampler2D _OtherTex;

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  ivec2 p = Pixel();
  vec4 current = Fetch(_MainTex, p);
  vec4 other = Fetch(_OtherTex, p);
#if defined(ADD)
  fragColor = clamp(current + other, 0.0, 1.0);
#else
  fragColor = current.r > other.r ? current : other;
#endif
}
#endif
