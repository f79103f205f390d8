// The speech bubbles' templates in the game's own look, drawn in code and
// registered under the UI's essential assets: one per screen placement
// (bottom left, bottom right) and bubble type (a plain one, and one with a
// picture of a resource). Each sits on a canvas of its own at the UI
// helper's sort order less 2, whose event caller blocks the canvases
// beneath. Main thread only.
#pragma once

#include <string>

#include "widgets/TextBubbleInterface.h"
#include "widgets/UIHelper.h"

namespace TambleEngine::GraphicalInterface::TextBubbleTemplates {

// The registered path of the template for that placement and type.
std::string PathOf(TextBubbleInterface::ScreenPlacement placement, TextBubbleInterface::TextBubbleType type);
// Every template of the bubbles, by placement and type.
UIHelper::TextBubbleDict Dictionary();
void Register();
void Unregister();

}  // namespace TambleEngine::GraphicalInterface::TextBubbleTemplates
