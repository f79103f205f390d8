/*
 * Turns a finished run into a record and books its results. The FinishData constructor works out
 * stars, completion and score without storing anything; FinishLevelManager::Set then applies the
 * record to the services step by step, and later steps rely on what earlier ones wrote into it.
 * Each record should pass through Set once, because Set adds to its coin totals. Answers that
 * arrive later, such as the avatar or the credited coins, reach the record through weak pointers
 * and are dropped if it is gone.
 */
#include "play_screen/FinishLevelManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iterator>

#include "foundation/Debug.h"
#include "foundation/Diagnostics.h"
#include "foundation/OnlineServices.h"
#include "level/GameSession.h"
#include "level/Project.h"
#include "play_screen/PlayPageServices.h"

namespace TambleEngine::GraphicalInterface {

using FinishData = FinishLevelManager::FinishData;
using Reward = LevelReward::Reward;

namespace {

// A reward that is only its items: the record's copy after Set.
class ItemsReward : public LevelReward {
public:
  explicit ItemsReward(std::vector<Reward> initialItems) : items(std::move(initialItems)) {}
  std::vector<Reward> Rewards() const override { return items; }
  // Empties this copy only; the level's own reward object is not touched.
  void ClearRewards() override { items.clear(); }

private:
  std::vector<Reward> items;
};

// The text is in UTC but carries no zone mark. gmtime_r fills the local struct, so no static
// buffer is shared.
std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &utc);
  return text;
}

// Returns a reference so that the constructor can set the flag in place. Every index other than 0
// and 1 means the third star.
bool& StarFlag(FinishData::LevelCompletion& record, std::size_t star) {
  if (star == 0) return record.star1Completed;
  return star == 1 ? record.star2Completed : record.star3Completed;
}

constexpr const char* dailyLevelFailedText = ": Tried setting daily level completed but failed.";
constexpr const char* fullName = "TambleEngine.GraphicalInterface.FinishLevelManager";

}  // namespace

// Shared ownership keeps the last applied record alive until the next Set, so pending callbacks
// still find it after the caller has let go.
std::shared_ptr<FinishData> FinishLevelManager::finishData;

FinishData::Run FinishData::Run::Of(const Play::Player::GameSession& session) {
  // The session's own clock: the run as played, without the start, the pauses and the death replays that the
  // analytics stopwatch also counts.
  return {session.IsVictoryGameOver(), session.GetCollectedValue(), std::max(0, session.GetMaxAmountCollectables()),
          session.GetTime()};
}

FinishData::FinishData(const Play::Player::GameSession& session, SessionType initialSessionType,
                       std::shared_ptr<BaseMetaData> initialMetaData, std::shared_ptr<LevelReward> initialLevelReward,
                       std::string initialLevelName, bool initialDidMovePlayerToGoal, int initialNrFailedRuns)
    : FinishData(Run::Of(session), initialSessionType, std::move(initialMetaData), std::move(initialLevelReward),
                 std::move(initialLevelName), initialDidMovePlayerToGoal, initialNrFailedRuns) {}

