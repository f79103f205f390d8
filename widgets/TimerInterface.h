// A count-down of days, hours and minutes: shown as soon as it is set and
// again every 30 s, measured on UTC time from the moment of setting. Once
// the time is up it shows "0" in the hours label only. Main thread only.
#pragma once

#include <chrono>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/ui/Label.h"
#include "shell/widget_bases/InteractableInterface.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class TimerInterface : public InteractableInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::TimerInterface>();
  static constexpr double refreshSeconds = 30.0;

  using TimeSpan = std::chrono::duration<double>;

  std::string ClassName() const override { return className; }

  Platform::UI::Label* eventTimeLeftDaysText = nullptr;
  Platform::UI::Label* eventTimeLeftHoursText = nullptr;
  Platform::UI::Label* eventTimeLeftMinutesText = nullptr;
  // The units beside the days, hours and minutes (optional): each shows only
  // while its value does.
  Platform::UI::Label* unitTexts[3] = {nullptr, nullptr, nullptr};

  void Set(TimeSpan timeLeft);

  // Now in UTC. On the engine's manual clock it moves with the clock's real
  // time, so tests decide how much time passes.
  static std::chrono::system_clock::time_point UtcNow();

private:
  Platform::Engine::Routine UpdateIE(TimeSpan timeLeft);
  void Show(TimeSpan remaining);
  void ShowUnits();

  Platform::Engine::RoutineHandle updateCO;
};

}  // namespace TambleEngine::GraphicalInterface
