/*
 * Fills the leaderboard panel and slides it in and out. SetHighscores clears the old rows, hands
 * the run to BrowsingServices and fills the "You" box; the answer reaches DisplayHighscores, which
 * picks rows through RowsToShow, makes their boxes and finds the run's place with PlaceOfRun.
 * runScore and youPlace carry the run between the two, whether the answer comes during the request
 * or later. InitDocking has to run before SetDocking, because it reads the open anchors from the
 * layout and derives the closed ones. While the release handler is registered, a pointer release
 * closes an open panel.
 */
#include "front_end/browsing/LeaderboardHolder.h"

#include <algorithm>

#include "platform/engine/Clock.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "shell/effects/UITweens.h"
#include "shell/input/InputHandler.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/services/MenuSoundPlayer.h"

namespace TambleEngine::GraphicalInterface::Highscore {
namespace {

using Platform::UI::Rect;
using Platform::UI::Vector2;
using Entry = Network::LeaderboardDataManager::ScoreEntry;

// The place copied here is the one the board came with; RankedRows overwrites it for the rows it
// numbers itself.
LeaderboardHolder::Highscore RowOf(const Entry& entry, const std::string& level) {
  LeaderboardHolder::Highscore row;
  row.levelID = level;
  row.userID = entry.UserID;
  row.username = entry.UserName.empty() ? HighscoreEntryBox::defaultName : entry.UserName;
  row.avatarID = entry.AvatarID;
  row.score = entry.Score;
  row.deaths = entry.Deaths;
  row.stars = entry.Stars;
  row.completedTime = entry.Time;
  row.collectiblesPercentage = entry.CollectiblesPercentage;
  row.beatDate = entry.Date;
  row.placement = entry.Placement;
  return row;
}

Rect AnchorsOf(const Platform::UI::RectTransform& rect) {
  return {rect.AnchorMin().x, rect.AnchorMin().y, rect.AnchorMax().x, rect.AnchorMax().y};
}

// The maximum shifts together with the minimum, so the part keeps its size: {0.70, 0.18, 0.99,
// 0.86} moved by {1, 0} becomes {1.70, 0.18, 1.99, 0.86}.
Rect Offset(const Rect& anchors, Vector2 offset) {
  return {anchors.x + offset.x, anchors.y + offset.y, anchors.width + offset.x, anchors.height + offset.y};
}

// The offset is in anchor units, where 1 is the parent's full width or height, so a closed part
// lies one whole parent size away.
Vector2 OffsetOf(Shelf::DockingStyle style) {
  switch (style) {
    case Shelf::DockingStyle::RIGHT: return {1.0f, 0.0f};
    case Shelf::DockingStyle::LEFT: return {-1.0f, 0.0f};
    case Shelf::DockingStyle::UP: return {0.0f, 1.0f};
    case Shelf::DockingStyle::DOWN: return {0.0f, -1.0f};
  }
  return {0.0f, 0.0f};
}

}  // namespace

std::vector<LeaderboardHolder::Highscore> LeaderboardHolder::RankedRows(
    const Network::LeaderboardDataManager::LeaderboardData& board) {
  std::vector<Highscore> rows;
  for (const Entry& entry : board.scores) rows.push_back(RowOf(entry, board.level));
  // No own row when the board holds none for the player.
  if (board.playerScore) rows.push_back(RowOf(*board.playerScore, board.level));
  // The stable sort keeps the board's order among equal scores, and the player's own row, added
  // last, ends up behind its equals.
  std::stable_sort(rows.begin(), rows.end(), [](const Highscore& a, const Highscore& b) { return a.score > b.score; });
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The first three rows are numbered by position whatever place they came with. From the fourth
    // on, a negative place or one above 4 is kept: an own row at index 3 with place 57 stays 57,
    // while one with place 4 or 2 becomes 4.
    const bool keepsServerPlace = i >= 3 && (rows[i].placement < 0 || rows[i].placement > MAXDISPLAYED);
    if (!keepsServerPlace) rows[i].placement = static_cast<int>(i) + 1;
  }
  return rows;
}

