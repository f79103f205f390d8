#include "front_end/browsing/BrowsingPageTemplates.h"

#include <string>

#include "front_end/browsing/BrowsingTemplates.h"
#include "front_end/browsing/ProjectViewerTab.h"
#include "front_end/hub/MainMenuSceneTemplate.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::BrowsingPageTemplates {
namespace {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;
using UI::Palette;
using HighlightObj = InteractableInterface::HighlightInfo::HighlightObj;

constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Color starColor{0.98f, 0.78f, 0.2f, 1.0f};
constexpr UI::Color heartColor{0.88f, 0.30f, 0.40f, 1.0f};

UI::Image& Mark(SceneObject& parent, const std::string& name, std::shared_ptr<const UI::Sprite> sprite, UI::Color color,
                UI::Vector2 position, UI::Vector2 size, float degrees = 0.0f) {
  UI::Image& image = UI::Controls::CreateImage(parent, name, std::move(sprite), color);
  image.SetRaycastTarget(false);
  UI::RectTransform& rect = UI::RectTransform::Of(image.GetSceneObject());
  rect.Place(centre, centre, position, size);
  rect.SetLocalRotation(degrees);
  return image;
}

UI::Label& Text(SceneObject& parent, const std::string& name, float size, UI::Vector2 position, UI::Vector2 box,
                UI::Color color = Palette::Ink) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  UI::RectTransform::Of(label.GetSceneObject()).Place(centre, centre, position, box);
  return label;
}

ButtonInterface& Button(SceneObject& parent, const std::string& name, const std::string& text, UI::Color color,
                        UI::Vector2 position, UI::Vector2 size) {
  ButtonInterface& button = DialogTemplates::BuildButton(parent, name, text, color);
  UI::RectTransform::Of(button.GetSceneObject()).Place(centre, centre, position, size);
  return button;
}

// A heart from two discs and a turned square; filled is the "Like" look.
void Heart(SceneObject& parent, const std::string& name, UI::Color color, bool ring) {
  SceneObject& heart = UI::RectTransform::CreateObject(name, &parent).GetSceneObject();
  UI::RectTransform::Of(heart).Place(centre, centre, {-40.0f, 0.0f}, {40.0f, 40.0f});
  const auto disc = ring ? UI::BuiltinSprites::Ring() : UI::BuiltinSprites::Circle();
  Mark(heart, "Left", disc, color, {-7.0f, 5.0f}, {20.0f, 20.0f});
  Mark(heart, "Right", disc, color, {7.0f, 5.0f}, {20.0f, 20.0f});
  Mark(heart, "Point", ring ? UI::BuiltinSprites::RoundedRect() : UI::BuiltinSprites::White(), color, {0.0f, -4.0f},
       {17.0f, 17.0f}, 45.0f);
}

ButtonInterface& LikeButton(SceneObject& card) {
  ButtonInterface& like = Button(card, "likeButton", "Like", Palette::Paper, {-250.0f, -190.0f}, {170.0f, 64.0f});
  Heart(like.GetSceneObject(), "Heart", heartColor, true);
  Heart(like.GetSceneObject(), "Liked", heartColor, false);
  SceneObject* liked = like.GetSceneObject().FindChild("Liked");
  liked->SetActive(false);
  InteractableInterface::HighlightInfo look;
  look.objectList =
      std::vector<std::optional<HighlightObj>>{HighlightObj{&UI::RectTransform::Of(*liked), {1.0f, 1.0f, 1.0f}, {}}};
  like.CustomHighlightDict()[ProjectViewerTab::likeHighlight] = look;
  return like;
}

void Stars(ProjectViewerTab& viewer, SceneObject& card) {
  for (int i = 0; i < 3; ++i) {
    SceneObject& star = UI::RectTransform::CreateObject("Star" + std::to_string(i), &card).GetSceneObject();
    UI::RectTransform::Of(star).Place(centre, centre, {160.0f + 56.0f * static_cast<float>(i), 40.0f}, {44.0f, 44.0f});
    Mark(star, "Empty", UI::BuiltinSprites::Ring(), starColor, {0.0f, 0.0f}, {44.0f, 44.0f});
    Mark(star, "Earned", UI::BuiltinSprites::Circle(), starColor, {0.0f, 0.0f}, {44.0f, 44.0f})
        .GetSceneObject()
        .SetActive(false);
    viewer.starObjects[static_cast<std::size_t>(i)] = &star;
  }
}

}  // namespace

