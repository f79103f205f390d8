/*
 * Builds three pop-ups as trees of scene objects and registers a builder for each under its
 * template path. A builder adds the screen component to the root, draws the panel, and stores the
 * addresses of the labels, cards, tile and buttons in the screen's fields, which the screen fills
 * with content later. The two daily screens share one builder, while the chapter screen has its
 * own. Positions are measured from an anchor on the parent, and elements made later lie over
 * earlier ones.
 */
#include "front_end/browsing/StoryDialogTemplates.h"

#include <memory>
#include <string>

#include "front_end/browsing/BrowsingTemplates.h"
#include "front_end/browsing/DailyLevelRewardScreen.h"
#include "front_end/browsing/DailyLevelScreen.h"
#include "front_end/browsing/StoryModeChapterFinishScreen.h"
#include "front_end/rewards/RewardTemplates.h"
#include "platform/engine/Templates.h"
#include "platform/ui/AnimatorController.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::StoryDialogTemplates {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;
using UI::Palette;

// Fractions of a rectangle, used as anchor or pivot: 0.5 and 1.0 mean the middle of the upper
// edge.
constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Vector2 top{0.5f, 1.0f};
constexpr UI::Color gold{0.98f, 0.78f, 0.2f, 1.0f};

// The label starts empty. It takes no raycasts, so it can't catch a tap meant for a control
// underneath.
UI::Label& Text(SceneObject& parent, const char* name, float size, UI::Color color, UI::Vector2 position,
                UI::Vector2 extent) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  label.SetWordWrap(true);
  UI::RectTransform::Of(label.GetSceneObject()).Place(centre, centre, position, extent);
  return label;
}

// A ribbon with a title across the panel's top edge.
void Ribbon(SceneObject& panel, const char* text, UI::Color face, UI::Color edge, float width) {
  // The edge is made first so that the ribbon covers its middle. With the ribbon from -34 to 34
  // and the edge from -44 to 36, 10 units show below, 2 above and 10 at each side, which looks
  // like a shadow.
  UI::Image& under = UI::Controls::CreatePanel(panel, "RibbonEdge", edge);
  under.SetRaycastTarget(false);
  UI::RectTransform::Of(under.GetSceneObject()).Place(top, centre, {0.0f, -4.0f}, {width + 20.0f, 80.0f});
  UI::Image& ribbon = UI::Controls::CreatePanel(panel, "Ribbon", face);
  ribbon.SetRaycastTarget(false);
  UI::RectTransform::Of(ribbon.GetSceneObject()).Place(top, centre, {0.0f, 0.0f}, {width, 68.0f});
  UI::Label& title =
      Text(ribbon.GetSceneObject(), "Title", Palette::kTitleSize, Palette::TextOnDark, {0.0f, 0.0f}, {width, 60.0f});
  title.SetStyle(UI::FontStyle::Bold);
  title.SetText(text);
}

// Works for a screen type that has the fields infoText, metaDataInterfaces, rewardInterface,
// rewardInfoText and animHandler; a type without one of them does not compile.
template <class Screen>
void BuildDaily(SceneObject& root) {
  auto& screen = root.AddComponent<Screen>();
  SceneObject& panel = DialogTemplates::BuildPopUp(root);
  UI::RectTransform::Of(panel).Place(centre, centre, {0.0f, 0.0f}, {760.0f, 600.0f});
  Ribbon(panel, "DAILY QUEST", Palette::Success, {0.16f, 0.45f, 0.31f, 1.0f}, 520.0f);
  screen.infoText = &Text(panel, "InfoText", Palette::kBodySize, Palette::Ink, {0.0f, 215.0f}, {680.0f, 60.0f});
  UI::Image& shelf = UI::Controls::CreatePanel(panel, "Levels", Palette::PaperShade);
  shelf.SetRaycastTarget(false);
  UI::RectTransform::Of(shelf.GetSceneObject()).Place(centre, centre, {0.0f, 70.0f}, {560.0f, 230.0f});
  for (int i = 0; i < 3; ++i) {
    DailyLevelInterface& card = BrowsingTemplates::BuildDailyLevelCard(shelf.GetSceneObject());
    // The cards sit at x = -170, 0 and 170. At 150 wide they leave gaps of 20 and span -245 to
    // 245, inside the shelf's -280 to 280.
    UI::RectTransform::Of(card.GetSceneObject())
        .Place(centre, centre, {(static_cast<float>(i) - 1.0f) * 170.0f, 0.0f}, {150.0f, 200.0f});
    screen.metaDataInterfaces.emplace_back(&card);
  }
  RewardInterface& reward = RewardTemplates::BuildRewardTile(panel);
  // Measured from the panel's bottom edge, the tile covers 36 to 236. From the centre of the
  // 600-high panel that is -264 to -64, just under the shelf, which ends at -45.
  UI::RectTransform::Of(reward.GetSceneObject()).Place({0.5f, 0.0f}, centre, {0.0f, 136.0f}, {160.0f, 200.0f});
  screen.rewardInterface = &reward;
  screen.rewardInfoText =
      &Text(panel, "RewardInfoText", Palette::kSmallSize, Palette::InkMuted, {0.0f, -280.0f}, {680.0f, 36.0f});
  screen.animHandler = &root.AddComponent<UIAnimator>(RewardTemplates::StateController());
}

