// Scripted play input for the headless level runner: presses and releases
// of the player's named controls at given play times. Stored as JSON:
//
//   {"events": [{"time": 0.0, "press": "right"},
//               {"time": 1.5, "press": "jump"},
//               {"time": 1.7, "release": "jump"}]}
//
// "time" is seconds of play (the fixed tick's time, from 0); each event has
// exactly one of "press" and "release", naming "left", "right" or "jump"
// ("up" is the same control as "jump"). Events take effect at the first
// tick that starts at or after their time, in file order for equal times.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "level/Systems/PlaySystems.h"

namespace TambleEngine::Play::Simulation {

class InputScript {
public:
  enum class Control { Left, Right, Jump };
  struct Event {
    float time = 0;
    Control control = Control::Left;
    bool pressed = true;
  };

  InputScript() = default;
  explicit InputScript(std::vector<Event> events);

  // Throws std::invalid_argument naming the event and what is wrong.
  static InputScript Parse(std::string_view json);
  // Parse of the file's text; an unreadable file throws std::runtime_error.
  static InputScript Load(const std::string& path);

  // Applies every event due by the time to the held flags of the input.
  void Apply(float time, Systems::ScriptSystem::Input& input);
  const std::vector<Event>& Events() const { return events; }

private:
  std::vector<Event> events;
  std::size_t next = 0;
};

}  // namespace TambleEngine::Play::Simulation
