/*
 * Builds in code the object tree that the loading-screen manager works with. Register files one
 * builder under the manager's template path; given a root object, it adds the manager, creates the
 * screens and stores their addresses in the manager's dictionary. The screen builders share small
 * helpers: BuildRoot makes the canvas and backdrop, others make the card, labels, spinner and bar,
 * and pointers to these widgets then go into the screen's fields. The maker of the flip-book
 * player is the one piece of state this code keeps between calls.
 */
#include "shell/loading/LoadingScreenTemplates.h"

#include <utility>

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteSequencePlayer.h"
#include "shell/loading/LoadingScreenAnimation.h"
#include "shell/loading/LoadingScreenArtwork.h"
#include "shell/loading/LoadingScreenBase.h"
#include "shell/loading/LoadingScreenLevel.h"
#include "shell/loading/LoadingScreenManagerBehaviour.h"
#include "shell/loading/LoadingScreenVideo.h"
#include "shell/loading/LoadingScreenWithExit.h"
#include "shell/loading/LogoLoadingScreen.h"
#include "shell/pages/SortingOrderUIManager.h"

namespace TambleEngine::GraphicalInterface {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;
using Type = LoadingScreenManager::LoadingType;

namespace {

// Picks the backdrop colour in BuildRoot; Blocker also makes BuildScreen leave out the card.
enum class Look { Full, Popup, Blocker };

// Turns while shown.
class Spinner final : public Platform::Engine::Component {
protected:
  void Update() override {
    auto& rect = UI::RectTransform::Of(GetSceneObject());
    // Scaling by the frame time keeps the speed the same at any frame rate: a frame of 0.02 s
    // takes 5 off the rotation.
    rect.SetLocalRotation(rect.LocalRotation() - 250.0f * static_cast<float>(Platform::Engine::Clock::DeltaTime()));
  }
};

// The screen's object on a canvas of its own, with a background that
// catches every touch meant for the pages behind.
template <class Screen>
Screen& BuildRoot(SceneObject& parent, const char* name, Look look, UI::Image** backdropOut = nullptr) {
  SceneObject* object = SceneObject::Create(name, &parent);
  UI::Controls::AddCanvas(*object, SortingOrderUIManager::loadingScreenSortOrder);
  auto& screen = object->AddComponent<Screen>();
  // Full takes the desk colour and Popup the shade. Blocker gets alpha 0: nothing is seen, but the
  // image is still created and stretched, because it is what catches the touches.
  const UI::Color background = look == Look::Full ? UI::Palette::Desk : look == Look::Popup ? UI::Palette::Shade
                                                                                            : UI::Color{0, 0, 0, 0};
  UI::Image& backdrop = UI::Controls::CreateImage(*object, "Background", UI::BuiltinSprites::White(), background);
  UI::RectTransform::Of(backdrop.GetSceneObject()).Stretch();
  // Only a caller that has to change the backdrop later asks for it, as BuildLogo does for its
  // fade.
  if (backdropOut) *backdropOut = &backdrop;
  return screen;
}

UI::Image& AddSpinner(SceneObject& parent, UI::Vector2 position) {
  UI::Image& spinner = UI::Controls::CreateImage(parent, "Spinner", UI::BuiltinSprites::Ring(), UI::Palette::Accent);
  spinner.SetType(UI::Image::Type::Filled);
  spinner.SetFillMethod(UI::Image::FillMethod::Radial360);
  // A closed ring would look the same at every angle; the missing quarter makes the turning
  // visible.
  spinner.SetFillAmount(0.75f);
  spinner.GetSceneObject().AddComponent<Spinner>();
  // Anchored to the middle of the parent's top edge, so a negative y moves it down: at -70 the
  // 72-high ring covers 34 to 106 below that edge.
  UI::RectTransform::Of(spinner.GetSceneObject()).Place({0.5f, 1}, {0.5f, 0.5f}, position, {72, 72});
  return spinner;
}

// Creates the label empty and centred in its box. The anchor is the point of the parent that the
// position counts from, the pivot the point of the box that is put there, by default its middle.
UI::Label& AddLabel(SceneObject& parent, const char* name, float size, UI::Color color, UI::Vector2 anchor,
                    UI::Vector2 position, UI::Vector2 box, UI::Vector2 pivot = {0.5f, 0.5f}) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(label.GetSceneObject()).Place(anchor, pivot, position, box);
  return label;
}

// A rounded track with the bar that fills it from the left, empty.
UI::Image& AddProgressBar(SceneObject& parent, UI::Color trackColor, UI::Vector2 anchor, UI::Vector2 pivot,
                          UI::Vector2 position) {
  UI::Image& track = UI::Controls::CreateImage(parent, "Track", UI::BuiltinSprites::RoundedRect(), trackColor);
  UI::Controls::RoundCorners(track, 8);
  UI::RectTransform::Of(track.GetSceneObject()).Place(anchor, pivot, position, {440, 16});
  // The bar is a child of the track, so placing the track places both. Only the bar is returned,
  // because its fill amount is what shows the progress.
  UI::Image& bar = UI::Controls::CreateImage(track.GetSceneObject(), "Bar", UI::BuiltinSprites::White(), UI::Palette::Accent);
  bar.SetType(UI::Image::Type::Filled);
  bar.SetFillMethod(UI::Image::FillMethod::Horizontal);
  bar.SetFillAmount(0);
  UI::RectTransform::Of(bar.GetSceneObject()).Stretch({2, 2}, {2, 2});
  return bar;
}

// The request's text, the progress line and the bar at the bottom of the card.
void AddTextAndProgress(LoadingScreenBase& screen, SceneObject& card, float textY) {
  // textY counts from the middle of the card, while the bar and the progress line count from its
  // bottom edge, so those two keep their place in a card of another height.
  UI::Label& text = AddLabel(card, "Text", UI::Palette::kBodySize, UI::Palette::Ink, {0.5f, 0.5f}, {0, textY}, {500, 48});
  text.SetText("Loading");
  text.SetAutoSize(true, 14, UI::Palette::kBodySize);
  UI::Image& bar = AddProgressBar(card, UI::Palette::PaperShade, {0.5f, 0}, {0.5f, 0}, {0, 70});
  // With its pivot at the bottom this line covers 24 to 60 above the card's edge and the 16-high
  // bar 70 to 86, which leaves 10 between them.
  UI::Label& progress = AddLabel(card, "Progress", UI::Palette::kSmallSize, UI::Palette::InkMuted, {0.5f, 0}, {0, 24},
                                 {440, 36}, {0.5f, 0});
  screen.loadingScreenCustomText = &text;
  screen.progressText = &progress;
  screen.progressBar = &bar;
}

SceneObject& AddCard(SceneObject& screen, UI::Vector2 size) {
  UI::Image& card = UI::Controls::CreatePanel(screen, "Card");
  UI::RectTransform::Of(card.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, size);
  return card.GetSceneObject();
}

// The plain kind: a card with a spinner, the text and the progress.
template <class Screen>
Screen& BuildScreen(SceneObject& parent, const char* name, Look look) {
  Screen& screen = BuildRoot<Screen>(parent, name, look);
  // A blocker ends here with nothing but its clear backdrop, so the text and progress fields are
  // not assigned for it.
  if (look == Look::Blocker) return screen;
  SceneObject& card = AddCard(screen.GetSceneObject(), {560, 300});
  AddSpinner(card, {0, -70});
  AddTextAndProgress(screen, card, -10);
  return screen;
}

// Hands the screen back under its own type, so the call can wrap a builder and BuildLevelInfo can
// still reach the fields of LoadingScreenLevel.
template <class Screen>
Screen& Animated(Screen& screen) {
  screen.GetSceneObject().template AddComponent<LoadingScreenAnimation>().Attach(screen);
  return screen;
}

LoadingScreenTemplates::VideoPlayerMaker DefaultVideoPlayerMaker() {
  return
      [](SceneObject& object) -> UI::SpriteSequencePlayer& { return object.AddComponent<UI::SpriteSequencePlayer>(); };
}

// A function-local static is made on first use, so the slot is filled whether SetVideoPlayerMaker
// or BuildVideo gets here first. The reference lets the setter replace what it holds.
LoadingScreenTemplates::VideoPlayerMaker& VideoPlayerMakerSlot() {
  static LoadingScreenTemplates::VideoPlayerMaker maker = DefaultVideoPlayerMaker();
  return maker;
}

// A drawing that draws itself above the text, in place of the spinner.
LoadingScreenBase& BuildVideo(SceneObject& parent) {
  auto& screen = BuildRoot<LoadingScreenVideo>(parent, "IllustratedDrawing", Look::Full);
  SceneObject& card = AddCard(screen.GetSceneObject(), {560, 340});
  UI::Image& drawing = UI::Controls::CreateImage(card, "Drawing", nullptr, UI::Palette::Ink);
  // The drawing covers 20 to 148 below the top of the card. The text, centred 20 below the middle
  // of the 340-high card, starts at 166 and so stays clear of it.
  UI::RectTransform::Of(drawing.GetSceneObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -20}, {128, 128});
  // The maker is looked up while the screen is built; one set after that changes nothing for this
  // screen.
  auto& player = VideoPlayerMakerSlot()(drawing.GetSceneObject());
  player.displayImage = &drawing;
  player.spriteList = LoadingScreenArtwork::DrawingFrames();
  player.interval = 0.12f;
  screen.spriteVideoPlayer = &player;
  AddTextAndProgress(screen, card, -20);
  return screen;
}

