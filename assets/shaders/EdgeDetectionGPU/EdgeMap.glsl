// EdgeDetectionGPU/EdgeMap: the edge image as a map of edge pixels (red at
// least 0.5) in white and the rest in black, as PixelCount's INIT pass and
// the photo pipeline read it.
#include "EdgeDetectionGPU/Include/Pixels.glsl"

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = EdgeColor(Fetch(_MainTex, Pixel()).r >= 0.5); }
#endif
