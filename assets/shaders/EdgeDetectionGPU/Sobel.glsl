// EdgeDetectionGPU/Sobel: gradient of the intensity (red) with the 3 x 3
// (KSIZE3) or 5 x 5 (KSIZE5) Sobel kernel, each the outer product of a
// smoothing and a difference row. Each component is divided by the
// kernel's weight on one side (4 or 48), so a full-contrast step edge gives
// magnitude 1: r magnitude (clamped to 1), g direction / 2pi.
//
// SELECT takes a packed intensity image (four channels) and gives what the
// per-channel passes combined by MAX_R give, in one draw: the gradient
// image of the first channel whose stored magnitude is strictly the
// largest, or 0 where every magnitude is 0 (the black start of the MAX_R
// chain); the direction is that channel's. The choice compares the
// magnitudes as 8-bit values, as MAX_R compares stored images: rounded to
// the nearest of the 255 steps, ties to even, as the render target stores
// them.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;

#ifdef KSIZE3
const int kRadius = 1;
const float kSmooth[5] = float[5](0.0, 1.0, 2.0, 1.0, 0.0);
const float kDifference[5] = float[5](0.0, -1.0, 0.0, 1.0, 0.0);
const float kSideWeight = 4.0;
#else
const int kRadius = 2;
const float kSmooth[5] = float[5](1.0, 4.0, 6.0, 4.0, 1.0);
const float kDifference[5] = float[5](-1.0, -2.0, 0.0, 2.0, 1.0);
const float kSideWeight = 48.0;
#endif

float Direction(vec2 g, float magnitude) {
  return magnitude > 0.0 ? fract(atan(g.y, g.x) / (2.0 * kPi) + 1.0) : 0.0;
}

// The mirrored columns and rows of the kernel's window around p, each
// computed once: a pixel's mirror is that of its column and of its row.
void Window(ivec2 p, out int xs[5], out int ys[5]) {
  ivec2 size = textureSize(_MainTex, 0);
  for (int i = -2; i <= 2; ++i) {
    ivec2 q = MirrorPixel(p + ivec2(i), size);
    xs[i + 2] = q.x;
    ys[i + 2] = q.y;
  }
}

#if defined(SELECT)
// The x and y gradients of the four channels, each computed as the
// one-channel form computes its own.
void Gradients(ivec2 p, out vec4 gx, out vec4 gy) {
  gx = vec4(0.0);
  gy = vec4(0.0);
  int xs[5];
  int ys[5];
  Window(p, xs, ys);
  for (int y = -kRadius; y <= kRadius; ++y) {
    for (int x = -kRadius; x <= kRadius; ++x) {
      vec4 v = texelFetch(_MainTex, ivec2(xs[x + 2], ys[y + 2]), 0);
      gx += v * (kDifference[x + 2] * kSmooth[y + 2]);
      gy += v * (kSmooth[x + 2] * kDifference[y + 2]);
    }
  }
  gx /= kSideWeight;
  gy /= kSideWeight;
}
#endif

void main() {
  ivec2 p = Pixel();
#if defined(SELECT)
  vec4 gx, gy;
  Gradients(p, gx, gy);
  vec4 stored = roundEven(vec4(clamp(length(vec2(gx.r, gy.r)), 0.0, 1.0), clamp(length(vec2(gx.g, gy.g)), 0.0, 1.0),
                               clamp(length(vec2(gx.b, gy.b)), 0.0, 1.0), clamp(length(vec2(gx.a, gy.a)), 0.0, 1.0)) *
                          255.0);
  // The channel first, the direction then only of that one.
  float best = 0.0;
  vec2 g = vec2(0.0);
  for (int c = 0; c < 4; ++c) {
    if (stored[c] > best) {
      best = stored[c];
      g = vec2(gx[c], gy[c]);
    }
  }
  vec4 result = best > 0.0 ? vec4(best / 255.0, Direction(g, clamp(length(g), 0.0, 1.0)), 0.0, 1.0) : vec4(0.0);
  fragColor = result;
#else
  vec2 g = vec2(0.0);
  int xs[5];
  int ys[5];
  Window(p, xs, ys);
  for (int y = -kRadius; y <= kRadius; ++y) {
    for (int x = -kRadius; x <= kRadius; ++x) {
      float v = texelFetch(_MainTex, ivec2(xs[x + 2], ys[y + 2]), 0).r;
      g += v * vec2(kDifference[x + 2] * kSmooth[y + 2], kSmooth[x + 2] * kDifference[y + 2]);
    }
  }
  g /= kSideWeight;
  float magnitude = clamp(length(g), 0.0, 1.0);
  fragColor = vec4(magnitude, Direction(g, magnitude), 0.0, 1.0);
#endif
}
#endif
