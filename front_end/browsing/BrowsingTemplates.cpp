/*
 * Builds the menu's level, daily-level, project and daily-login cards in code, along with the
 * small pictures they show. A card starts as a node that gets the common paper frame and the card
 * component; child labels and images are then created and their addresses stored in the
 * component's fields, through which the card later fills and toggles them. The builders ending in
 * On dress a node they are given, and the others create that node under a parent first, so a
 * pooled template and a directly built card look alike. AddManagers sets up the two daily managers
 * and then registers the card templates with the UIManager found under the host.
 */
#include "front_end/browsing/BrowsingTemplates.h"

#include <cmath>
#include <string>
#include <tuple>
#include <type_traits>

#include "front_end/browsing/DailyLevelGraphicsManager.h"
#include "front_end/browsing/DailyLoginManager.h"
#include "front_end/contests/ContestTemplates.h"
#include "front_end/rewards/RewardTemplates.h"
#include "platform/engine/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/UIHandler.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "widgets/ShelfTemplates.h"

namespace TambleEngine::GraphicalInterface::BrowsingTemplates {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;
using HighlightObj = InteractableInterface::HighlightInfo::HighlightObj;

// Positions in the card builders are measured from the lower left corner in these units, so x = 75
// is a card's middle. Changing the size means moving the children too, since their places are
// fixed numbers.
constexpr UI::Vector2 cardSize{150.0f, 200.0f};
constexpr UI::Color starColor{0.98f, 0.78f, 0.2f, 1.0f};
constexpr UI::Color beatenTint{0.75f, 0.95f, 0.7f, 1.0f};

// Places a label by its lower left corner, as Box does for plain rectangles. Raycasts are off so
// that the text does not take presses meant for the card's hit area.
UI::Label& Text(SceneObject& parent, const std::string& name, UI::Vector2 min, UI::Vector2 size, float fontSize) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", fontSize, UI::Palette::Ink);
  UI::RectTransform& rect = UI::RectTransform::Of(label.GetSceneObject());
  rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rect.SetPivot({0.0f, 0.0f});
  rect.SetAnchoredPosition(min);
  rect.SetSizeDelta(size);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  return label;
}