// The name of the game on a panel that lifts away.
LoadingScreenBase& BuildLogo(SceneObject& parent) {
  UI::Image* backdrop = nullptr;
  auto& screen = BuildRoot<LogoLoadingScreen>(parent, "Logo", Look::Full, &backdrop);
  screen.fadeBackground = backdrop;
  UI::Image& logo = UI::Controls::CreatePanel(screen.GetSceneObject(), "Logo", UI::Palette::Accent);
  UI::Controls::RoundCorners(logo, 28);
  UI::RectTransform::Of(logo.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {420, 150});
  UI::Label& title = AddLabel(logo.GetSceneObject(), "Title", 84, UI::Palette::TextOnDark, {0.5f, 0.5f}, {0, 0}, {400, 130});
  title.SetText("tamble");
  title.SetStyle(UI::FontStyle::Bold);
  screen.logoRectTransform = &UI::RectTransform::Of(logo.GetSceneObject());

  // The footer hangs under the screen and not under the logo, so the text and the bar stay in
  // place when the exit moves the logo up.
  SceneObject& footer = *SceneObject::Create("Footer", &screen.GetSceneObject());
  UI::RectTransform::Of(footer).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -170}, {560, 200});
  UI::Label& text = AddLabel(footer, "Text", UI::Palette::kBodySize, UI::Palette::TextOnDark, {0.5f, 1}, {0, -24}, {500, 48});
  text.SetAutoSize(true, 14, UI::Palette::kBodySize);
  UI::Image& bar = AddProgressBar(footer, UI::Palette::Ink, {0.5f, 1}, {0.5f, 0.5f}, {0, -80});
  UI::Label& progress = AddLabel(footer, "Progress", UI::Palette::kSmallSize, UI::Palette::TextOnDark, {0.5f, 1},
                                 {0, -112}, {440, 36});
  screen.loadingScreenCustomText = &text;
  screen.progressText = &progress;
  screen.progressBar = &bar;
  return screen;
}

