// Builders of the small widgets in the shared look (see Palette), for the
// templates of screens: the resource card with its value badge, the on/off
// switch and the container of a dynamic grid. Each returns the widget; the
// screen then places it and fills in its texts.
#pragma once

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Vector.h"
#include "widgets/GridLayoutDynamicSize.h"
#include "widgets/ResourceInterface.h"
#include "widgets/ToggleInterface.h"

namespace TambleEngine::GraphicalInterface::SmallWidgetTemplates {

// A card of 180 x 200: a picture well, the title below, the badge at the upper right.
ResourceInterface& BuildResourceCard(Platform::Engine::SceneObject& parent, std::string name, std::string title);
// The same card built on an existing object (a template's root).
ResourceInterface& BuildResourceCardOn(Platform::Engine::SceneObject& object, std::string title);
// A switch of 260 x 56: the text, then a track whose knob sits right and
// lit while on, left and grey while off.
ToggleInterface& BuildToggle(Platform::Engine::SceneObject& parent, std::string name, std::string text);
// An empty container of `size` with its grid layout and the driver (fixed columns, fit all).
GridLayoutDynamicSize& BuildDynamicGrid(Platform::Engine::SceneObject& parent, std::string name,
                                        Platform::UI::Vector2 size);

}  // namespace TambleEngine::GraphicalInterface::SmallWidgetTemplates
