// EdgeDetectionGPU/Gray: the colour image as a one-channel intensity image
// of what the keyword selects: RED, GREEN or BLUE alone, GRAY the luma
// 0.2126 r + 0.7152 g + 0.0722 b, or CIEDE the CIE76 colour difference
// (Delta E*ab) between the pixel and white paper, over 100, clamped to 1.
// PACKED: the red, green, blue and grey intensities at once, in r, g, b
// and a, each 0 unless its keyword is on (CIEDE has no place there), so the
// later packed passes treat the four channels in one draw.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;

float ToLinear(float c) { return c <= 0.04045 ? c / 12.92 : pow((c + 0.055) / 1.055, 2.4); }
float LabF(float t) { return t > 0.008856 ? pow(t, 1.0 / 3.0) : 7.787 * t + 16.0 / 116.0; }

float DeltaEFromWhite(vec3 rgb) {
  vec3 lin = vec3(ToLinear(rgb.r), ToLinear(rgb.g), ToLinear(rgb.b));
  // sRGB to XYZ, normalised by the D65 white.
  float x = dot(lin, vec3(0.4124, 0.3576, 0.1805)) / 0.95047;
  float y = dot(lin, vec3(0.2126, 0.7152, 0.0722));
  float z = dot(lin, vec3(0.0193, 0.1192, 0.9505)) / 1.08883;
  vec3 lab = vec3(116.0 * LabF(y) - 16.0, 500.0 * (LabF(x) - LabF(y)), 200.0 * (LabF(y) - LabF(z)));
  return length(lab - vec3(100.0, 0.0, 0.0));
}

void main() {
  vec3 c = Fetch(_MainTex, Pixel()).rgb;
#if defined(PACKED)
  vec4 intensities = vec4(0.0);
#if defined(RED)
  intensities.r = c.r;
#endif
#if defined(GREEN)
  intensities.g = c.g;
#endif
#if defined(BLUE)
  intensities.b = c.b;
#endif
#if defined(GRAY)
  intensities.a = dot(c, vec3(0.2126, 0.7152, 0.0722));
#endif
  fragColor = intensities;
#else
  float v = 0.0;
#if defined(RED)
  v = c.r;
#elif defined(GREEN)
  v = c.g;
#elif defined(BLUE)
  v = c.b;
#elif defined(GRAY)
  v = dot(c, vec3(0.2126, 0.7152, 0.0722));
#elif defined(CIEDE)
  v = clamp(DeltaEFromWhite(c) / 100.0, 0.0, 1.0);
#endif
  fragColor = vec4(v, v, v, 1.0);
#endif
}
#endif
