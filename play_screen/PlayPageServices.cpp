#include "play_screen/PlayPageServices.h"

#include "play_screen/NextLevelManager.h"
#include "shell/services/ServiceSlot.h"

namespace TambleEngine::GraphicalInterface {
namespace {

ServiceSlot<PlayPageServices>& Slot() { return SlotWithDefault<PlayPageServices, RecordingPlayPageServices>(); }

}  // namespace

PlayPageServices& PlayPageServices::Current() { return Slot().Get(); }
void PlayPageServices::Install(std::unique_ptr<PlayPageServices> services) { Slot().Set(std::move(services)); }

void PlayPageServices::PlayNextLevel(bool keepCurrent) { NextLevelManager::PlayNextLevel(keepCurrent); }

void RecordingPlayPageServices::AddRecentlyPlayed(const BaseMetaData& record) {
  journal.push_back("AddRecentlyPlayed " + record.uuid);
}

void RecordingPlayPageServices::RegisterPlayOrWin(const std::string& uuid, bool play, bool registerHighscore) {
  journal.push_back("RegisterPlayOrWin " + uuid + (play ? " play" : " win") + (registerHighscore ? " highscore" : ""));
}

void RecordingPlayPageServices::SetFinishData(FinishLevelManager::FinishData& record) {
  using SessionType = FinishLevelManager::SessionType;
  journal.push_back("FinishLevelManager.Set " + std::string(record.isBeaten ? "won" : "not won") + " stars " +
                    std::to_string(record.StarCount()));
  if (record.sessionType == SessionType::EDITOR) return;
  if (record.metaData) {
    record.isBeatenPreviously = beaten.contains(record.metaData->uuid);
    if (record.isBeaten) beaten.insert(record.metaData->uuid);
  }
  record.isDailyLevel = IsDailyLevel(record.metaData.get());
  if (record.isBeaten && record.sessionType == SessionType::USERLEVEL && record.metaData) {
    RegisterPlayOrWin(record.metaData->uuid, false, true);
  }
}

bool RecordingPlayPageServices::IsDailyLevel(const BaseMetaData* record) { return record && dailyLevel; }

void RecordingPlayPageServices::SetCurrencyVisible(bool visible, bool absolute, bool) {
  if (absolute) currencyVisible = visible;
}

void RecordingPlayPageServices::PlayNextLevel(bool keepCurrent) {
  journal.push_back(std::string("PlayNextLevel ") + (keepCurrent ? "keep" : "drop"));
  if (forwardNextLevel) PlayPageServices::PlayNextLevel(keepCurrent);
}

}  // namespace TambleEngine::GraphicalInterface