// A null sprite is accepted: the project card's thumbnail starts that way. Like the labels, the
// image ignores raycasts, leaving presses to the card.
UI::Image& Mark(SceneObject& parent, const std::string& name, UI::Vector2 min, UI::Vector2 size,
                std::shared_ptr<const UI::Sprite> sprite, UI::Color color) {
  UI::Image& image = Box(parent, name, min, size).GetSceneObject().AddComponent<UI::Image>();
  image.SetSprite(std::move(sprite));
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

// The rounded paper frame every card stands on; its image is the card's graphic.
template <class Card>
Card& FrameOn(SceneObject& node) {
  // The node must already carry a RectTransform, which is why the callers create it with
  // RectTransform::CreateObject or receive a template root.
  UI::RectTransform::Of(node).SetSizeDelta(cardSize);
  auto& frame = node.AddComponent<UI::Image>();
  frame.SetSprite(UI::BuiltinSprites::RoundedRect());
  frame.SetType(UI::Image::Type::Sliced);
  frame.SetColor(UI::Palette::Paper);
  // The hit area that makes the card a button to press.
  node.AddComponent<NonDrawingGraphic>();
  Card& card = node.AddComponent<Card>();
  card.AllGraphicImages().emplace_back(&frame);
  return card;
}

template <class Card>
Card& Frame(SceneObject& parent, const std::string& name) {
  return FrameOn<Card>(UI::RectTransform::CreateObject(name, &parent).GetSceneObject());
}

// Ties an image to a highlight keyword: it starts hidden and is listed as the object of that look.
// A second look under the same keyword would replace the first.
void AddLook(InteractableInterface& card, const char* keyword, UI::Image& shown) {
  UI::RectTransform& rect = UI::RectTransform::Of(shown.GetSceneObject());
  shown.GetSceneObject().SetActive(false);
  InteractableInterface::HighlightInfo look;
  look.objectList = std::vector<std::optional<HighlightObj>>{HighlightObj{&rect, {1.0f, 1.0f, 1.0f}, {}}};
  card.CustomHighlightDict()[keyword] = look;
}

template <class Card>
Card& BuildLevelCardOf(SceneObject& node) {
  // The body fills fields of LevelMetaDataInterface, so another card type is refused here with a
  // clear message.
  static_assert(std::is_base_of_v<LevelMetaDataInterface, Card>);
  Card& card = FrameOn<Card>(node);
  card.colorChange = beatenTint;
  // This finds the frame image that FrameOn has just added to the node, so the beaten tint colours
  // the card's paper and not its picture.
  card.colorChangeGraphics.emplace_back(node.GetComponent<UI::Image>());
  UI::RawImage& thumb = UI::Controls::CreateRawImage(node, "Thumbnail");
  thumb.SetRaycastTarget(false);
  UI::RectTransform& thumbRect = UI::RectTransform::Of(thumb.GetSceneObject());
  thumbRect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  thumbRect.SetPivot({0.0f, 0.0f});
  // The picture covers x 12 to 138 and y 84 to 180, which leaves 12 units free on either side of
  // the 150 wide card.
  thumbRect.SetAnchoredPosition({12.0f, 84.0f});
  thumbRect.SetSizeDelta({126.0f, 96.0f});
  // The ring is centred on the picture: 60 + 15 = 75 and 117 + 15 = 132, the middle of the
  // thumbnail's rectangle. Move the two together.
  UI::Image& loading =
      Mark(node, "Loading", {60.0f, 117.0f}, {30.0f, 30.0f}, UI::BuiltinSprites::Ring(), UI::Palette::Ink);
  // The entry keeps the picture and its loading ring together, so the card can switch the ring
  // while that picture is being fetched.
  card.thumbnailDisplays.push_back({&thumb, {}, &loading.GetSceneObject()});
  card.defaultThumbnailTexture = HillPicture({0.6f, 0.6f, 0.6f, 1.0f});
  card.levelNameText = &Text(node, "LevelName", {6.0f, 52.0f}, {138.0f, 30.0f}, 18.0f);
  card.userNameText = &Text(node, "UserName", {6.0f, 32.0f}, {138.0f, 20.0f}, 14.0f);
  card.claimedStarSprite = UI::BuiltinSprites::Circle();
  card.unClaimedStarSprite = UI::BuiltinSprites::Ring();
  // The stars start at x = 39, 65 and 91 and are 20 wide, so the row runs from 39 to 111 and is
  // centred on 75. They begin as hidden, unclaimed rings.
  for (int i = 0; i < 3; ++i) {
    UI::Image& star = Mark(node, "Star" + std::to_string(i), {39.0f + 26.0f * static_cast<float>(i), 8.0f},
                           {20.0f, 20.0f}, card.unClaimedStarSprite, starColor);
    star.GetSceneObject().SetActive(false);
    card.starsVisual[static_cast<std::size_t>(i)] = &star;
  }
  UI::Image& old =
      Mark(node, "OldVersion", {16.0f, 160.0f}, {24.0f, 16.0f}, UI::BuiltinSprites::RoundedRect(), UI::Palette::Ink);
  old.GetSceneObject().SetActive(false);
  card.oldVersionDisplay = &old.GetSceneObject();
  AddLook(
      card, "EVENT",
      Mark(node, "EventRibbon", {100.0f, 160.0f}, {44.0f, 30.0f}, UI::BuiltinSprites::White(), UI::Palette::Accent));
  // VOTED and NOTVOTED occupy the same square, so they are meant to be shown one at a time. It
  // begins at x = 112, just right of the last star's edge at 111.
  AddLook(card, "VOTED",
          Mark(node, "Voted", {112.0f, 10.0f}, {24.0f, 24.0f}, UI::BuiltinSprites::Circle(), {0.2f, 0.7f, 0.4f, 1.0f}));
  AddLook(card, "NOTVOTED",
          Mark(node, "NotVoted", {112.0f, 10.0f}, {24.0f, 24.0f}, UI::BuiltinSprites::Ring(), UI::Palette::Accent));
  return card;
}

// A count with its icon: the holder's first text is the count.
SceneObject& Count(SceneObject& parent, const std::string& name, UI::Vector2 min,
                   std::shared_ptr<const UI::Sprite> icon, UI::Color color) {
  // The icon takes the first 16 units and the number the 42 from x = 18, filling the 60 wide
  // holder. Hiding the holder hides both, so the card needs to toggle just this one object.
  SceneObject& holder = Box(parent, name, min, {60.0f, 20.0f}).GetSceneObject();
  Mark(holder, "Icon", {0.0f, 2.0f}, {16.0f, 16.0f}, std::move(icon), color);
  UI::Label& count = Text(holder, "Count", {18.0f, 0.0f}, {42.0f, 20.0f}, 14.0f);
  count.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  holder.SetActive(false);
  return holder;
}

// A holder of one slot look, as large as the card.
SceneObject& SlotLook(SceneObject& node, const std::string& name) {
  // Because the holder stretches over the card, positions inside it read the same as positions on
  // the card itself.
  UI::RectTransform& rect = UI::RectTransform::CreateObject(name, &node);
  rect.Stretch();
  return rect.GetSceneObject();
}

// The empty slot: a dashed outline of a card with a faint caption.
void EmptySlotLook(SceneObject& look) {
  constexpr UI::Color dash{0.17f, 0.18f, 0.26f, 0.35f};
  for (int i = 0; i < 6; ++i) {
    // The sides use the full step of 26 and the top and bottom a step of 26 / 1.3 = 20. The six
    // upright dashes therefore start at y = 30 to 160 and the six level ones at x = 14 to 114,
    // which spreads them along the longer and the shorter edge.
    const float step = 26.0f * static_cast<float>(i);
    Mark(look, "DashTop" + std::to_string(i), {14.0f + step / 1.3f, 178.0f}, {12.0f, 4.0f}, UI::BuiltinSprites::White(),
         dash);
    Mark(look, "DashBottom" + std::to_string(i), {14.0f + step / 1.3f, 18.0f}, {12.0f, 4.0f},
         UI::BuiltinSprites::White(), dash);
    Mark(look, "DashLeft" + std::to_string(i), {14.0f, 30.0f + step}, {4.0f, 14.0f}, UI::BuiltinSprites::White(), dash);
    Mark(look, "DashRight" + std::to_string(i), {132.0f, 30.0f + step}, {4.0f, 14.0f}, UI::BuiltinSprites::White(),
         dash);
  }
  Text(look, "Caption", {20.0f, 40.0f}, {110.0f, 30.0f}, 16.0f).SetText("Empty slot");
}

// The slot to buy: a round plus over "New slot".
void BuySlotLook(SceneObject& look) {
  UI::Image& badge =
      Mark(look, "Plus", {43.0f, 90.0f}, {64.0f, 64.0f}, UI::BuiltinSprites::Circle(), UI::Palette::Success);
  // The bars are children of the badge, so they count from its corner: 14 + 18 = 32 and 28 + 4 =
  // 32 put both middles at the centre of the 64 wide disc.
  Mark(badge.GetSceneObject(), "Across", {14.0f, 28.0f}, {36.0f, 8.0f}, UI::BuiltinSprites::White(),
       UI::Palette::Paper);
  Mark(badge.GetSceneObject(), "Down", {28.0f, 14.0f}, {8.0f, 36.0f}, UI::BuiltinSprites::White(), UI::Palette::Paper);
  UI::Label& caption = Text(look, "Caption", {10.0f, 48.0f}, {130.0f, 30.0f}, 18.0f);
  caption.SetText("New slot");
  caption.SetStyle(UI::FontStyle::Bold);
}

// A day already claimed: a light shade with a green tick on a paper disc.
UI::RectTransform& ClaimedShade(SceneObject& card) {
  // The shade is inset by 10 units on all sides, covering the same rectangle as the login card's
  // background. The disc's middle, 35 + 30 = 65 and 60 + 30 = 90, is the middle of the shade.
  UI::RectTransform& shade = Box(card, "Claimed", {10.0f, 10.0f}, {130.0f, 180.0f});
  shade.GetSceneObject().AddComponent<UI::Image>().SetColor({0.1f, 0.1f, 0.12f, 0.25f});
  SceneObject& disc = Mark(shade.GetSceneObject(), "Disc", {35.0f, 60.0f}, {60.0f, 60.0f}, UI::BuiltinSprites::Circle(),
                           UI::Palette::Paper)
                          .GetSceneObject();
  // Two bars about their middles: the short stroke down to the point, the long one up from it.
  for (const auto& [name, middle, size, degrees] :
       {std::tuple{"Short", UI::Vector2{22.0f, 30.0f}, UI::Vector2{18.0f, 8.0f}, -45.0f},
        std::tuple{"Long", UI::Vector2{36.0f, 34.0f}, UI::Vector2{34.0f, 8.0f}, 50.0f}}) {
    UI::Image& bar = Mark(disc, name, {}, size, UI::BuiltinSprites::White(), UI::Palette::Success);
    UI::RectTransform& rect = UI::RectTransform::Of(bar.GetSceneObject());
    // Mark leaves the pivot in the corner, so it is moved to the middle here before the bar is
    // turned; otherwise the rotation would swing the bar away from its place. The lower ends then
    // meet near (27, 22), the point of the tick.
    rect.Place({0.0f, 0.0f}, {0.5f, 0.5f}, middle, size);
    rect.SetLocalRotation(degrees);
  }
  // Hidden at first; the login card lists this shade as its locked look.
  shade.GetSceneObject().SetActive(false);
  return shade;
}

// Sets the template of the kind in the pool unless it has one.
void OfferTemplate(UIManager& manager, UIManager::InterfaceObjectType kind, void (*build)(SceneObject& root)) {
  // The two checks are independent: a path already registered keeps its builder, and a pool entry
  // that already names a template keeps that name. Calling this again for the same kind therefore
  // changes nothing. The builder is a plain function pointer, so a lambda passed here cannot
  // capture.
  const std::string path = CardTemplatePath(kind);
  if (!Platform::Engine::Templates::Exists(path)) Platform::Engine::Templates::Register(path, build);
  auto& entry = manager.InterfaceDictionary()[kind];
  if (entry.baseInterface.empty()) entry.baseInterface = path;
}

}  // namespace

