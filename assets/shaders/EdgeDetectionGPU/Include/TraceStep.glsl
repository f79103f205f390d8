// EdgeDetectionGPU/Include/TraceStep.glsl: the step along the edge from a
// pixel of the thinned gradient, shared by TraceMap, which stores it, and
// CannyTracing, which takes it straight from the thinned gradient. The edge
// runs across the gradient, turned a quarter clockwise or
// counter-clockwise; of the neighbour in that sector and the two beside it,
// the one with the largest thinned magnitude is taken (the middle one on a
// tie). None, or a pixel without magnitude, gives a zero step; otherwise
// texel is that neighbour's (its magnitude in r).
#ifdef FRAGMENT
// One candidate step: taken when its magnitude is strictly larger.
void TakeLarger(sampler2D thinnedTex, ivec2 p, ivec2 step, inout ivec2 best, inout vec4 texel) {
  vec4 stepTexel = Fetch(thinnedTex, p + step);
  if (stepTexel.r > texel.r) {
    texel = stepTexel;
    best = step;
  }
}

ivec2 TraceStep(sampler2D thinnedTex, ivec2 p, vec4 gradient, bool clockwise, out vec4 texel) {
  ivec2 best = ivec2(0);
  texel = vec4(0.0);
  if (gradient.r > 0.0) {
    float along = clockwise ? DirectionAngle(gradient) - 0.5 * kPi : DirectionAngle(gradient) + 0.5 * kPi;
    int sector = SectorOf(along);
    // The middle one first: it wins ties.
    TakeLarger(thinnedTex, p, SectorStep(sector), best, texel);
    TakeLarger(thinnedTex, p, SectorStep(sector - 1), best, texel);
    TakeLarger(thinnedTex, p, SectorStep(sector + 1), best, texel);
  }
  return best;
}
#endif