// The level's picture and figures, a spinner while it loads and a play
// button once it has.
LoadingScreenBase& BuildLevelInfo(SceneObject& parent) {
  auto& screen = Animated(BuildRoot<LoadingScreenLevel>(parent, "LevelInfo", Look::Full));
  SceneObject& card = AddCard(screen.GetSceneObject(), {760, 560});

  // The fitter fits the thumbnail into its parent, so this frame of 480 by 270 sets the limits
  // whatever the shape of the picture.
  SceneObject& frame = *SceneObject::Create("ThumbnailFrame", &card);
  UI::RectTransform::Of(frame).Place({0.5f, 1}, {0.5f, 1}, {0, -24}, {480, 270});
  UI::RawImage& thumbnail = UI::Controls::CreateRawImage(frame, "Thumbnail");
  auto& fitter = thumbnail.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  fitter.SetAspectMode(UI::AspectRatioFitter::AspectMode::FitInParent);
  screen.levelThumbnailImage = &thumbnail;
  screen.levelThumbnailAspectRatioFitter = &fitter;
  screen.defaultTumbnailTexture = LoadingScreenArtwork::DefaultThumbnail();

  screen.projectNameDisplay = &AddLabel(card, "Name", UI::Palette::kTitleSize, UI::Palette::Ink, {0.5f, 1}, {0, -322},
                                        {700, 52});
  screen.projectNameDisplay->SetStyle(UI::FontStyle::Bold);
  screen.projectNameDisplay->SetAutoSize(true, UI::Palette::kBodySize, UI::Palette::kTitleSize);
  // Avatar, creator, plays and likes form one row 376 below the card's top. Across, from the
  // card's middle, they cover -242 to -198, -190 to 70, 80 to 180 and 200 to 300; widening one
  // means moving its neighbours.
  UI::Image& avatar = UI::Controls::CreateImage(card, "Avatar", nullptr, UI::Color::White());
  UI::RectTransform::Of(avatar.GetSceneObject()).Place({0.5f, 1}, {0.5f, 0.5f}, {-220, -376}, {44, 44});
  screen.avatarImage = &avatar;
  screen.creatorText = &AddLabel(card, "Creator", UI::Palette::kBodySize, UI::Palette::InkMuted, {0.5f, 1}, {-60, -376},
                                 {260, 40});
  screen.nrPlaysText = &AddLabel(card, "Plays", UI::Palette::kBodySize, UI::Palette::Ink, {0.5f, 1}, {130, -376},
                                 {100, 40});
  screen.nrLikesText = &AddLabel(card, "Likes", UI::Palette::kBodySize, UI::Palette::Accent, {0.5f, 1}, {250, -376},
                                 {100, 40});
  screen.levelDescriptionText = &AddLabel(card, "Description", UI::Palette::kSmallSize, UI::Palette::Ink, {0.5f, 1},
                                          {0, -432}, {680, 64});
  // Names and descriptions come from other players: shown as written, never as markup.
  for (UI::Label* written : {screen.projectNameDisplay, screen.creatorText, screen.levelDescriptionText}) {
    written->SetRichText(false);
  }
  screen.defaultLevelDescriptions = {"Drawn by hand, played by you.", "Find the way to the goal.",
                                     "Every line here was drawn on paper."};

  // Spinner and play button share one spot: both are centred 512 below the top of the 560-high
  // card, the button because 560 - 16 - 32 is 512. They would overlap if shown together, hence the
  // separate fields for the loading and the finished state.
  screen.loadingIndications.push_back(&AddSpinner(card, {0, -512}).GetSceneObject());
  UI::Button& play = UI::Controls::CreateButton(card, "Continue", "Play");
  UI::RectTransform::Of(play.GetSceneObject()).Place({0.5f, 0}, {0.5f, 0}, {0, 16}, {240, 64});
  screen.endLoadingButton = &play;
  // Ready and the text below it in this method flank the button: across, the button covers -120 to
  // 120, Ready 160 to 340 and the text -350 to -150.
  UI::Label& ready = AddLabel(card, "Ready", UI::Palette::kSmallSize, UI::Palette::Success, {0.5f, 0}, {250, 48},
                              {180, 32});
  ready.SetText("Ready!");
  screen.finishedLoadingIndications.push_back(&ready.GetSceneObject());
  UI::Label& text = AddLabel(card, "Text", UI::Palette::kSmallSize, UI::Palette::InkMuted, {0.5f, 0}, {-250, 48},
                             {200, 32});
  screen.loadingScreenCustomText = &text;
  return screen;
}

}  // namespace