int LeaderboardHolder::PlaceOfRun(const Network::LeaderboardDataManager::LeaderboardData& board, int score,
                                  const std::string& playerID) {
  const std::vector<Highscore> rows = RankedRows(board);
  const auto own =
      std::find_if(rows.begin(), rows.end(), [&playerID](const Highscore& row) { return row.userID == playerID; });
  // The own row answers only when it holds this very score; a run that differs from the stored
  // score is placed by comparing scores below.
  if (own != rows.end() && own->score == score) return own->placement;
  const auto below =
      std::find_if(rows.begin(), rows.end(), [score](const Highscore& row) { return row.score <= score; });
  // No row scores as low as the run, which is also the case for an empty board.
  if (below == rows.end()) return -1;
  // Just above that row; when the row keeps a place of the server's far down, rows between are unknown.
  const int index = static_cast<int>(below - rows.begin());
  // With places 1, 2, 3 and 57, a run between the first two scores gets 2; a run between the last
  // two finds 57 where 4 would follow, and gets -1.
  return below->placement == index + 1 ? index + 1 : -1;
}

std::vector<LeaderboardHolder::Highscore> LeaderboardHolder::RowsToShow(
    const Network::LeaderboardDataManager::LeaderboardData& board, int nrScores, const std::string& playerID) {
  std::vector<Highscore> rows = RankedRows(board);
  const std::size_t wanted = static_cast<std::size_t>(std::max(1, nrScores));
  // Walks from the lowest score up and skips the player's rows, so the own row survives however
  // low it stands. Erasing at i shifts rows already visited, so the downward index stays right.
  for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(rows.size()) - 1; rows.size() > wanted && i >= 0; --i) {
    if (rows[static_cast<std::size_t>(i)].userID != playerID) rows.erase(rows.begin() + i);
  }
  const auto own =
      std::find_if(rows.begin(), rows.end(), [&playerID](const Highscore& row) { return row.userID == playerID; });
  const std::ptrdiff_t ownIndex = own == rows.end() ? -1 : own - rows.begin();
  const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(wanted) - 1;
  // The last slot is kept for an own row that stands there. With nrScores 5 and a board of five or
  // more rows, an own row at index 4 gives five rows; an own row higher up, or none, gives four.
  if (ownIndex<last&& static_cast<std::ptrdiff_t>(rows.size())> last) rows.erase(rows.begin() + last);
  return rows;
}

void LeaderboardHolder::Awake() {
  InitDocking();
  auto* canvas = GetSceneObject().GetComponent<Platform::UI::Canvas>();
  if (canvas) canvas->SetSortingOrder(SortingOrderUIManager::highscoreSortOrder);
}

// OnDestroy makes the same call; when it follows this one, releaseRegistered is already false and
// nothing is removed twice.
void LeaderboardHolder::OnDisable() { RegisterDockingPointerUpActive(false); }

void LeaderboardHolder::OnDestroy() { RegisterDockingPointerUpActive(false); }

void LeaderboardHolder::Clear() {
  for (HighscoreEntryBox* box : highscores) {
    if (box) Platform::Engine::World::Destroy(&box->GetSceneObject());
  }
  highscores.clear();
  fetchedHighscores = {};
  if (loadingSwirl) loadingSwirl->SetActive(false);
  if (failureText) failureText->SetActive(false);
}

