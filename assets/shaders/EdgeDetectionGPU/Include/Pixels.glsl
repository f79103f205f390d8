// EdgeDetectionGPU/Include/Pixels.glsl: what the edge detector's passes
// share. Every pass draws a target of its source's size, so a fragment's
// pixel is the source pixel of the same index; neighbours are fetched by
// index and mirrored at the border (as the textures' Mirror wrap would).
//
// Channel layout between the stages:
//   intensity image  (Gray, GaussianBlur, MeanBlur, Median): v in r, g, b; a 1
//   gradient image   (Sobel, BlendOp, CannyThinning): r magnitude, 0..1, a
//                    full-contrast step edge giving 1; g gradient direction,
//                    atan(gy, gx) / 2pi in 0..1; b 0; a 1
//   anchor image     (DirConverge): r 1 on anchors, 0 elsewhere; g direction
//   trace map        (TraceMap, CloseMap): r, g the step (dx + 2) / 4,
//                    (dy + 2) / 4 to the next pixel along the edge; b 1 where
//                    the thinned magnitude is above 0
//   edge image / map (CannyTracing FINAL, EdgeMap, DilateErode): edge pixels
//                    (1, 1, 1, 1), others (0, 0, 0, 1)
#include "UvVertex.glsl"
#pragma blend off
#include "EdgeDetectionGPU/Include/PixelMath.glsl"