// With both anchors on the parent's lower left corner the size delta is the real size, and a later
// change of the parent's size does not stretch the box.
UI::RectTransform& Box(SceneObject& parent, const std::string& name, UI::Vector2 min, UI::Vector2 size) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(name, &parent);
  rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rect.SetPivot({0.0f, 0.0f});
  rect.SetAnchoredPosition(min);
  rect.SetSizeDelta(size);
  return rect;
}

// Paints a 48 by 36 landscape with the given colour as its hill; the level card uses a grey one
// until it has a thumbnail.
std::shared_ptr<Platform::Render::Texture2D> HillPicture(Platform::Render::Color ground) {
  auto texture = std::make_shared<Platform::Render::Texture2D>(48, 36);
  for (int y = 0; y < 36; ++y) {
    for (int x = 0; x < 48; ++x) {
      const int dx = x - 24;
      // The hill is a parabola about column 24. There it fills rows 0 to 21; at column 12 the drop
      // is 144 / 24 = 6, so rows 0 to 15; at column 0 the drop is 24 and just sky remains.
      const bool hill = y < 10 + 12 - (dx * dx) / 24;
      texture->SetPixel(x, y, hill ? ground : Platform::Render::Color{0.55f, 0.75f, 0.95f, 1.0f});
    }
  }
  texture->Apply();
  return texture;
}

