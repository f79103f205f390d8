// TambleEngine/Edit/PhotoGeoCommon: helpers the photo pipeline's passes
// share (included, never drawn with). Layer texture texel: red = layer
// value / 255 (255 = no layer), green = stored colour difference.

// Packed CIELAB (L / 100, 0.5 + a / 254, 0.5 + b / 254) from sRGB, D65,
// step for step as the processor side converts it.
float PhotoGeoLinear(float c) { return c > 0.04045 ? pow((c + 0.055) / 1.055, 2.4) : c / 12.92; }
float PhotoGeoLabF(float t) { return t > 0.008856 ? pow(t, 1.0 / 3.0) : 7.787 * t + 0.13793103; }
vec3 RgbToLab(vec3 rgb) {
  float r = PhotoGeoLinear(rgb.r);
  float g = PhotoGeoLinear(rgb.g);
  float b = PhotoGeoLinear(rgb.b);
  float x = (0.4124 * r + 0.3576 * g + 0.1805 * b) * 100.0 / 95.047;
  float y = (0.2126 * r + 0.7152 * g + 0.0722 * b) * 100.0 / 100.0;
  float z = (0.0193 * r + 0.1192 * g + 0.9505 * b) * 100.0 / 108.883;
  float fx = PhotoGeoLabF(x);
  float fy = PhotoGeoLabF(y);
  float fz = PhotoGeoLabF(z);
  return vec3((116.0 * fy - 16.0) / 100.0, 0.5 + (fx - fy) * 500.0 / 127.0 * 0.5,
              0.5 + (fy - fz) * 200.0 / 127.0 * 0.5);
}
// The packed triple back to L, a, b.
vec3 UnpackLab(vec3 lab) { return vec3(lab.x * 100.0, (lab.y - 0.5) * 254.0, (lab.z - 0.5) * 254.0); }

// Layer value of a texel, 255 for no layer.
int LayerOf(vec4 texel) { return int(floor(texel.r * 255.0 + 0.5)); }
