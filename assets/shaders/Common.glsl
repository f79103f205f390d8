// Common.glsl: the vertex inputs, transforms and helpers every shader shares.
#ifdef VERTEX
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec4 a_Color;
layout(location = 2) in vec2 a_TexCoord0;
layout(location = 3) in vec2 a_TexCoord1;
uniform mat4 _ObjectToWorld;
uniform mat4 _MatrixVP;
vec4 ObjectToClip(vec3 position) { return _MatrixVP * (_ObjectToWorld * vec4(position, 1.0)); }
#define VARYING out
#else
#define VARYING in
#endif

// Tiling (xy) and offset (zw) applied to a texture coordinate.
#define TRANSFORM_TEX(uv, st) ((uv) * (st).xy + (st).zw)
