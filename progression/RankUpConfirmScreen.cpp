/*
 * Builds the rank-up pop-up in code and runs it from creation to removal. RegisterTemplate files
 * the builder under a resource name, CreateStandardConfirmScreen makes a hidden instance from a
 * template name, and Set fills and shows it. Set also starts two delayed steps, the second of
 * which moves the highlight from the old rank's tile to the new one. Closing goes through
 * DestroyInterface, whose closing flag silences steps still pending and refuses a second close
 * while the object lives on for removeDelay.
 */
#include "progression/RankUpConfirmScreen.h"

#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/engine/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "progression/RankExpInterface.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/pages/UIHandler.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/widget_bases/NonDrawingGraphic.h"

namespace TambleEngine::GraphicalInterface {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

constexpr const char* appearSound = "UI_RankUp_Confetti_FANFARE";
constexpr const char* knockSound = "Gameplay_Cannon_Explosion";
constexpr const char* happySound = "GroundChaser_Hit_VO";
// When the key frames of the screen's own little animation come.
constexpr float knockTime = 0.35f;
constexpr float newRankTime = 0.7f;

// The tiles sit at x -170 and 170 in a panel 700 wide. With a width of 250 they leave a gap of 90
// between them, which holds the 60 wide arrow, and 55 to each panel edge. A wider tile needs new
// positions in BuildRankUpScreen.
constexpr UI::Vector2 tileSize{250.0f, 200.0f};

// The three frames of a tile fill the same area, and SetRankGraphicsActive turns on the one that
// fits the look. They take no raycasts, so the hit area stays with the tile's NonDrawingGraphic.
UI::Image& Frame(SceneObject& tile, const std::string& name, UI::Color color) {
  UI::Image& frame = UI::Controls::CreateImage(tile, name, UI::BuiltinSprites::RoundedRect(), color);
  frame.SetType(UI::Image::Type::Sliced);
  frame.SetRaycastTarget(false);
  UI::RectTransform::Of(frame.GetSceneObject()).Stretch();
  return frame;
}

// y counts from the tile's top edge, so it is negative going down. In BuildTile the rank covers 14
// to 62, the picture 64 to 128, the name 132 to 160 and the description 160 to 188, which just
// clears the inner plate's end at 192 of 200. The width leaves 12 free on each side.
UI::Label& TileLabel(SceneObject& tile, const std::string& name, float size, float y, float height) {
  UI::Label& label = UI::Controls::CreateLabel(tile, name, "", size, UI::Palette::Ink);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  UI::RectTransform::Of(label.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, y}, {tileSize.x - 24, height});
  return label;
}

// One rank tile: a frame for each look, the rank, the reward's picture, name and text.
RankRewardInterface& BuildTile(SceneObject& parent, const std::string& name, float x) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(name, &parent);
  rect.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {x, -40}, tileSize);
  SceneObject& tile = rect.GetSceneObject();
  UI::Image& previous = Frame(tile, "PreviousFrame", UI::Palette::PaperShade);
  UI::Image& current = Frame(tile, "CurrentFrame", UI::Palette::Accent);
  UI::Image& future = Frame(tile, "FutureFrame", UI::Palette::InkMuted);
  UI::Image& inner = UI::Controls::CreateImage(tile, "Inner", UI::BuiltinSprites::RoundedRect(), UI::Palette::Paper);
  inner.SetType(UI::Image::Type::Sliced);
  inner.SetRaycastTarget(false);
  // The inset of 8 on each side leaves the active frame visible as a coloured rim around the
  // plate.
  UI::RectTransform::Of(inner.GetSceneObject()).Stretch({8, 8}, {8, 8});

  // RankRewardInterface is a ButtonInterface, so the tile gets the same kind of hit area as the
  // confirm button.
  tile.AddComponent<NonDrawingGraphic>();
  auto& widget = tile.AddComponent<RankRewardInterface>();
  widget.rankText = &TileLabel(tile, "Rank", UI::Palette::kTitleSize, -14, 48);
  widget.rankText->SetStyle(UI::FontStyle::Bold);
  UI::RawImage& picture = UI::Controls::CreateRawImage(tile, "Reward");
  picture.SetRaycastTarget(false);
  UI::RectTransform::Of(picture.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -64}, {64, 64});
  widget.rewardImage = &picture;
  widget.itemNameText = &TileLabel(tile, "Name", UI::Palette::kSmallSize, -132, 28);
  widget.descriptionText = &TileLabel(tile, "Description", 16.0f, -160, 28);
  widget.descriptionText->SetColor(UI::Palette::InkMuted);
  widget.previousRankImages = {&previous};
  widget.currentRankImages = {&current};
  widget.futureRankImages = {&future};
  widget.SetGraphicRoot(&rect);
  return widget;
}