void LeaderboardHolder::SetHighscores(const FinishData& finishData, int nrScores) {
  // Has to come before the swirl is switched on, since Clear hides it.
  Clear();
  if (loadingSwirl) loadingSwirl->SetActive(true);
  Network::LeaderboardDataManager::FinishRecord record;
  record.levelUUID = finishData.LevelUUID();
  record.score = finishData.score;
  record.nrDeaths = finishData.nrDeaths;
  record.nrCollectables = finishData.nrCollectables;
  record.maxNrCollectables = finishData.maxNrCollectables;
  record.playTime = finishData.playTime;
  record.didMovePlayerToGoal = finishData.didMovePlayerToGoal;
  record.starsThisRun = finishData.GetNrStarsThisRun();
  record.hasBoard = finishData.sessionType != FinishLevelManager::SessionType::CAMPAIGN;
  // The answer may come at once, before the "You" box is filled below: the box then takes the place it found.
  runScore = finishData.score;
  // Until the board answers, -1 makes the badge show a question mark.
  youPlace = -1;
  // The answer may come after the panel is destroyed; the handle then tests false and the callback
  // does nothing.
  const Platform::Engine::Handle<LeaderboardHolder> self(this);
  BrowsingServices& services = BrowsingServices::Current();
  services.SetPlayerScore(record, [self, nrScores](const Board& board) {
    if (self) self->DisplayHighscores(board, nrScores);
  });
  if (userHighScoreBox) {
    userHighScoreBox->Set(services.CognitoID(), youPlace, services.EquippedAvatarKey(), youText, finishData.score);
  }
  RegisterDockingPointerUpActive(true);
}

void LeaderboardHolder::ShowFailure() {
  if (loadingSwirl) loadingSwirl->SetActive(false);
  if (failureText) failureText->SetActive(true);
}

void LeaderboardHolder::DisplayHighscores(const Board& leaderboardData, int nrScores) {
  // Without any record there is nothing to list: the failure shows.
  if (!GetSceneObject().ActiveInHierarchy() || !leaderboardData) {
    ShowFailure();
    return;
  }
  const std::string player = BrowsingServices::Current().CognitoID();
  // These rows are trimmed for display, so the run's place below is worked out from the full board
  // instead.
  fetchedHighscores = RowsToShow(*leaderboardData, nrScores, player);
  if (loadingSwirl) loadingSwirl->SetActive(false);
  // The "You" box shows the run's place once the board can tell it.
  youPlace = PlaceOfRun(*leaderboardData, runScore, player);
  if (userHighScoreBox && userHighScoreBox->rankHolder) userHighScoreBox->rankHolder->SetRank(youPlace);
  if (!highscoreEntryPrefab || !highscoreEntryBoxHolder) return;
  for (const Highscore& row : fetchedHighscores) {
    HighscoreEntryBox& box = highscoreEntryPrefab(*highscoreEntryBoxHolder);
    // Clear destroys the boxes through this list, so a box left out of it would stay on the panel.
    highscores.push_back(&box);
    box.Set(row.userID, row.placement, row.avatarID, row.username, row.score);
  }
}

void LeaderboardHolder::InitDocking() {
  if (dockingPart) dockingPartOpenAnchors = AnchorsOf(*dockingPart);
  if (auto* rect = dockingButton ? dockingButton->MyRectTransform() : nullptr)
    dockingButtonOpenAnchors = AnchorsOf(*rect);
  const Vector2 offset = OffsetOf(dockingStyle);
  dockingPartClosedAnchors = Offset(dockingPartOpenAnchors, offset);
  dockingButtonClosedAnchors = Offset(dockingButtonOpenAnchors, offset);
  const Platform::Engine::Handle<LeaderboardHolder> self(this);
  // The dock button and the always active buttons share this toggle, which reads isDocked at the
  // moment of the click.
  auto toggle = [self] {
    if (self) self->SetDocking(!self->isDocked, false);
  };
  if (dockingButton) dockingButton->SetOnClick(toggle);
  for (ButtonInterface* button : alwaysActiveDockingButtons) {
    if (button) button->SetOnClick(toggle);
  }
  // The panel starts closed; being instant, this call neither checks nor starts the guard time.
  SetDocking(false, true);
}

void LeaderboardHolder::MoveAnchors(Platform::UI::RectTransform& rect, const Rect& target, bool instant) {
  UITweens::Runner().Kill(&rect);
  const Vector2 min{target.x, target.y};
  const Vector2 max{target.width, target.height};
  if (instant) {
    rect.SetAnchorMin(min);
    rect.SetAnchorMax(max);
  } else {
    UITweens::AnchorsTo(rect, min, max, dockTweenSeconds);
  }
}

