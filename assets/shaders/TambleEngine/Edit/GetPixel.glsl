// TambleEngine/Edit/GetPixel: writes the sampled _MainTex unchanged (the
// read-back of textures that keep no pixels on the CPU side).
#include "Hidden/Blit.glsl"
