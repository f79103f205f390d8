#include "front_end/browsing/BrowsingTemplates.h"

#include <string>

#include "front_end/browsing/DailyLevelGraphicsManager.h"
#include "front_end/browsing/DailyLoginManager.h"
#include "front_end/rewards/RewardTemplates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/NonDrawingGraphic.h"

namespace TambleEngine::GraphicalInterface::BrowsingTemplates {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;
using HighlightObj = InteractableInterface::HighlightInfo::HighlightObj;

constexpr UI::Vector2 cardSize{150.0f, 200.0f};
constexpr UI::Color starColor{0.98f, 0.78f, 0.2f, 1.0f};
constexpr UI::Color beatenTint{0.75f, 0.95f, 0.7f, 1.0f};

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

void AddLook(InteractableInterface& card, const char* keyword, UI::Image& shown) {
  UI::RectTransform& rect = UI::RectTransform::Of(shown.GetSceneObject());
  shown.GetSceneObject().SetActive(false);
  InteractableInterface::HighlightInfo look;
  look.objectList = std::vector<std::optional<HighlightObj>>{HighlightObj{&rect, {1.0f, 1.0f, 1.0f}, {}}};
  card.CustomHighlightDict()[keyword] = look;
}

template <class Card>
Card& BuildLevelCardOf(SceneObject& node) {
  Card& card = FrameOn<Card>(node);
  card.colorChange = beatenTint;
  card.colorChangeGraphics.emplace_back(node.GetComponent<UI::Image>());
  UI::RawImage& thumb = UI::Controls::CreateRawImage(node, "Thumbnail");
  thumb.SetRaycastTarget(false);
  UI::RectTransform& thumbRect = UI::RectTransform::Of(thumb.GetSceneObject());
  thumbRect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  thumbRect.SetPivot({0.0f, 0.0f});
  thumbRect.SetAnchoredPosition({12.0f, 84.0f});
  thumbRect.SetSizeDelta({126.0f, 96.0f});
  UI::Image& loading =
      Mark(node, "Loading", {60.0f, 117.0f}, {30.0f, 30.0f}, UI::BuiltinSprites::Ring(), UI::Palette::Ink);
  card.thumbnailDisplays.push_back({&thumb, {}, &loading.GetSceneObject()});
  card.defaultThumbnailTexture = HillPicture({0.6f, 0.6f, 0.6f, 1.0f});
  card.levelNameText = &Text(node, "LevelName", {6.0f, 52.0f}, {138.0f, 30.0f}, 18.0f);
  card.userNameText = &Text(node, "UserName", {6.0f, 32.0f}, {138.0f, 20.0f}, 14.0f);
  card.claimedStarSprite = UI::BuiltinSprites::Circle();
  card.unClaimedStarSprite = UI::BuiltinSprites::Ring();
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
  AddLook(card, "VOTED",
          Mark(node, "Voted", {112.0f, 10.0f}, {24.0f, 24.0f}, UI::BuiltinSprites::Circle(), {0.2f, 0.7f, 0.4f, 1.0f}));
  AddLook(card, "NOTVOTED",
          Mark(node, "NotVoted", {112.0f, 10.0f}, {24.0f, 24.0f}, UI::BuiltinSprites::Ring(), UI::Palette::Accent));
  return card;
}

}  // namespace

UI::RectTransform& Box(SceneObject& parent, const std::string& name, UI::Vector2 min, UI::Vector2 size) {
  UI::RectTransform& rect = UI::RectTransform::CreateObject(name, &parent);
  rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
  rect.SetPivot({0.0f, 0.0f});
  rect.SetAnchoredPosition(min);
  rect.SetSizeDelta(size);
  return rect;
}

std::shared_ptr<Platform::Render::Texture2D> HillPicture(Platform::Render::Color ground) {
  auto texture = std::make_shared<Platform::Render::Texture2D>(48, 36);
  for (int y = 0; y < 36; ++y) {
    for (int x = 0; x < 48; ++x) {
      const int dx = x - 24;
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

LevelMetaDataInterface& BuildLevelCardOn(SceneObject& node) { return BuildLevelCardOf<LevelMetaDataInterface>(node); }

DailyLevelInterface& BuildDailyLevelCardOn(SceneObject& node) { return BuildLevelCardOf<DailyLevelInterface>(node); }

LevelMetaDataInterface& BuildLevelCard(SceneObject& parent) {
  return BuildLevelCardOn(UI::RectTransform::CreateObject("LevelCard", &parent).GetSceneObject());
}

DailyLevelInterface& BuildDailyLevelCard(SceneObject& parent) {
  return BuildDailyLevelCardOn(UI::RectTransform::CreateObject("DailyLevelCard", &parent).GetSceneObject());
}

ProjectMetaDataInterface& BuildProjectCard(SceneObject& parent) {
  ProjectMetaDataInterface& card = Frame<ProjectMetaDataInterface>(parent, "ProjectCard");
  SceneObject& node = card.GetSceneObject();
  card.projectNameText = &Text(node, "ProjectName", {6.0f, 52.0f}, {138.0f, 30.0f}, 18.0f);
  card.lastTimeEditedText = &Text(node, "LastEdited", {6.0f, 30.0f}, {138.0f, 20.0f}, 14.0f);
  UI::Image& thumb = Mark(node, "Thumbnail", {12.0f, 84.0f}, {126.0f, 96.0f}, nullptr, UI::Color::White());
  card.projectThumbnailImage = &thumb;
  UI::Image& published =
      Mark(node, "Published", {112.0f, 168.0f}, {26.0f, 26.0f}, UI::BuiltinSprites::Circle(), {0.2f, 0.7f, 0.4f, 1.0f});
  published.GetSceneObject().SetActive(false);
  card.publishIcon = &published;
  card.colorChangeImages.emplace_back(node.GetComponent<UI::Image>());
  return card;
}

void AddManagers(SceneObject& host) {
  auto& daily = SceneObject::Create("DailyLevelGraphicsManager", &host)->AddComponent<DailyLevelGraphicsManager>();
  daily.metaInterfacePrefab = [](SceneObject& parent) -> DailyLevelInterface& { return BuildDailyLevelCard(parent); };
  daily.rewardInterfacePrefab = [](SceneObject& parent) -> RewardInterface& {
    return RewardTemplates::BuildRewardTile(parent);
  };
  daily.hiddenRewardTexture = HiddenRewardPicture();
  SceneObject::Create("DailyLoginManager", &host)->AddComponent<DailyLoginManager>();
}

}  // namespace TambleEngine::GraphicalInterface::BrowsingTemplates