ButtonInterface& BuildConfirm(SceneObject& parent) {
  UI::Image& back =
      UI::Controls::CreateImage(parent, "Confirm", UI::BuiltinSprites::RoundedRect(), UI::Palette::Success);
  back.SetType(UI::Image::Type::Sliced);
  UI::RectTransform& rect = UI::RectTransform::Of(back.GetSceneObject());
  rect.Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0, 28}, {240, 68});
  UI::Label& text = UI::Controls::CreateLabel(back.GetSceneObject(), "Text", "Great!", UI::Palette::kBodySize,
                                              UI::Palette::TextOnDark);
  text.SetStyle(UI::FontStyle::Bold);
  text.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  text.SetRaycastTarget(false);
  UI::RectTransform::Of(text.GetSceneObject()).Stretch();
  // The button's hit area: without it no press reaches the button.
  back.GetSceneObject().AddComponent<NonDrawingGraphic>();
  auto& button = back.GetSceneObject().AddComponent<ButtonInterface>();
  button.SetGraphicRoot(&rect);
  return button;
}

// Lays out the panel, 560 high, from top to bottom: the title at 20 to 76, the badge at 78 to 182,
// the tiles at 220 to 420 and the button at 464 to 532. No animHandler is assigned here, so the
// look of the tiles is driven by the delayed steps in Set rather than by an animator.
void BuildRankUpScreen(SceneObject& root) {
  UI::Controls::AddCanvas(root, SortingOrderUIManager::popUpScreenSortOrder);
  // The canvas's pointer dispatch: without it no press reaches Great!, and
  // the pop-up holds every press below it.
  root.AddComponent<CanvasEventCaller>().SetBlockRaycast(true);
  UI::Image& shade = UI::Controls::CreateImage(root, "Shade", UI::BuiltinSprites::White(), UI::Palette::Shade);
  UI::RectTransform::Of(shade.GetSceneObject()).Stretch();
  UI::Image& panel = UI::Controls::CreatePanel(root, "Panel");
  UI::RectTransform::Of(panel.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 560});
  SceneObject& body = panel.GetSceneObject();

  UI::Label& title =
      UI::Controls::CreateLabel(body, "Title", "RANK UP!", UI::Palette::kTitleSize, UI::Palette::AccentDark);
  title.SetStyle(UI::FontStyle::Bold);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(title.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, -20}, {600, 56});

  UI::Image& badge = UI::Controls::CreateImage(body, "Badge", UI::BuiltinSprites::Circle(), UI::Palette::Accent);
  UI::RectTransform::Of(badge.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 0.5f}, {0, -130}, {104, 104});
  UI::Image& ring =
      UI::Controls::CreateImage(badge.GetSceneObject(), "Ring", UI::BuiltinSprites::Ring(), UI::Palette::AccentDark);
  UI::RectTransform::Of(ring.GetSceneObject()).Stretch();
  UI::Label& level = UI::Controls::CreateLabel(badge.GetSceneObject(), "Level", "", 52.0f, UI::Palette::TextOnDark);
  level.SetStyle(UI::FontStyle::Bold);
  level.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(level.GetSceneObject()).Stretch();

  UI::Label& arrow = UI::Controls::CreateLabel(body, "Arrow", ">", 56.0f, UI::Palette::AccentDark);
  arrow.SetStyle(UI::FontStyle::Bold);
  arrow.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(arrow.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -40}, {60, 80});

  auto& screen = root.AddComponent<RankUpConfirmScreen>();
  // The panel is what appears and fades.
  screen.SetGraphicRoot(&UI::RectTransform::Of(panel.GetSceneObject()));
  screen.prevRankDisplay = &BuildTile(body, "PreviousRank", -170);
  screen.newRankDisplay = &BuildTile(body, "NewRank", 170);
  screen.levelText = &level;
  screen.confirmButtons.emplace_back(&BuildConfirm(body));
}

}  // namespace

void RankUpConfirmScreen::RegisterTemplate() {
  Platform::Engine::Templates::Register(std::string(UIHandler::UIESSENTIALRESOURCEPATH) + templateName,
                                        BuildRankUpScreen);
}

// Returns null after logging an error when the name has no template or the template carries
// another kind of screen, so callers have to check the result before calling Set.
RankUpConfirmScreen* RankUpConfirmScreen::CreateStandardConfirmScreen(const std::string& textTemplateName,
                                                                      std::shared_ptr<UXData> uxData) {
  const auto path = UIHandler::LoadPrefab(textTemplateName);
  if (!path) {
    Debug::LogError(std::string(className) + ": The template " + textTemplateName + " does not exist.");
    return nullptr;
  }
  BaseConfirmScreen* base = BaseConfirmScreen::Create(*path, std::move(uxData));
  // The cast also gives null when Create returned null, so both failures end in the branch below.
  // A screen of the wrong type has already been built by then and must be hidden and destroyed
  // here, because the caller never gets a pointer to it.
  auto* screen = dynamic_cast<RankUpConfirmScreen*>(base);
  if (!screen) {
    if (base) base->GetSceneObject().SetActive(false);
    if (base) Platform::Engine::World::Destroy(&base->GetSceneObject());
    Debug::LogError(std::string(className) + ": The template " + textTemplateName + " holds no rank-up screen.");
    return nullptr;
  }
  // The screen stays hidden until Set shows it, so no empty tiles or blank level are seen.
  screen->SetActive(false);
  return screen;
}