FinishData::FinishData(const Run& run, SessionType initialSessionType, std::shared_ptr<BaseMetaData> initialMetaData,
                       std::shared_ptr<LevelReward> initialLevelReward, std::string initialLevelName,
                       bool initialDidMovePlayerToGoal, int initialNrFailedRuns)
    : levelName(std::move(initialLevelName)),
      nrDeaths(initialNrFailedRuns),
      nrFailedRuns(initialNrFailedRuns),
      didMovePlayerToGoal(initialDidMovePlayerToGoal),
      sessionType(initialSessionType),
      levelReward(initialLevelReward ? std::move(initialLevelReward) : std::make_shared<LevelReward>()),
      metaData(std::move(initialMetaData)) {
  nrCollectables = run.nrCollectables;
  maxNrCollectables = std::max(0, run.maxNrCollectables);
  playTime = run.playTime;
  isBeaten = run.isBeaten;
  FinishLevelServices& services = FinishLevelServices::Current();
  // An editor run always counts as the player's own level. For an online record this flag later
  // blocks coins, experience, the reward claim and achievements.
  isOwnLevel = sessionType == SessionType::EDITOR || (!LevelUUID().empty() && services.IsOwnLevel(LevelUUID()));
  const std::array<bool, 3> earned = StarConditions(isBeaten, nrCollectables, maxNrCollectables);
  for (std::size_t i = 0; i < stars.size(); ++i) stars[i].isCompletedThisRun = earned[i];
  if (!IsOnline()) {
    // Stars 2 and 3 can be earned without a win, so the win is checked again here: an offline run
    // that was lost completes no star.
    for (std::size_t i = 0; i < stars.size(); ++i) {
      stars[i].completionState = isBeaten && earned[i] ? CompletionState::COMPLETED : CompletionState::NOTCOMPLETED;
    }
    levelCompletion = isBeaten ? CompletionState::COMPLETED : CompletionState::NOTCOMPLETED;
    // Publishing asks for a won editor run that also gathered everything, which is what the third
    // star says.
    canBePublished = isBeaten && sessionType == SessionType::EDITOR && earned[2];
  } else {
    // Merges this run into the stored stars. With star 1 stored and stars 1 and 2 earned, star 1
    // is COMPLETED, star 2 is NEWLYCOMPLETED and nrNewStars is 1. A stored star stays completed
    // even if this run missed it. The merged flags are saved only by Set, and only for a won run.
    const std::optional<LevelCompletion> stored = services.GetBeatenLevel(LevelUUID());
    finishedLevel = stored ? *stored : LevelCompletion{UtcNow(), false, false, false};
    for (std::size_t i = 0; i < stars.size(); ++i) {
      bool& flag = StarFlag(finishedLevel, i);
      if (flag) {
        stars[i].completionState = CompletionState::COMPLETED;
      } else if (earned[i]) {
        stars[i].completionState = CompletionState::NEWLYCOMPLETED;
        ++nrNewStars;
        flag = true;
      }
    }
  }
  allStarsCompleted = GetNrStarsThisRun() >= static_cast<int>(stars.size());
  // An integer quotient, so the bonus is all or nothing: 7 of 10 gives 0 and 10 of 10 gives 1. A
  // level without collectables gives 0.
  const int collectableValue = maxNrCollectables >= 1 ? nrCollectables / maxNrCollectables : 0;
  score = CalculateScore(GetNrStarsThisRun(), nrDeaths, collectableValue, playTime);
}

std::string FinishData::LevelUUID() const { return metaData ? metaData->uuid : std::string(); }

// Editor runs count as offline even when their level has an id, which keeps them out of the stored
// completion and every payment.
bool FinishData::IsOnline() const { return !LevelUUID().empty() && sessionType != SessionType::EDITOR; }

// Calls the reader at once if the avatar's answer is already in, and otherwise keeps it until
// SetCreatorAvatarThumbnail. An empty reader adds nothing and only flushes the waiting ones.
void FinishData::GetCreatorAvatarThumbnail(AvatarReader reader) {
  if (reader) fetchedAvatarThumbnailCallback.push_back(std::move(reader));
  if (!hasCreatorAvatar) return;
  // The list is emptied before the calls, so each reader runs once and a reader that registers
  // another does not change the list being walked.
  const std::vector<AvatarReader> readers = std::exchange(fetchedAvatarThumbnailCallback, {});
  for (const AvatarReader& waiting : readers) waiting(creatorAvatarThumbnail);
}

// A null sprite is an answer too: it marks the avatar as settled, so waiting readers are called
// with null instead of waiting on.
void FinishData::SetCreatorAvatarThumbnail(SpritePtr sprite) {
  creatorAvatarThumbnail = std::move(sprite);
  hasCreatorAvatar = true;
  GetCreatorAvatarThumbnail({});
}

// Level "abc" with stars 1 and 3 earned in this run gives "abc#13". The same level with the same
// stars always gives the same id, while another set of stars gives a new one.
std::string FinishLevelManager::ClaimId(const FinishData& record) {
  std::string id = record.LevelUUID() + "#";
  for (std::size_t i = 0; i < record.stars.size(); ++i) {
    if (record.stars[i].isCompletedThisRun) id += static_cast<char>('1' + i);
  }
  return id;
}

