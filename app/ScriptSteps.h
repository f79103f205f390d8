// What the scripted runs share, the editor's (--edit) and the main menu's
// (--ui-script): the pointer and key steps, the points they name, and the
// editor's state for --print-state.
//
// Input steps, each one object:
//   "press": b, "at": P | "move": P | "release": b | "scroll": steps |
//   "tap": P | "type": "text" | "key": "<name>" |
//   "slide": {"ui": "a/b", "value": v}
// with b the mouse button (0 left, 1 right) and P [x, y] pixels,
// {"world": [x, y]} or {"ui": "<class>/<field>"}: the centre of that field's
// widget on the page or scene component of that class, else of the shown
// object of that name (a missing or hidden one skips the step with a log
// line).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Vector.h"

namespace TambleEngine::GraphicalInterface {
class UIObject;
}  // namespace TambleEngine::GraphicalInterface

namespace TambleApp::ScriptSteps {

using Json = nlohmann::ordered_json;

// The page's class without its namespaces ("WorldEditorAdvanced").
std::string ShortName(const TambleEngine::GraphicalInterface::UIObject& page);
// "a/b/c": the first active object named a, then its descendants b and c.
Platform::Engine::SceneObject* FindUI(const std::string& path);
// The screen point P names, none when its widget is not shown.
std::optional<Platform::UI::Vector2> PointOf(const Json& point);

// Seeds the shared random numbers and the camera shake, so that a scripted
// run repeats its shakes and effects.
void SeedEffects();

// Whether the step is one of the input steps above ("tap" with a point, not a button's name).
bool IsInputStep(const Json& step);
// Runs the step. A tap presses now and gives back its release, which the
// caller runs after the next frame; every other step gives back nothing.
std::function<void()> RunInputStep(const Json& step);

// The editor's "scene", "page", "mode", "project" (name, reference name,
// type, points and each main-scene instance's name, position, rotation and
// scale), "selection", "camera" and the "stored" projects' names.
void AddEditorState(Json& state);
// The stored projects of the data folder's store, each read back from its
// files: "name", "referenceName", "type" and its main scene's "instances"
// (each "blueprint", "position", "rotation" and "scale"); a project whose
// files do not read has "error" in place of its instances.
Json StoredProjects();

}  // namespace TambleApp::ScriptSteps