void LeaderboardHolder::SetDocking(bool dock, bool instant) {
  if (!dockingPart) return;
  if (!instant) {
    const double now = Platform::Engine::Clock::Time();
    // One release can reach both a dock button and OnPointerUpHandleDock. The second change is
    // dropped here, otherwise a click that opens the panel could close it at once. A change at
    // 5.00 s blocks others until 5.10 s.
    if (now < nextDockingActive) return;
    nextDockingActive = static_cast<float>(now) + dockGuardSeconds;
  }
  isDocked = dock;
  MenuSoundPlayer::PlayIfNamed(dock ? openClip : closeClip);
  // The button goes the opposite way: it is moved out while the panel is open and comes back when
  // the panel closes.
  MoveAnchors(*dockingPart, dock ? dockingPartOpenAnchors : dockingPartClosedAnchors, instant);
  if (dockingButton) {
    if (auto* rect = dockingButton->MyRectTransform()) {
      MoveAnchors(*rect, dock ? dockingButtonClosedAnchors : dockingButtonOpenAnchors, instant);
    }
  }
  MoveBesideCard(dock, instant);
}

void LeaderboardHolder::MoveBesideCard(bool dock, bool instant) {
  if (!besideCard) return;
  const Platform::UI::RectTransform* parent = besideCard->Parent();
  const float width = parent ? parent->Size().x : 0.0f;
  // Taken once, before the first move; reading it again later could catch the card in the middle
  // of a slide and lose its real position.
  if (!besideCardAnchor) besideCardAnchor = besideCard->AnchorMin();
  Vector2 target = *besideCardAnchor;
  if (dock && width > 0.0f) {
    // The card's centre half its width and the margin in from the left edge, whatever the window's width.
    const float cardWidth = besideCard->Size().x * besideCard->LocalScale().x;
    // With a margin of 16, a card 400 wide and a parent 1280 wide this is 216 / 1280, about 0.169.
    // The minimum keeps a card that already stands further left from moving right.
    target.x = std::min(target.x, (besideMargin + cardWidth * 0.5f) / width);
  }
  // The card's own entrance tweens keep running: only this slide is stopped.
  auto& runner = UITweens::Runner();
  runner.Kill(&besideCardAnchor);
  if (instant) {
    besideCard->SetAnchorMin(target);
    besideCard->SetAnchorMax(target);
    return;
  }
  const Platform::Engine::Handle<Platform::UI::RectTransform> card(besideCard);
  runner
      .To<Vector2>(
          &besideCardAnchor, [card] { return card->AnchorMin(); },
          [card](const Vector2& anchor) {
            // Both anchors get the same value, so the card slides without being stretched.
            card->SetAnchorMin(anchor);
            card->SetAnchorMax(anchor);
          },
          target, dockTweenSeconds)
      .SetLink([card] { return static_cast<bool>(card); });
}

void LeaderboardHolder::SetDockingButtonActive(bool active) {
  if (!dockingButton) return;
  dockingButton->GetSceneObject().SetActive(active);
  if (active) dockingButton->ToggleVisibilityWithEffect(true, dockButtonEffectSeconds, {}, true);
}

void LeaderboardHolder::RegisterDockingPointerUpActive(bool active) {
  // At shutdown the input handler may be gone before the panel.
  if (!InputHandler::Instance()) {
    releaseRegistered = false;
    return;
  }
  auto& clickUp = InputHandler::ClickUp();
  // Removing first means that repeated calls with true leave one registration.
  if (releaseRegistered) {
    clickUp.action.Remove(releaseHandler);
    releaseRegistered = false;
  }
  if (!active) return;
  // Built once and kept, so that the delegate handed to Remove is the one that was added.
  if (!releaseHandler) {
    const Platform::Engine::Handle<LeaderboardHolder> self(this);
    releaseHandler = [self] {
      if (self) self->OnPointerUpHandleDock();
    };
  }
  clickUp.action.Add(releaseHandler);
  releaseRegistered = true;
}

void LeaderboardHolder::OnPointerUpHandleDock() {
  if (GetSceneObject().ActiveInHierarchy() && isDocked) SetDocking(false, false);
}

}  // namespace TambleEngine::GraphicalInterface::Highscore
