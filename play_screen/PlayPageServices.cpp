/*
 * Holds the one installed set of play page services, with a recording set as the default, and
 * implements the recorder's journal of calls.
 */
#include "play_screen/PlayPageServices.h"

#include "play_screen/NextLevelManager.h"
#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

ServiceSlot<PlayPageServices>& Slot() { return SlotWithDefault<PlayPageServices, RecordingPlayPageServices>(); }

}  // namespace

PlayPageServices& PlayPageServices::Current() { return Slot().Get(); }
void PlayPageServices::Install(std::unique_ptr<PlayPageServices> services) { Slot().Set(std::move(services)); }

// The default for services that do not override it: the call goes straight to the queue.
void PlayPageServices::PlayNextLevel(bool keepCurrent) { NextLevelManager::PlayNextLevel(keepCurrent); }

void RecordingPlayPageServices::AddRecentlyPlayed(const BaseMetaData& record) {
  journal.push_back("AddRecentlyPlayed " + record.uuid);
}

void RecordingPlayPageServices::RegisterPlayOrWin(const std::string& uuid, bool play, bool registerHighscore) {
  journal.push_back("RegisterPlayOrWin " + uuid + (play ? " play" : " win") + (registerHighscore ? " highscore" : ""));
}

// Without a record the answer is no, whatever the field says.
bool RecordingPlayPageServices::IsDailyLevel(const BaseMetaData* record) { return record && dailyLevel; }

void RecordingPlayPageServices::SetCurrencyVisible(bool visible, bool absolute, bool) {
  // Calls that are not absolute leave the value behind CurrencyAbsoluteVisible as it was.
  if (absolute) currencyVisible = visible;
}

void RecordingPlayPageServices::PlayNextLevel(bool keepCurrent) {
  journal.push_back(std::string("PlayNextLevel ") + (keepCurrent ? "keep" : "drop"));
  // Noted first, then forwarded through the base version by name, since a plain call would
  // recurse.
  if (forwardNextLevel) PlayPageServices::PlayNextLevel(keepCurrent);
}

}  // namespace TambleEngine::GraphicalInterface
