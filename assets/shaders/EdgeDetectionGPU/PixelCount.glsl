// EdgeDetectionGPU/PixelCount: one halving pass of the edge-pixel count.
// The counting quad covers the top-left c x d corner in device coordinates;
// its vertex stage mirrors it vertically, so that the pass writes pixels
// (0..c-1, 0..d-1) counted from the bottom row. Each writes the sum of the
// 2 x 2 block (2x..2x+1, 2y..2y+1) inside the _ReadWidth x _ReadHeight
// region of _MainTex; with INIT a pixel counts 1 when its red is at least
// _Threshold (0.5 for an edge map), otherwise its decoded count. Counts are
// 32-bit, most significant byte in red. The total ends at pixel (0, 0),
// row 0.
#include "Common.glsl"
#pragma blend off
uniform sampler2D _MainTex;
uniform int _ReadWidth;
uniform int _ReadHeight;
uniform float _Threshold;

#ifdef VERTEX
void main() {
  vec4 position = ObjectToClip(a_Position);
  gl_Position = vec4(position.x, -position.y, position.z, position.w);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;

uint Decode(vec4 v) {
  uvec4 b = uvec4(floor(v * 255.0 + 0.5));
  return (b.r << 24u) | (b.g << 16u) | (b.b << 8u) | b.a;
}

vec4 Encode(uint n) {
  return vec4(float((n >> 24u) & 255u), float((n >> 16u) & 255u), float((n >> 8u) & 255u), float(n & 255u)) / 255.0;
}

void main() {
  ivec2 p = ivec2(gl_FragCoord.xy) * 2;
  uint sum = 0u;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      ivec2 s = p + ivec2(x, y);
      if (s.x >= _ReadWidth || s.y >= _ReadHeight) continue;
#if defined(INIT)
      sum += texelFetch(_MainTex, s, 0).r >= _Threshold ? 1u : 0u;
#else
      sum += Decode(texelFetch(_MainTex, s, 0));
#endif
    }
  }
  fragColor = Encode(sum);
}
#endif