// newRank is the rank just reached: for 5 the badge shows 5 and the tiles show ranks 4 and 5. The
// tiles must be filled before AnimSetPreviousAsCurrentRank, because their Set picks a look from
// the player's present rank, which would light the new tile at once and spoil the later switch.
void RankUpConfirmScreen::Set(int newRank) {
  ToggleVisibilityWithEffect(true, showTime, {}, true, nullptr);
  if (levelText) levelText->SetText(std::to_string(newRank));
  if (prevRankDisplay) prevRankDisplay->Set(newRank - 1);
  if (newRankDisplay) newRankDisplay->Set(newRank);
  SetAnimState(shownState);
  // The screen's own key frames: the fanfare, the knock, then the new rank lights up.
  AnimSetPreviousAsCurrentRank();
  PlayAudioAppear();
  // The delayed steps hold a handle instead of a bare this, since the pop-up may be gone when they
  // run. The handle alone is not enough: closed at 0.3 s, the object remains until 0.8 s, so the
  // steps at 0.35 s and 0.7 s would still find it. The closing test keeps them quiet.
  const Platform::Engine::Handle<RankUpConfirmScreen> self(this);
  Utility::Coroutine::Invoke(
      [self] {
        if (self && !self->closing) self->PlayAudioKnock();
      },
      knockTime);
  Utility::Coroutine::Invoke(
      [self] {
        if (!self || self->closing) return;
        self->AnimSetCurrentAsCurrentRank();
        self->PlayAudioHappyNewRank();
      },
      newRankTime);
}

// Opening look: the old rank still counts as the player's and the new one as ahead, whatever
// RankManager already says.
void RankUpConfirmScreen::AnimSetPreviousAsCurrentRank() {
  if (prevRankDisplay) prevRankDisplay->SetRankGraphicsActive(RankRewardInterface::RankType::Current);
  if (newRankDisplay) newRankDisplay->SetRankGraphicsActive(RankRewardInterface::RankType::Future);
}

void RankUpConfirmScreen::AnimSetCurrentAsCurrentRank() {
  if (prevRankDisplay) prevRankDisplay->SetRankGraphicsActive(RankRewardInterface::RankType::Previous);
  if (newRankDisplay) newRankDisplay->SetRankGraphicsActive(RankRewardInterface::RankType::Current);
}

void RankUpConfirmScreen::PlayAudioAppear() const { MenuSoundPlayer::PlayIfNamed(appearSound); }
void RankUpConfirmScreen::PlayAudioKnock() const { MenuSoundPlayer::PlayIfNamed(knockSound); }
void RankUpConfirmScreen::PlayAudioHappyNewRank() const { MenuSoundPlayer::PlayIfNamed(happySound); }

// Without an animator this does nothing, and the rest of the sequence does not depend on it.
void RankUpConfirmScreen::SetAnimState(int state) {
  if (animHandler) animHandler->Get().SetInteger(animStateKey, state);
}

void RankUpConfirmScreen::Update() {
  BaseConfirmScreen::Update();
  // Once closing has begun, or while the pop-up is hidden, the keys are ignored.
  if (closing || !GetSceneObject().ActiveInHierarchy()) return;
  using Platform::UI::Input;
  using Platform::UI::Key;
  // The pop-up has one answer: Enter and Esc give it as the button does.
  if (Input::GetKeyDown(Key::Return) || Input::GetKeyDown(Key::KeypadEnter) || Input::GetKeyDown(Key::Escape))
    DestroyInterface();
}

// Returns true when closing has begun, not when the object is gone. It returns false, with no side
// effects of its own, when CanDestroy refuses or a close is already under way, so pressing Enter
// twice within the half second runs the destroy callback once.
bool RankUpConfirmScreen::DestroyInterface() {
  if (!CanDestroy() || closing) return false;
  TryInvokeOnDestroyCallback();
  closing = true;
  RankExpInterface::UpdateAllToCurrent();
  SetAnimState(closingState);
  const Platform::Engine::Handle<RankUpConfirmScreen> self(this);
  Utility::Coroutine::Invoke(
      [self] {
        // The base version is named explicitly because a virtual call would come back to this
        // override, find closing set and return false, leaving the pop-up in place for good.
        if (self) self->BaseConfirmScreen::DestroyInterface();
      },
      removeDelay);
  return true;
}

}  // namespace TambleEngine::GraphicalInterface