std::shared_ptr<Platform::Render::Texture2D> HiddenRewardPicture() {
  // A wrapped present: a box with a ribbon across it.
  auto texture = std::make_shared<Platform::Render::Texture2D>(32, 32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool box = x >= 4 && x < 28 && y >= 2 && y < 24;
      const bool lid = x >= 2 && x < 30 && y >= 20 && y < 26;
      // The upright band has no lower limit of its own, and the level one is kept inside the box.
      // Pixel (15, 0) counts as ribbon but lies in neither box nor lid, so the test below leaves
      // it transparent.
      const bool ribbon = (x >= 14 && x < 18 && y < 26) || (y >= 11 && y < 15 && box);
      Platform::Render::Color colour{0.0f, 0.0f, 0.0f, 0.0f};
      if (box || lid) colour = {0.45f, 0.35f, 0.75f, 1.0f};
      if ((box || lid) && ribbon) colour = {0.98f, 0.78f, 0.2f, 1.0f};
      texture->SetPixel(x, y, colour);
    }
  }
  texture->Apply();
  return texture;
}

LevelMetaDataInterface& BuildLevelCardOn(SceneObject& node) {
  LevelMetaDataInterface& card = BuildLevelCardOf<LevelMetaDataInterface>(node);
  // A contest entry's scores over the lower part of its picture, shown only
  // while the card has a contest.
  Events::EventLevelScoreInterface& score = Events::ContestTemplates::BuildScorePanel(node);
  UI::RectTransform& scoreRect = UI::RectTransform::Of(score.GetSceneObject());
  // The panel keeps its own 300 by 150 layout and is shrunk to 90 by 45. Scaling about the lower
  // left pivot holds that corner at (48, 84), so the panel ends at x = 138, flush with the
  // picture's right edge.
  scoreRect.Place({0.0f, 0.0f}, {0.0f, 0.0f}, {48.0f, 84.0f}, {300.0f, 150.0f});
  scoreRect.SetLocalScale({0.3f, 0.3f, 1.0f});
  score.GetSceneObject().SetActive(false);
  card.eventLevelScoreInterface = &score;
  return card;
}

