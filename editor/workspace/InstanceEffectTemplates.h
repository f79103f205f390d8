// The looks of the editor's instance effects, made in code: a burst of
// small particles for each operation (a ring of sparks for a new object, a
// quick halo for a selection, dust for a drop, a puff where the ground is
// tapped, sparks rising or sinking for a depth change and streaming sideways
// for a flip) and the scale bounces that go with them.
#pragma once

namespace TambleEngine::GraphicalInterface::Editor::InstanceEffectTemplates {

// Sets the instance effect manager's templates and curves.
void Install();

}  // namespace TambleEngine::GraphicalInterface::Editor::InstanceEffectTemplates
