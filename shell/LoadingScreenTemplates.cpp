/*
 * Registers a builder that makes the loading screen manager and fills its dictionary with one
 * ready-built screen per listed loading type. BuildScreen makes each screen from code: a canvas, a
 * full-size background and, except for the blocker, a card with spinner, text and progress bar.
 * The manager is added first, then each screen is built under one common root and stored by its
 * type.
 */
#include "shell/LoadingScreenTemplates.h"

#include "platform/engine/Clock.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/LoadingScreenBase.h"
#include "shell/LoadingScreenManagerBehaviour.h"

namespace TambleEngine::GraphicalInterface {

namespace UI = Platform::UI;
using Platform::Engine::SceneObject;
using Type = LoadingScreenManager::LoadingType;

namespace {

enum class Look { Full, Popup, Blocker };

// Turns while shown.
class Spinner final : public Platform::Engine::Component {
protected:
  void Update() override {
    auto& rect = UI::RectTransform::Of(GetSceneObject());
    // Scaled by the frame time, so the speed is 250 degrees a second at any frame rate: a frame of
    // 0.02 s turns the ring by 5 degrees.
    rect.SetLocalRotation(rect.LocalRotation() - 250.0f * static_cast<float>(Platform::Engine::Clock::DeltaTime()));
  }
};

// Builds one screen under `parent` and returns its component, which the scene object holds. The
// look picks the background colour and whether there is a card at all.
LoadingScreenBase& BuildScreen(SceneObject& parent, const char* name, Look look) {
  SceneObject* object = SceneObject::Create(name, &parent);
  UI::Controls::AddCanvas(*object, LoadingScreenBase::loadingScreenSortingOrder);
  auto& screen = object->AddComponent<LoadingScreenBase>();
  // The background catches every touch meant for the pages behind.
  const UI::Color background = look == Look::Full ? UI::Palette::Desk : look == Look::Popup ? UI::Palette::Shade
                                                                                            : UI::Color{0, 0, 0, 0};
  // Created before the card, as the first child. For the blocker its colour has zero alpha, so
  // touches are caught with nothing drawn over the page.
  UI::Image& backdrop = UI::Controls::CreateImage(*object, "Background", UI::BuiltinSprites::White(), background);
  UI::RectTransform::Of(backdrop.GetSceneObject()).Stretch();
  // A blocker ends here, so its text, progress label and bar pointers are not set by this
  // function; code that uses them has to allow for that.
  if (look == Look::Blocker) return screen;

  UI::Image& card = UI::Controls::CreatePanel(*object, "Card");
  // The card is 300 high. Measured up from its bottom edge, the progress label takes 24 to 60, the
  // track 70 to 86, the text 116 to 164 and the spinner 194 to 266. Moving or resizing one of them
  // has to keep these bands apart.
  UI::RectTransform::Of(card.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 300});
  SceneObject& body = card.GetSceneObject();

  UI::Image& spinner = UI::Controls::CreateImage(body, "Spinner", UI::BuiltinSprites::Ring(), UI::Palette::Accent);
  spinner.SetType(UI::Image::Type::Filled);
  spinner.SetFillMethod(UI::Image::FillMethod::Radial360);
  // Three quarters of the ring are drawn; the gap is what makes the turning visible.
  spinner.SetFillAmount(0.75f);
  spinner.GetSceneObject().AddComponent<Spinner>();
  UI::RectTransform::Of(spinner.GetSceneObject()).Place({0.5f, 1}, {0.5f, 0.5f}, {0, -70}, {72, 72});

  UI::Label& text = UI::Controls::CreateLabel(body, "Text", "Loading", UI::Palette::kBodySize, UI::Palette::Ink);
  text.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  // A longer text shrinks to fit the 500 by 48 box, down to size 14.
  text.SetAutoSize(true, 14, UI::Palette::kBodySize);
  UI::RectTransform::Of(text.GetSceneObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {500, 48});

  UI::Image& track = UI::Controls::CreateImage(body, "Track", UI::BuiltinSprites::RoundedRect(), UI::Palette::PaperShade);
  UI::Controls::RoundCorners(track, 8);
  UI::RectTransform::Of(track.GetSceneObject()).Place({0.5f, 0}, {0.5f, 0}, {0, 70}, {440, 16});
  UI::Image& bar = UI::Controls::CreateImage(track.GetSceneObject(), "Bar", UI::BuiltinSprites::White(), UI::Palette::Accent);
  bar.SetType(UI::Image::Type::Filled);
  bar.SetFillMethod(UI::Image::FillMethod::Horizontal);
  bar.SetFillAmount(0);
  // The inset of 2 on each side leaves the bar 436 by 12 inside the 440 by 16 track, which shows
  // as a rim. Progress is shown by the fill amount, so this size stays fixed.
  UI::RectTransform::Of(bar.GetSceneObject()).Stretch({2, 2}, {2, 2});

  UI::Label& progress = UI::Controls::CreateLabel(body, "Progress", "", UI::Palette::kSmallSize, UI::Palette::InkMuted);
  progress.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  UI::RectTransform::Of(progress.GetSceneObject()).Place({0.5f, 0}, {0.5f, 0}, {0, 24}, {440, 36});

  // Links the widgets to the component, so that later updates reach them without a search by name.
  screen.loadingScreenCustomText = &text;
  screen.progressText = &progress;
  screen.progressBar = &bar;
  return screen;
}

}  // namespace

void LoadingScreenTemplates::Register() {
  // The builder captures nothing, so it may run after Register has returned, and each run builds a
  // separate set of screens.
  Platform::Engine::Templates::Register(LoadingScreenManagerBehaviour::templatePath, [](SceneObject& root) {
    SceneObject* screens = SceneObject::Create("LoadingScreens", &root);
    auto& manager = root.AddComponent<LoadingScreenManagerBehaviour>();
    manager.loadingScreenRoot = screens;
    struct Entry {
      Type type;
      const char* name;
      Look look;
    };
    const Entry entries[] = {
        {Type::FULLSCREEN, "FullScreen", Look::Full},
        {Type::POPUPSCREEN, "PopupScreen", Look::Popup},
        {Type::INPUTBLOCK, "InputBlock", Look::Blocker},
        {Type::LOGO, "Logo", Look::Full},
        {Type::ILLUSTRATEDRAWING1, "IllustratedDrawing", Look::Full},
        {Type::EDITORMANAGER, "Editor", Look::Full},
        {Type::CAMPLOADINGSCREEN, "Camp", Look::Full},
        {Type::PUBLISHPROJECTSCREEN, "Publish", Look::Popup},
        {Type::LEVELINFOSCREEN, "LevelInfo", Look::Full},
    };
    // Keyed by type: if a type were listed twice, both screens would be built but the dictionary
    // would hold just the later one. A new loading type needs a row above to get a screen.
    for (const Entry& entry : entries) manager.loadingScreenDict[entry.type] = &BuildScreen(*screens, entry.name, entry.look);
  });
}

}  // namespace TambleEngine::GraphicalInterface