// Folds every coin entry and the given coins into one entry at the place of the last coin entry.
// With 100 coins, {coin 5, hat, coin 10} becomes {hat, coin 115}. The entry is added even when it
// comes to 0.
std::vector<Reward> FinishLevelManager::RewardsToShow(std::vector<Reward> items, int coins,
                                                      const std::string& coinItem) {
  std::ptrdiff_t lastCoin = -1;
  std::vector<Reward> kept;
  for (const Reward& item : items) {
    if (item.item == coinItem) {
      coins += item.amount;
      // An index into the kept items, not the input. It stays valid because kept only grows at its
      // end.
      lastCoin = static_cast<std::ptrdiff_t>(kept.size());
    } else {
      kept.push_back(item);
    }
  }
  const Reward merged{coinItem, coins};
  // With no coin entry, or with no other item before the last one, the merged entry goes to the
  // end.
  if (lastCoin > 0) {
    kept.insert(kept.begin() + lastCoin, merged);
  } else {
    kept.push_back(merged);
  }
  return kept;
}

void FinishLevelManager::Set(const std::shared_ptr<FinishData>& record) {
  if (!record) return;
  FinishLevelServices& services = FinishLevelServices::Current();
  // 1. The last applied record; the stacked rewards of an earlier run go.
  finishData = record;
  services.ClearAllStackedRewards();
  // 2. The daily levels' introduction waits for a won run.
  constexpr const char* dailyOnline = "ReadyToShowDailyLevelOnline";
  if (record->isBeaten && services.GetTutorialState(dailyOnline) == FinishLevelServices::StateValue::STARTED) {
    services.SetTutorialState(dailyOnline, FinishLevelServices::StateValue::FINISHED);
  }
  const std::string uuid = record->LevelUUID();
  const bool paid = record->IsOnline() && record->isBeaten && !record->isOwnLevel;
  // 3. Level completion and the coins of the win and the new stars.
  if (record->IsOnline()) {
    // Has to be read before SetBeatenLevel below, or every won level would look as if it had been
    // beaten before.
    record->isBeatenPreviously = services.GetBeatenLevel(uuid).has_value();
    if (record->isBeatenPreviously) {
      record->levelCompletion = CompletionState::COMPLETED;
    } else {
      record->levelCompletion = record->isBeaten ? CompletionState::NEWLYCOMPLETED : CompletionState::NOTCOMPLETED;
    }
    if (record->isBeaten) {
      services.SetBeatenLevel(uuid, record->finishedLevel, record->sessionType == SessionType::CAMPAIGN);
    }
    if (paid) {
      // A first win with two new stars pays levelCoinWorth plus twice starCoinWorth; a repeated
      // win without new stars pays nothing.
      const int coins = (record->isBeatenPreviously ? 0 : levelCoinWorth) + starCoinWorth * record->nrNewStars;
      record->totalCoinsGained += coins;
      record->levelOnlyCoinsGained += coins;
    }
  }
  // 4. Experience, with the rank around it. A story level is campaign
  // content: paid as the campaign is, and worth nothing won again.
  const bool campaignContent = record->sessionType == SessionType::CAMPAIGN ||
                               PlayPageServices::Current().CurrentPlayType() == PlayPageServices::PlayType::STORY;
  // Taken before AddXP and again after it, so the pair shows what this run's experience changed.
  record->rankStateBeforePlay = services.CurrentRankState();
  if (paid) {
    if (!record->isBeatenPreviously) {
      services.AddXP("newLevel", uuid);
    } else if (!campaignContent) {
      services.AddXP("oldLevel", uuid);
    }
  }
  record->rankStateAfterPlay = services.CurrentRankState();
  // 5. The creator. A late avatar belongs to the record that asked for it,
  // not to whichever run was applied last.
  record->creatorName = record->metaData ? record->metaData->creatorUsername : std::string();
  if (record->metaData) {
    const std::weak_ptr<FinishData> asking = record;
    record->metaData->FetchAvatarSprite([asking](std::shared_ptr<const Platform::UI::Sprite> sprite, bool success) {
      // A failed fetch is passed on as null, so that readers waiting on the record still get their
      // answer.
      if (const std::shared_ptr<FinishData> owner = asking.lock())
        owner->SetCreatorAvatarThumbnail(success ? sprite : nullptr);
    });
  }
  // 6. The level reward: its coin entry joins the run's coins, and the cloud
  // grants the whole once for this level and these stars.
  const std::string coinItem = services.CoinItem();
  // Held here because the record's levelReward is replaced below, while the claim is still given
  // the original.
  const std::shared_ptr<LevelReward> original = record->levelReward;
  // A level's own reward belongs to the first win, so a lost run or a repeated win starts from an
  // empty list.
  std::vector<Reward> working =
      record->isBeatenPreviously || !record->isBeaten || !original ? std::vector<Reward>{} : original->Rewards();
  int coins = record->totalCoinsGained;
  // Searches from the back and takes out only the last coin entry. A reverse iterator's base
  // points one past its element, hence the next before base. The erase invalidates the iterator,
  // so the loop has to end there.
  for (auto item = working.rbegin(); item != working.rend(); ++item) {
    if (item->item != coinItem) continue;
    coins += item->amount;
    working.erase(std::next(item).base());
    break;
  }
  // Copied before the coins are appended. RewardsToShow adds totalCoinsGained to the items, so a
  // coin entry left in the copy would be counted twice.
  record->levelReward = std::make_shared<ItemsReward>(working);
  // With 50 coins from the run and a reward of {hat, coin 20}, the claim holds {hat, coin 70}.
  if (coins > 0) working.push_back({coinItem, coins});
  if (paid && !working.empty()) {
    const char* cause = campaignContent ? "campaign" : "level";
    const std::weak_ptr<FinishData> paidRecord = record;
    services.ClaimLevelReward(working, cause, ClaimId(*record), original.get(),
                              [paidRecord](std::optional<int> credited) {
                                const std::shared_ptr<FinishData> owner = paidRecord.lock();
                                if (!owner) return;
                                // An answer without an amount counts as nothing paid.
                                owner->creditedCoins = credited.value_or(0);
                              });
  } else {
    // Nothing was claimed: nothing is paid.
    record->creditedCoins = 0;
  }
  // The total now includes the reward's coin entry and levelOnlyCoinsGained does not, so their
  // difference is what came from outside the win and the stars.
  record->totalCoinsGained = coins;
  // 7. What the reward screens show.
  services.RegisterRewardsToShow(RewardsToShow(record->levelReward->Rewards(), record->totalCoinsGained, coinItem));
  // 8. Achievements.
  if (paid && record->metaData) {
    std::vector<int> ids;
    // Editor runs cannot get here, since paid requires an online record; what is left besides the
    // campaign counts as a user level.
    const bool userLevel = record->sessionType != SessionType::CAMPAIGN;
    if (!record->isBeatenPreviously && userLevel) {
      ids = {2110, 2111, 2112, 2220, 2221, 2222, 2223, 2224};
      if (record->metaData->type.ends_with("CLASSIC")) ids.insert(ids.end(), {2211, 2212, 2213, 2214});
    }
    // Asks for a new star as well, so replaying a level whose three stars are already stored makes
    // no further progress.
    if (record->GetNrStarsThisRun() == 3 && record->nrNewStars > 0 && userLevel) {
      ids.insert(ids.end(), {2120, 2121, 2122});
    }
    if (!ids.empty()) services.UpdateAchievementProgress(ids);
  }
  // 9. Beaten and daily levels.
  record->prevCompletedDailyLevels = services.NumberCompletedDailyLevels();
  // The completed daily levels are counted before and after this block, so a daily level completed
  // here shows up as the difference.
  if (record->sessionType != SessionType::EDITOR) {
    PlayPageServices& page = PlayPageServices::Current();
    record->isDailyLevel = page.IsDailyLevel(record->metaData.get());
    // Closes the session for lost runs too; the steps inside the next condition need a win.
    if (!uuid.empty()) page.FinishPlaySession(uuid, record->isBeaten);
    if (record->isBeaten) {
      if (record->sessionType == SessionType::USERLEVEL && !uuid.empty()) page.RegisterPlayOrWin(uuid, false, true);
      // The condition does the work: TrySetDailyLevelCompleted is called only for a won daily
      // level, and its failure is logged without stopping Set.
      if (record->isDailyLevel && !services.TrySetDailyLevelCompleted(uuid)) {
        Debug::LogError(std::string(fullName) + dailyLevelFailedText);
      }
    }
  }
  record->completedDailyLevels = services.NumberCompletedDailyLevels();
}

