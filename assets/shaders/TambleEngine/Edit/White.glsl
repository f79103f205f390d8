// TambleEngine/Edit/White: the start of every layer texture. Opaque white
// reads as no layer (red 1) with the largest colour difference (green 1),
// so the first classification pass takes every pixel.
#include "Common.glsl"
#pragma blend off

#ifdef VERTEX
void main() { gl_Position = ObjectToClip(a_Position); }
#endif

#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
#endif
