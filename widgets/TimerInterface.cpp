/*
 * Counts down to a moment and shows the days, hours and minutes left. Set replaces the running
 * routine with a new one; on every pass UpdateIE works out the remainder, Show writes it to the
 * labels and ShowUnits matches the unit labels to them.
 */
#include "widgets/TimerInterface.h"

#include <cstdio>

#include "platform/engine/Clock.h"
#include "platform/engine/Object.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

void SetLabel(Platform::UI::Label* label, std::string text) {
  if (label) label->SetText(std::move(text));
}

// Pads to at least two digits: 7 becomes "07", while 123 stays whole.
std::string TwoDigits(long long value, const char* suffix) {
  char text[32];
  std::snprintf(text, sizeof text, "%02lld%s", value, suffix);
  return text;
}

}  // namespace

std::chrono::system_clock::time_point TimerInterface::UtcNow() {
  using Platform::Engine::Clock;
  if (!Clock::IsManual()) return std::chrono::system_clock::now();
  // Fixed at the first call on the manual clock; from then on only the engine's clock moves the
  // result.
  static const auto epoch = std::chrono::system_clock::now();
  return epoch + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                     std::chrono::duration<double>(Clock::RealtimeSinceStartup()));
}

void TimerInterface::Set(TimeSpan timeLeft) {
  if (updateCO) Utility::Coroutine::StopCoroutine(updateCO, false);
  updateCO = Utility::Coroutine::SafeStartCoroutine(UpdateIE(timeLeft), false);
}

Platform::Engine::Routine TimerInterface::UpdateIE(TimeSpan timeLeft) {
  const Platform::Engine::Handle<TimerInterface> self(this);
  const auto start = UtcNow();
  while (self) {
    // Subtracts from the original start each time, so late wake-ups do not add up to an error.
    self->Show(timeLeft - (UtcNow() - start));
    co_await Platform::Engine::RealSeconds(refreshSeconds);
  }
}

void TimerInterface::Show(TimeSpan remaining) {
  using namespace std::chrono;
  if (remaining <= TimeSpan::zero()) {
    SetLabel(eventTimeLeftDaysText, "");
    SetLabel(eventTimeLeftHoursText, "0");
    SetLabel(eventTimeLeftMinutesText, "");
    ShowUnits();
    return;
  }
  // Parts are cut, not rounded: 93784.5 s is 26 whole hours, giving "01:", "02:" and "03". With 45
  // s left all three read zero.
  const auto whole = duration_cast<seconds>(remaining);
  const long long days = duration_cast<hours>(whole).count() / 24;
  const long long hoursOfDay = duration_cast<hours>(whole).count() % 24;
  const long long minutesOfHour = duration_cast<minutes>(whole).count() % 60;
  SetLabel(eventTimeLeftDaysText, TwoDigits(days, ":"));
  SetLabel(eventTimeLeftHoursText, TwoDigits(hoursOfDay, ":"));
  SetLabel(eventTimeLeftMinutesText, TwoDigits(minutesOfHour, ""));
  ShowUnits();
}

void TimerInterface::ShowUnits() {
  const Platform::UI::Label* values[] = {eventTimeLeftDaysText, eventTimeLeftHoursText, eventTimeLeftMinutesText};
  for (int i = 0; i < 3; ++i) {
    // Reads the labels back, so it must run after they are written. A missing value label counts
    // as empty and hides its unit.
    if (unitTexts[i]) unitTexts[i]->GetSceneObject().SetActive(values[i] && !values[i]->Text().empty());
  }
}

}  // namespace TambleEngine::GraphicalInterface