void BuildChapterFinish(SceneObject& root) {
  auto& screen = root.AddComponent<StoryModeChapterFinishScreen>();
  SceneObject& panel = DialogTemplates::BuildPopUp(root);
  UI::RectTransform::Of(panel).Place(centre, centre, {0.0f, -10.0f}, {640.0f, 520.0f});
  Ribbon(panel, "CHAPTER COMPLETE!", Palette::Accent, Palette::AccentDark, 560.0f);
  // Confetti drawn as discs around the reward.
  const UI::Color confetti[] = {gold, Palette::Success, Palette::Danger, {0.45f, 0.6f, 0.95f, 1.0f}};
  for (int i = 0; i < 12; ++i) {
    UI::Image& dot =
        UI::Controls::CreateImage(panel, "Confetti" + std::to_string(i), UI::BuiltinSprites::Circle(), confetti[i % 4]);
    dot.SetRaycastTarget(false);
    // The multiplications and remainders scatter the discs without random numbers, so the picture
    // is the same each time. Disc 6 gets 582 % 520 = 62, so x = -198, and 318 % 200 = 118, so y =
    // 98. The results stay within -260 to 259 across and -20 to 179 up.
    const float x = static_cast<float>((i * 97) % 520) - 260.0f;
    const float y = static_cast<float>((i * 53) % 200) - 20.0f;
    UI::RectTransform::Of(dot.GetSceneObject()).Place(centre, centre, {x, y}, {18.0f, 18.0f});
  }
  UI::Label& name = Text(panel, "ChapterText", Palette::kTitleSize, Palette::Ink, {0.0f, 150.0f}, {560.0f, 56.0f});
  name.SetStyle(UI::FontStyle::Bold);
  screen.chapterText = &name;
  RewardInterface& reward = RewardTemplates::BuildRewardTile(panel);
  UI::RectTransform::Of(reward.GetSceneObject()).Place(centre, centre, {0.0f, -20.0f}, {160.0f, 200.0f});
  screen.rewardInterface = &reward;
  ButtonInterface& close = DialogTemplates::BuildButton(panel, "Confirm", "Continue", Palette::Success);
  // Anchor and pivot are both at the bottom, so the button's lower edge lies 28 above the panel's,
  // whatever the button's height.
  UI::RectTransform::Of(close.GetSceneObject())
      .Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 28.0f}, DialogTemplates::buttonSize);
  screen.confirmButtons.emplace_back(&close);
  screen.animHandler = &root.AddComponent<UIAnimator>(RewardTemplates::StateController());
}

}  // namespace

void Register() {
  using Platform::Engine::Templates;
  // PathOf makes the key here and in Unregister, so both must use the same template names or an
  // entry would stay behind.
  Templates::Register(DialogTemplates::PathOf(DailyLevelScreen::infoTemplate), BuildDaily<DailyLevelScreen>);
  Templates::Register(DialogTemplates::PathOf(DailyLevelRewardScreen::rewardTemplate),
                      BuildDaily<DailyLevelRewardScreen>);
  Templates::Register(DialogTemplates::PathOf(StoryModeChapterFinishScreen::finishTemplate), BuildChapterFinish);
}

void Unregister() {
  using Platform::Engine::Templates;
  for (const char* name : {DailyLevelScreen::infoTemplate, DailyLevelRewardScreen::rewardTemplate,
                           StoryModeChapterFinishScreen::finishTemplate})
    Templates::Unregister(DialogTemplates::PathOf(name));
}

}  // namespace TambleEngine::GraphicalInterface::StoryDialogTemplates