// With 5 of 10 gathered, star 2 is earned at exactly half and star 3 is not. The early return for
// a level without collectables also keeps the divisions below from dividing by zero.
std::array<bool, 3> FinishLevelManager::StarConditions(bool isBeaten, int nrCollectables, int maxNrCollectables) {
  // Stars 2 and 3 need no win: they only say how much was gathered. The all
  // star is an integer quotient, so 9 of 10 is not all.
  if (maxNrCollectables < 1) return {isBeaten, true, true};
  return {isBeaten, static_cast<float>(nrCollectables) / static_cast<float>(maxNrCollectables) >= 0.5F,
          nrCollectables / maxNrCollectables == 1};
}

int FinishLevelManager::CalculateScore(int nrStars, int nrDeaths, int collectableValue, float playTime) {
  // Each death takes DEATHPENALTY off the bonus, but many deaths bring it to 0 and never below.
  const int deathTerm = std::max(0, DEATHBONUS - DEATHPENALTY * nrDeaths);
  // A run of no time (or a stopwatch that never ran) would score infinitely.
  const float time = std::max(playTime, minScoredPlayTime);
  // Falls with the root of the time, so a run four times as long gets half the term before
  // truncation.
  const int timeTerm = static_cast<int>((1.0F / std::sqrt(time)) * static_cast<float>(TIMEFACTOR));
  float starFactor = 0;
  for (const float factor : perStarIncreaseFactor) starFactor += factor;
  const auto total = static_cast<float>(deathTerm + COLLECTABLEBONUS * collectableValue + timeTerm);
  // The stars multiply the whole sum, so a run without stars scores 0 however fast it was.
  return static_cast<int>((starFactor * static_cast<float>(nrStars)) * total);
}

