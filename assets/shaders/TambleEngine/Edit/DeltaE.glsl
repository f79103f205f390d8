// TambleEngine/Edit/DeltaE: assigns each pixel of the layer texture to the
// nearest of the first _LabelCount labels of _TextureLabelsLayerLab by the
// CIEDE2000 difference of the photo's colour (_TextureRGB at the same
// position). The difference is stored in green as min(dE / 128, 254 / 255),
// so every assignment stays below the white start's 1. A pixel moves only
// where its new difference is smaller than the stored one in 8-bit steps
// (the earlier pass keeps equal fits); between equally near labels the
// first wins. Blue and alpha are kept.
#include "UvVertex.glsl"
#include "TambleEngine/Edit/PhotoGeoCommon.glsl"
#pragma blend off
uniform sampler2D _TextureRGB;
uniform sampler2D _TextureLayerDeltaE;
uniform sampler2D _TextureLabelsLayerLab;
uniform float _LabelCount;

#ifdef FRAGMENT
out vec4 fragColor;

const float kPi = 3.14159265358979;

float Pow7(float x) {
  float x2 = x * x;
  return x2 * x2 * x2 * x;
}

float Hue(float b, float a) {
  if (a == 0.0 && b == 0.0) return 0.0;
  float h = atan(b, a);
  return h < 0.0 ? h + 2.0 * kPi : h;
}

// CIEDE2000 with kL = kC = kH = 1.
float Ciede2000(vec3 lab1, vec3 lab2) {
  float c1 = length(lab1.yz);
  float c2 = length(lab2.yz);
  float cBar7 = Pow7(0.5 * (c1 + c2));
  float g = 0.5 * (1.0 - sqrt(cBar7 / (cBar7 + 6103515625.0)));
  float a1 = (1.0 + g) * lab1.y;
  float a2 = (1.0 + g) * lab2.y;
  float c1p = length(vec2(a1, lab1.z));
  float c2p = length(vec2(a2, lab2.z));
  float h1p = Hue(lab1.z, a1);
  float h2p = Hue(lab2.z, a2);
  float cProduct = c1p * c2p;

  float dLp = lab2.x - lab1.x;
  float dCp = c2p - c1p;
  float dhp = 0.0;
  if (cProduct != 0.0) {
    dhp = h2p - h1p;
    if (dhp > kPi) dhp -= 2.0 * kPi;
    else if (dhp < -kPi) dhp += 2.0 * kPi;
  }
  float dHp = 2.0 * sqrt(cProduct) * sin(dhp * 0.5);

  float lBarP = 0.5 * (lab1.x + lab2.x);
  float cBarP = 0.5 * (c1p + c2p);
  float hBarP = h1p + h2p;
  if (cProduct != 0.0) {
    if (abs(h1p - h2p) <= kPi) hBarP = 0.5 * (h1p + h2p);
    else if (h1p + h2p < 2.0 * kPi) hBarP = 0.5 * (h1p + h2p + 2.0 * kPi);
    else hBarP = 0.5 * (h1p + h2p - 2.0 * kPi);
  }
  float t = 1.0 - 0.17 * cos(hBarP - radians(30.0)) + 0.24 * cos(2.0 * hBarP) + 0.32 * cos(3.0 * hBarP + radians(6.0)) -
            0.20 * cos(4.0 * hBarP - radians(63.0));
  float dTheta = radians(30.0) * exp(-pow((degrees(hBarP) - 275.0) / 25.0, 2.0));
  float cBarP7 = Pow7(cBarP);
  float rC = 2.0 * sqrt(cBarP7 / (cBarP7 + 6103515625.0));
  float l50 = (lBarP - 50.0) * (lBarP - 50.0);
  float sL = 1.0 + 0.015 * l50 / sqrt(20.0 + l50);
  float sC = 1.0 + 0.045 * cBarP;
  float sH = 1.0 + 0.015 * cBarP * t;
  float rT = -sin(2.0 * dTheta) * rC;
  float l = dLp / sL;
  float c = dCp / sC;
  float h = dHp / sH;
  return sqrt(max(l * l + c * c + h * h + rT * c * h, 0.0));
}

void main() {
  vec4 current = texture(_TextureLayerDeltaE, v_uv);
  vec3 lab = UnpackLab(RgbToLab(texture(_TextureRGB, v_uv).rgb));
  int count = min(int(_LabelCount + 0.5), 128);
  float best = 3.0e38;
  vec4 bestLabel = vec4(1.0);
  for (int i = 0; i < 128; ++i) {
    if (i >= count) break;
    vec4 label = texelFetch(_TextureLabelsLayerLab, ivec2(i, 0), 0);
    float d = Ciede2000(lab, UnpackLab(label.gba));
    if (d < best) {
      best = d;
      bestLabel = label;
    }
  }
  float stored = min(best / 128.0, 254.0 / 255.0);
  if (count > 0 && floor(stored * 255.0 + 0.5) < floor(current.g * 255.0 + 0.5)) {
    fragColor = vec4(bestLabel.r, stored, current.b, current.a);
  } else {
    fragColor = current;
  }
}
#endif
