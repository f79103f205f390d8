// TambleEngine/Edit/LabelsLayer: the label texture drawn on the graphics
// card, one texel-wide quad per label. Each quad carries (layer value / 255,
// u) in its first and (v from the bottom, 0) in its second texture
// coordinate and writes (layer value / 255, packed CIELAB) where the colour
// is the mean of the K x K window of _TextureRGB around (u, v), weighted by
// the green of _TextureLayerDeltaE (white when not set: weight 1). The
// window is clamped as the processor side clamps it; a window without
// weight takes the unweighted mean. K comes from the keyword k3 .. k11
// (k1 without one). _dU, _dV: one texel of the photo.
#include "Common.glsl"
#include "TambleEngine/Edit/PhotoGeoCommon.glsl"
#pragma blend off
uniform sampler2D _TextureRGB;
uniform sampler2D _TextureLayerDeltaE;
uniform float _dU;
uniform float _dV;
VARYING vec3 v_label;

#if defined(k11)
#define KERNEL 11
#elif defined(k9)
#define KERNEL 9
#elif defined(k7)
#define KERNEL 7
#elif defined(k5)
#define KERNEL 5
#elif defined(k3)
#define KERNEL 3
#else
#define KERNEL 1
#endif

#ifdef VERTEX
void main() {
  v_label = vec3(a_TexCoord0, a_TexCoord1.x);
  gl_Position = ObjectToClip(a_Position);
}
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() {
  int width = int(1.0 / _dU + 0.5);
  int height = int(1.0 / _dV + 0.5);
  int r = (KERNEL - 1) / 2;
  int px = int(floor(v_label.y * float(width)));
  int py = int(floor(v_label.z * float(height)));
  int x0 = max(min(px - r, width - KERNEL - 1), 0);
  int y0 = max(min(py - r, height - KERNEL - 1), 0);
  vec3 weighted = vec3(0.0);
  vec3 plain = vec3(0.0);
  float weights = 0.0;
  for (int dy = 0; dy < KERNEL; ++dy) {
    for (int dx = 0; dx < KERNEL; ++dx) {
      vec2 uv = (vec2(float(x0 + dx), float(y0 + dy)) + 0.5) * vec2(_dU, _dV);
      vec3 lab = RgbToLab(texture(_TextureRGB, uv).rgb);
      float w = texture(_TextureLayerDeltaE, uv).g;
      weighted += lab * w;
      plain += lab;
      weights += w;
    }
  }
  vec3 mean = weights > 0.0 ? weighted / weights : plain / float(KERNEL * KERNEL);
  fragColor = vec4(v_label.x, mean);
}
#endif