// Counts what this run earned, whether or not those stars were already stored; nrNewStars holds
// only the new ones.
int FinishData::GetNrStarsThisRun() const {
  return static_cast<int>(
      std::count_if(stars.begin(), stars.end(), [](const Star& star) { return star.isCompletedThisRun; }));
}

nlohmann::ordered_json FinishData::AnalyticsProperties(const Play::Project* currentLevel) const {
  FinishLevelServices& services = FinishLevelServices::Current();
  const bool campaign = sessionType == SessionType::CAMPAIGN;
  nlohmann::ordered_json properties;
  properties["stage"] = campaign ? "Campaign" : "Level Browser";
  properties["level_name_backend"] = currentLevel ? currentLevel->GetReferenceName() : std::string();
  properties["level_name"] = campaign || !metaData ? levelName : metaData->name;
  properties["end_type"] = isBeaten ? "Victory" : "Exit";
  // The divisor is at least 1, so a level without collectables reports its count over 1 instead of
  // dividing by zero; 3 of 4 reports 0.75.
  properties["progress"] = static_cast<float>(nrCollectables) / static_cast<float>(std::max(maxNrCollectables, 1));
  properties["failure_num"] = nrDeaths;
  // Comes from the stopwatch, not from playTime, so it can be longer than the time that was
  // scored.
  properties["duration"] = Diagnostics::GetStopwatchTime(gameplayStopwatch, false);
  // Reports the newly completed stars, so a repeated win can send 0 despite earning all three.
  properties["stars_num"] = nrNewStars;
  properties["fixed_update"] = services.FixedUpdateMeasurement();
  properties["update"] = services.UpdateMeasurement();
  return properties;
}

void FinishData::SendAnalytics(const std::string& eventName, const Play::Project* currentLevel) const {
  FinishLevelServices& services = FinishLevelServices::Current();
  Debug::Log("Performance Report (" + services.StatisticsName() + "): ");
  Debug::Log(services.FixedUpdateMeasurement());
  Debug::Log(services.UpdateMeasurement());
  OnlineServices::Current().CustomEvent(eventName, AnalyticsProperties(currentLevel));
}

}  // namespace TambleEngine::GraphicalInterface
