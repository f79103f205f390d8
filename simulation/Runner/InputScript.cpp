/*
 * Turns a JSON list of timed presses and releases into the left, right and up inputs. Load reads a
 * file for Parse, which throws at the first bad event, and the constructor puts the events in time
 * order. Apply then plays them through a cursor that only moves forward, so it expects times that
 * do not go back.
 */
#include "simulation/Runner/InputScript.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "foundation/ISerializable.h"

namespace TambleEngine::Play::Simulation {
namespace {

// The index counts from 0 in the order written, before any sorting.
[[noreturn]] void Refuse(std::size_t index, const std::string& what) {
  throw std::invalid_argument("Input script event " + std::to_string(index) + ": " + what);
}

InputScript::Control ControlNamed(const std::string& name, std::size_t index) {
  if (name == "left") return InputScript::Control::Left;
  if (name == "right") return InputScript::Control::Right;
  if (name == "jump" || name == "up") return InputScript::Control::Jump;
  Refuse(index, "unknown control (left, right, jump or up).");
}

}  // namespace

InputScript::InputScript(std::vector<Event> list) : events(std::move(list)) {
  // Stable, so events with equal times keep their written order: a release followed by a press at
  // 1.0 ends pressed.
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) { return a.time < b.time; });
}

InputScript InputScript::Parse(std::string_view json) {
  // Exceptions are turned off here, so a syntax error arrives as a discarded value and gets this
  // parser's own message.
  const Json document = Json::parse(json.begin(), json.end(), nullptr, false);
  if (document.is_discarded()) throw std::invalid_argument("Input script: not valid JSON.");
  if (!document.is_object() || !document.contains("events") || !document["events"].is_array()) {
    throw std::invalid_argument("Input script: an object with an \"events\" array is expected.");
  }
  std::vector<Event> events;
  std::size_t index = 0;
  for (const Json& item : document["events"]) {
    if (!item.is_object()) Refuse(index, "not an object.");
    if (!item.contains("time") || !item["time"].is_number()) Refuse(index, "\"time\" is not a number.");
    Event event;
    event.time = item["time"].get<float>();
    // An infinite time would pass the range test alone and never come due.
    if (!std::isfinite(event.time) || event.time < 0) Refuse(index, "\"time\" must be 0 or more.");
    const bool press = item.contains("press");
    // The two are equal when both keys are present or both are missing, so one test refuses both
    // cases.
    if (press == item.contains("release")) Refuse(index, "exactly one of \"press\" and \"release\" is expected.");
    const Json& name = item[press ? "press" : "release"];
    if (!name.is_string()) Refuse(index, "the control is not a string.");
    event.control = ControlNamed(name.get<std::string>(), index);
    event.pressed = press;
    events.push_back(event);
    ++index;
  }
  return InputScript(std::move(events));
}

InputScript InputScript::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("Input script " + path + " cannot be read.");
  std::stringstream text;
  text << file.rdbuf();
  return Parse(text.str());
}

void InputScript::Apply(float time, Systems::ScriptSystem::Input& input) {
  // Applies everything due since the last call. With a press at 0.10 and its release at 0.12, a
  // single call at 0.15 leaves only the release visible. Inputs without a due event are untouched,
  // so a held control lasts only if the caller keeps passing the same input.
  for (; next < events.size() && events[next].time <= time; ++next) {
    const Event& event = events[next];
    switch (event.control) {
      case Control::Left: input.left = event.pressed; break;
      case Control::Right: input.right = event.pressed; break;
      case Control::Jump: input.up = event.pressed; break;
    }
  }
}

}  // namespace TambleEngine::Play::Simulation
