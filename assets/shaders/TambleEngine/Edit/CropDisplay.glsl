// TambleEngine/Edit/CropDisplay: the crop page's photo. Inside the crop
// quad _Polyline (four corners x, y in normalised photo coordinates) the
// photo shows as it is; outside it is dimmed towards the desk's ink so the
// player sees what the sheet will keep.
#include "UvVertex.glsl"
#pragma blend off
#include "TambleEngine/Edit/Polyline.glsl"

#ifdef FRAGMENT
out vec4 fragColor;

void main() {
  vec4 photo = texture(_MainTex, v_uv);
  if (InsidePolyline(v_uv)) {
    fragColor = vec4(photo.rgb, 1.0);
  } else {
    fragColor = vec4(mix(photo.rgb, vec3(0.10, 0.11, 0.16), 0.6), 1.0);
  }
}
#endif