DailyLevelInterface& BuildDailyLevelCardOn(SceneObject& node) { return BuildLevelCardOf<DailyLevelInterface>(node); }

// Adds a new child node to the parent and dresses it; use BuildLevelCardOn where the node already
// exists, as for a template root.
LevelMetaDataInterface& BuildLevelCard(SceneObject& parent) {
  return BuildLevelCardOn(UI::RectTransform::CreateObject("LevelCard", &parent).GetSceneObject());
}

DailyLevelInterface& BuildDailyLevelCard(SceneObject& parent) {
  return BuildDailyLevelCardOn(UI::RectTransform::CreateObject("DailyLevelCard", &parent).GetSceneObject());
}

ProjectMetaDataInterface& BuildProjectCard(SceneObject& parent) {
  return BuildProjectCardOn(UI::RectTransform::CreateObject("ProjectCard", &parent).GetSceneObject());
}

// Builds three exclusive looks on one frame: a saved project, an empty slot and a slot to buy.
// Each has its own holder, so switching three objects swaps everything inside them; the project
// look is the one active at the start.
ProjectMetaDataInterface& BuildProjectCardOn(SceneObject& node) {
  ProjectMetaDataInterface& card = FrameOn<ProjectMetaDataInterface>(node);
  SceneObject& normal = SlotLook(node, "NormalSlot");
  card.normalSlotGraphics = &normal;
  card.projectNameText = &Text(normal, "ProjectName", {6.0f, 52.0f}, {138.0f, 30.0f}, 18.0f);
  card.lastTimeEditedText = &Text(normal, "LastEdited", {6.0f, 30.0f}, {138.0f, 20.0f}, 14.0f);
  // There is no sprite yet, so the card has to supply one when it is given a project.
  card.projectThumbnailImage = &Mark(normal, "Thumbnail", {12.0f, 84.0f}, {126.0f, 96.0f}, nullptr, UI::Color::White());
  UI::Image& published = Mark(normal, "Published", {112.0f, 168.0f}, {26.0f, 26.0f}, UI::BuiltinSprites::Circle(),
                              {0.2f, 0.7f, 0.4f, 1.0f});
  published.GetSceneObject().SetActive(false);
  card.publishIcon = &published;
  card.nrLikesHolder = &Count(normal, "Likes", {16.0f, 8.0f}, UI::BuiltinSprites::Circle(), {0.9f, 0.3f, 0.35f, 1.0f});
  card.nrPlaysHolder = &Count(normal, "Plays", {82.0f, 8.0f}, UI::BuiltinSprites::Ring(), UI::Palette::Success);
  // The counts' place while the cloud has not answered.
  UI::Label& pending = Text(normal, "PreFetchedStats", {16.0f, 8.0f}, {118.0f, 20.0f}, 14.0f);
  pending.SetText("- -");
  pending.GetSceneObject().SetActive(false);
  card.preFetchedStatsHolder = &pending.GetSceneObject();
  UI::Image& fresh = Mark(normal, "JustPublished", {12.0f, 166.0f}, {54.0f, 24.0f}, UI::BuiltinSprites::RoundedRect(),
                          UI::Palette::Accent);
  // Slicing keeps the sprite's rounded corners in shape when it is drawn at 54 by 24.
  fresh.SetType(UI::Image::Type::Sliced);
  Text(fresh.GetSceneObject(), "Text", {0.0f, 0.0f}, {54.0f, 24.0f}, 13.0f).SetText("NEW!");
  fresh.GetSceneObject().SetActive(false);
  card.recentlyPublishedIndications.emplace_back(&fresh.GetSceneObject());
  UI::Label& contest = Text(normal, "EventName", {6.0f, 182.0f}, {100.0f, 16.0f}, 12.0f);
  contest.GetSceneObject().SetActive(false);
  card.eventNameText = &contest;
  SceneObject& empty = SlotLook(node, "EmptySlot");
  EmptySlotLook(empty);
  empty.SetActive(false);
  card.emptySlotGraphics = &empty;
  SceneObject& buy = SlotLook(node, "PromptBuySlot");
  BuySlotLook(buy);
  buy.SetActive(false);
  card.promptBuySlotGraphics = &buy;
  // The frame image again, so a colour change applies to the paper behind whichever look is
  // active.
  card.colorChangeImages.emplace_back(node.GetComponent<UI::Image>());
  // Rim and shade hang on the card's node and not on a slot look, so they work for all three. The
  // assignments below replace the whole lists, leaving one rectangle in each.
  UI::RectTransform& rim = ShelfTemplates::Rim(node, "Highlight", UI::Palette::AccentDark, 6.0f);
  UI::RectTransform& locked = ShelfTemplates::LockShade(node);
  card.HighlightArray() = std::vector<InteractableInterface::RectHandle>{InteractableInterface::RectHandle(&rim)};
  card.LockedArray() = std::vector<InteractableInterface::RectHandle>{InteractableInterface::RectHandle(&locked)};
  return card;
}