ProjectViewerTab& BuildLevelViewer(SceneObject& pageParent, SceneObject& canvasRoot) {
  auto& viewer = SceneObject::Create("LevelViewer", &pageParent)->AddComponent<ProjectViewerTab>();
  MainMenu::MainMenuSceneTemplate::AsTabPage(viewer);
  SceneObject& canvas = MainMenu::MainMenuSceneTemplate::CanvasPage(canvasRoot, "LevelViewer", 0, true);
  SceneObject& card = UI::Controls::CreatePanel(canvas, "Card", Palette::Paper).GetSceneObject();
  UI::RectTransform::Of(card).Place(centre, centre, {0.0f, -50.0f}, {1000.0f, 500.0f});

  SceneObject& frame = Mark(card, "PictureFrame", UI::BuiltinSprites::RoundedRect(), Palette::PaperShade,
                            {-250.0f, 50.0f}, {440.0f, 300.0f})
                           .GetSceneObject();
  UI::RawImage& picture = UI::Controls::CreateRawImage(frame, "levelThumbnailImage");
  picture.SetRaycastTarget(false);
  UI::RectTransform::Of(picture.GetSceneObject()).Stretch({10.0f, 10.0f}, {10.0f, 10.0f});
  viewer.levelThumbnailImage = &picture;
  viewer.levelThumbnailAspectRatioFitter = &picture.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  viewer.levelThumbnailAspectRatioFitter->SetAspectMode(UI::AspectRatioFitter::AspectMode::FitInParent);
  viewer.defaultTumbnailTexture = BrowsingTemplates::HillPicture({0.6f, 0.6f, 0.6f, 1.0f});
  picture.SetTexture(viewer.defaultTumbnailTexture);

  viewer.projectNameDisplay = &Text(card, "projectNameDisplay", Palette::kTitleSize, {240.0f, 180.0f}, {460.0f, 56.0f});
  viewer.projectNameDisplay->SetStyle(UI::FontStyle::Bold);
  UI::Image& avatar =
      Mark(card, "avatarImage", UI::BuiltinSprites::Circle(), Palette::Accent, {40.0f, 110.0f}, {64.0f, 64.0f});
  viewer.avatarImage = &avatar;
  viewer.creatorText = &Text(card, "creatorText", Palette::kBodySize, {280.0f, 110.0f}, {380.0f, 40.0f});
  Mark(card, "PlaysIcon", UI::BuiltinSprites::Circle(), Palette::InkMuted, {40.0f, -30.0f}, {28.0f, 28.0f});
  viewer.nrPlaysText = &Text(card, "nrPlaysText", Palette::kBodySize, {150.0f, -30.0f}, {180.0f, 40.0f});
  Mark(card, "LikesIcon", UI::BuiltinSprites::Circle(), heartColor, {300.0f, -30.0f}, {28.0f, 28.0f});
  viewer.nrLikesText = &Text(card, "nrLikesText", Palette::kBodySize, {410.0f, -30.0f}, {180.0f, 40.0f});
  Stars(viewer, card);

  UI::Image& old = Mark(card, "oldVersionDisplay", UI::BuiltinSprites::RoundedRect(), Palette::InkMuted,
                        {-420.0f, 170.0f}, {60.0f, 30.0f});
  old.GetSceneObject().SetActive(false);
  viewer.oldVersionDisplay = &old.GetSceneObject();
  UI::Image& beaten =
      Mark(card, "Beaten", UI::BuiltinSprites::Circle(), Palette::Success, {-70.0f, 170.0f}, {40.0f, 40.0f});
  viewer.beatenGraphics.push_back(&beaten.GetSceneObject());
  UI::Image& unbeaten =
      Mark(card, "Unbeaten", UI::BuiltinSprites::Ring(), Palette::InkMuted, {-70.0f, 170.0f}, {40.0f, 40.0f});
  viewer.unbeatenGraphics.push_back(&unbeaten.GetSceneObject());

  viewer.playButton = &Button(card, "playButton", "Play", Palette::Accent, {260.0f, -170.0f}, {300.0f, 96.0f});
  viewer.likeButton = &LikeButton(card);
  viewer.unpublishButton =
      &Button(card, "unpublishButton", "Unpublish", Palette::Danger, {-250.0f, -190.0f}, {170.0f, 64.0f});
  viewer.shareButton = &Button(card, "shareButton", "Share", Palette::AccentDark, {-70.0f, -190.0f}, {150.0f, 64.0f});
  viewer.reportButton = &Button(card, "reportButton", "Report", Palette::InkMuted, {-400.0f, -190.0f}, {120.0f, 64.0f});
  ButtonInterface& close = DialogTemplates::BuildButton(canvas, "closeButton", "Back", Palette::InkMuted);
  UI::RectTransform::Of(close.GetSceneObject()).Place({0.0f, 1.0f}, {0.0f, 1.0f}, {100.0f, -180.0f}, {150.0f, 64.0f});
  viewer.closeButton = &close;
  return viewer;
}

}  // namespace TambleEngine::GraphicalInterface::BrowsingPageTemplates
