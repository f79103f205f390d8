// TambleEngine/Edit/MaskDisplay: the photo (_MainTex) as the classic
// editor's draw tool shows it. The pixels that make geometry now
// (_HighlightTex, white where they do) are tinted with the accent colour;
// over them the paint and erase mask (_MaskTex: black untouched, towards
// red painted, towards green erased) shows painted ground in the ink teal
// and erased parts washed out towards the paper.
#include "UvVertex.glsl"
#pragma blend off
#pragma default _HighlightTex black
#pragma default _MaskTex black
uniform sampler2D _HighlightTex;
uniform sampler2D _MaskTex;

#ifdef FRAGMENT
out vec4 fragColor;

const vec3 accent = vec3(0.95, 0.50, 0.23);
const vec3 paint = vec3(0.09, 0.52, 0.58);
const vec3 paper = vec3(0.97, 0.95, 0.90);

void main() {
  vec4 colour = texture(_MainTex, v_uv);
  float highlight = texture(_HighlightTex, v_uv).r;
  colour.rgb = mix(colour.rgb, accent, 0.45 * highlight);
  vec4 mask = texture(_MaskTex, v_uv);
  colour.rgb = mix(colour.rgb, paint, 0.75 * mask.r);
  colour.rgb = mix(colour.rgb, paper, 0.85 * mask.g);
  fragColor = vec4(colour.rgb, 1.0);
}
#endif