// Index 0 or less gives the first day, 1 the days between and anything higher the last day, so an
// index out of range still yields a picture.
std::shared_ptr<Platform::Render::Texture2D> DayBackgroundPicture(int index) {
  using Platform::Render::Color;
  constexpr int width = 60;
  constexpr int height = 80;
  auto texture = std::make_shared<Platform::Render::Texture2D>(width, height);
  const auto mix = [](Color a, Color b, float t) {
    return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
  };
  for (int y = 0; y < height; ++y) {
    // Runs from 0 in row 0 to exactly 1 in row 79, so both end colours of the gradient are
    // reached.
    const float up = static_cast<float>(y) / static_cast<float>(height - 1);
    for (int x = 0; x < width; ++x) {
      const float dx = static_cast<float>(x - width / 2);
      const float dy = static_cast<float>(y - height / 2);
      Color colour;
      if (index <= 0) {
        // The first day: a sun rising over a green hill at dawn.
        colour = mix({0.99f, 0.78f, 0.55f, 1.0f}, {0.62f, 0.80f, 0.97f, 1.0f}, up);
        // The sun has radius 14 around (30, 22) and would fill rows 9 to 35 of the middle column.
        const float sy = static_cast<float>(y - 22);
        if (dx * dx + sy * sy < 14.0f * 14.0f) colour = {1.0f, 0.86f, 0.35f, 1.0f};
        // Painted after the sun so that it covers its lower part. In the middle column the hill
        // fills rows 0 to 23, leaving the sun visible in rows 24 to 35; at column 0 the drop is
        // 900 / 60 = 15 and it ends at row 8.
        if (y < 18 + 6 - static_cast<int>(dx * dx) / 60) colour = {0.45f, 0.72f, 0.38f, 1.0f};
      } else if (index == 1) {
        // The days between: a blue sky with two clouds.
        colour = mix({0.70f, 0.86f, 0.98f, 1.0f}, {0.42f, 0.66f, 0.93f, 1.0f}, up);
        const auto cloud = [&](float cx, float cy) {
          const float ax = static_cast<float>(x) - cx;
          const float ay = static_cast<float>(y) - cy;
          // An ellipse with half axes 10 and 5, the roots of 100 and 25.
          return ax * ax / 100.0f + ay * ay / 25.0f < 1.0f;
        };
        if (cloud(18.0f, 60.0f) || cloud(44.0f, 26.0f)) colour = {0.98f, 0.98f, 1.0f, 1.0f};
      } else {
        // The last day: golden rays around a bright middle.
        const float angle = std::atan2(dy, dx);
        // Adding pi moves atan2's range to 0 to 2 pi, so fmod gets no negative angle. Sectors are
        // 30 degrees wide and their first half is a ray, which makes twelve: 40 degrees leaves 10
        // and is a ray, 20 degrees is not.
        const bool ray = std::fmod(angle + 3.14159265f, 3.14159265f / 6.0f) < 3.14159265f / 12.0f;
        colour = ray ? Color{0.99f, 0.80f, 0.30f, 1.0f} : Color{0.96f, 0.62f, 0.20f, 1.0f};
        // Drawn over the rays, hiding the centre where they would run together.
        if (dx * dx + dy * dy < 12.0f * 12.0f) colour = {1.0f, 0.94f, 0.65f, 1.0f};
      }
      texture->SetPixel(x, y, colour);
    }
  }
  texture->Apply();
  return texture;
}

