// UI/Default: canvas graphics. The unlit texture pass: _MainTex (white when
// unset) times the vertex colour, which carries each graphic's colour, tint
// and canvas-group alpha; straight alpha, blended over what is drawn.
#include "Unlit/Texture.glsl"
