// EdgeDetectionGPU/Black: every pixel 0 (transparent black).
#include "Common.glsl"
#pragma blend off

#ifdef VERTEX
void main() { gl_Position = ObjectToClip(a_Position); }
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = vec4(0.0); }
#endif