DailyLoginInterface& BuildDailyLoginCard(SceneObject& parent) {
  return BuildDailyLoginCardOn(UI::RectTransform::CreateObject("DailyLoginCard", &parent).GetSceneObject());
}

DailyLoginInterface& BuildDailyLoginCardOn(SceneObject& node) {
  DailyLoginInterface& card = FrameOn<DailyLoginInterface>(node);
  // The list must be filled before the background image is made, which takes its first entry. Its
  // order follows DayBackgroundPicture: first day, days between, last day.
  for (int i = 0; i < 3; ++i) {
    card.dailyLoginBackgrounds.push_back(
        UI::Sprite::Create("DailyLoginBackground" + std::to_string(i), DayBackgroundPicture(i)));
  }
  UI::Image& background = Mark(node, "RewardBackground", {10.0f, 10.0f}, {130.0f, 180.0f},
                               card.dailyLoginBackgrounds.front(), UI::Color::White());
  background.SetType(UI::Image::Type::Sliced);
  card.rewardBackgroundImage = &background;
  UI::Label& title = Text(node, "Day", {10.0f, 160.0f}, {130.0f, 30.0f}, 20.0f);
  title.SetStyle(UI::FontStyle::Bold);
  card.titleText = &title;
  UI::RawImage& visual = UI::Controls::CreateRawImage(node, "Visual");
  visual.SetRaycastTarget(false);
  // Fully transparent, so no blank square shows before a reward picture is set; whoever sets the
  // texture must also set a visible colour.
  visual.SetColor(UI::Color::Clear());
  UI::RectTransform::Of(visual.GetSceneObject()).Place({0.0f, 0.0f}, {0.0f, 0.0f}, {35.0f, 60.0f}, {80.0f, 80.0f});
  // Both fields point to the same image, so a change through one shows through the other.
  card.visualImage = &visual;
  card.displayRawImage = &visual;
  UI::Label& amount = Text(node, "Amount", {10.0f, 20.0f}, {130.0f, 30.0f}, 20.0f);
  amount.SetStyle(UI::FontStyle::Bold);
  card.textField = &amount;
  // The amount is also listed among the card's graphic texts, so whatever the base class does to
  // those reaches it as well.
  card.AllGraphicTexts().emplace_back(&amount);
  // The mark that the day can be tapped for its information: an "i" in a ring.
  UI::Label& info = Text(node, "Info", {114.0f, 14.0f}, {22.0f, 22.0f}, 15.0f);
  info.SetText("i");
  info.SetStyle(UI::FontStyle::Bold);
  info.SetColor(UI::Palette::AccentDark);
  // The ring is a child of the label, so switching the label off below hides it too.
  Mark(info.GetSceneObject(), "Ring", {0.0f, 0.0f}, {22.0f, 22.0f}, UI::BuiltinSprites::Ring(),
       UI::Palette::AccentDark);
  info.GetSceneObject().SetActive(false);
  card.infoText = &info;
  UI::RectTransform& rim = ShelfTemplates::Rim(node, "Highlight", UI::Palette::AccentDark, 6.0f);
  UI::RectTransform& claimed = ClaimedShade(node);
  card.HighlightArray() = std::vector<InteractableInterface::RectHandle>{InteractableInterface::RectHandle(&rim)};
  // For a login day the locked state is shown by the claimed shade with its tick, where the
  // project card uses a lock shade.
  card.LockedArray() = std::vector<InteractableInterface::RectHandle>{InteractableInterface::RectHandle(&claimed)};
  return card;
}