// An empty maker puts the platform's player back, so a call with none still leaves BuildVideo
// something to call without a check.
void LoadingScreenTemplates::SetVideoPlayerMaker(VideoPlayerMaker maker) {
  VideoPlayerMakerSlot() = maker ? std::move(maker) : DefaultVideoPlayerMaker();
}

void LoadingScreenTemplates::Register() {
  Platform::Engine::Templates::Register(LoadingScreenManagerBehaviour::templatePath, [](SceneObject& root) {
    SceneObject* screens = SceneObject::Create("LoadingScreens", &root);
    auto& manager = root.AddComponent<LoadingScreenManagerBehaviour>();
    manager.loadingScreenRoot = screens;
    auto& dict = manager.loadingScreenDict;
    // The map holds plain pointers to components on the objects under LoadingScreens and does not
    // own them. A loading type without an entry here has no screen from this template.
    dict[Type::FULLSCREEN] = &BuildScreen<LoadingScreenBase>(*screens, "FullScreen", Look::Full);
    dict[Type::POPUPSCREEN] = &BuildScreen<LoadingScreenBase>(*screens, "PopupScreen", Look::Popup);
    dict[Type::INPUTBLOCK] = &BuildScreen<LoadingScreenBase>(*screens, "InputBlock", Look::Blocker);
    dict[Type::LOGO] = &BuildLogo(*screens);
    dict[Type::ILLUSTRATEDRAWING1] = &BuildVideo(*screens);
    // LoadingScreenWithExit waits for the ends of its animations to be reported, so both screens
    // of that class are wrapped in Animated.
    dict[Type::EDITORMANAGER] = &Animated(BuildScreen<LoadingScreenWithExit>(*screens, "Editor", Look::Full));
    dict[Type::CAMPLOADINGSCREEN] = &BuildScreen<LoadingScreenBase>(*screens, "Camp", Look::Full);
    dict[Type::PUBLISHPROJECTSCREEN] = &Animated(BuildScreen<LoadingScreenWithExit>(*screens, "Publish", Look::Popup));
    dict[Type::LEVELINFOSCREEN] = &BuildLevelInfo(*screens);
  });
}

}  // namespace TambleEngine::GraphicalInterface