// Registration and the pool entry both use this path, so a kind's name is defined in one place.
// LEVELMETADATA gives the resource path followed by "LevelCard"; kinds without a case share the
// name "Card".
std::string CardTemplatePath(UIManager::InterfaceObjectType kind) {
  using Kind = UIManager::InterfaceObjectType;
  const char* name = "Card";
  switch (kind) {
    case Kind::LEVELMETADATA: name = "LevelCard"; break;
    case Kind::DAILYLEVELMETADATA: name = "DailyLevelCard"; break;
    case Kind::PROJECTMETADATA: name = "ProjectCard"; break;
    case Kind::DAILYLOGIN: name = "DailyLoginCard"; break;
    default: break;
  }
  return std::string(UIHandler::UIESSENTIALRESOURCEPATH) + name;
}

void RegisterCardTemplates(UIManager& manager) {
  using Kind = UIManager::InterfaceObjectType;
  // The lambda drops the card reference the builder returns, to match the void signature of a
  // template builder.
  OfferTemplate(manager, Kind::LEVELMETADATA, [](SceneObject& root) { BuildLevelCardOn(root); });
  OfferTemplate(manager, Kind::DAILYLEVELMETADATA, [](SceneObject& root) { BuildDailyLevelCardOn(root); });
  OfferTemplate(manager, Kind::PROJECTMETADATA, [](SceneObject& root) { BuildProjectCardOn(root); });
  OfferTemplate(manager, Kind::DAILYLOGIN, [](SceneObject& root) { BuildDailyLoginCardOn(root); });
}

void AddManagers(SceneObject& host) {
  auto& daily = SceneObject::Create("DailyLevelGraphicsManager", &host)->AddComponent<DailyLevelGraphicsManager>();
  // The manager makes its cards and reward tiles through these functions, so they are set as soon
  // as the component exists.
  daily.metaInterfacePrefab = [](SceneObject& parent) -> DailyLevelInterface& { return BuildDailyLevelCard(parent); };
  daily.rewardInterfacePrefab = [](SceneObject& parent) -> RewardInterface& {
    return RewardTemplates::BuildRewardTile(parent);
  };
  daily.hiddenRewardTexture = HiddenRewardPicture();
  SceneObject::Create("DailyLoginManager", &host)->AddComponent<DailyLoginManager>();
  // The search includes inactive objects. The UIManager must already be under the host when this
  // runs; if none is found, no card templates are registered.
  if (auto* manager = host.GetComponentInChildren<UIManager>(true)) RegisterCardTemplates(*manager);
}

}  // namespace TambleEngine::GraphicalInterface::BrowsingTemplates
