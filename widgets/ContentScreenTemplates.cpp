/*
 * Builds the stepped explanation screens in code and registers one template for each entry of the
 * looks table. Register stores a builder under a path, and that builder runs Build on the root it
 * is handed; Instantiate finds the template again through the same path, so Register has to come
 * first. Build adds the screen component, lays out the panel, pages, step markers and buttons
 * beneath it, and ties each part into the screen's authored handles. Nothing is typed or shown
 * page by page here: the labels start empty and the texts are handed to the screen as a list.
 */
#include "widgets/ContentScreenTemplates.h"

#include <array>

#include "platform/engine/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/pages/UIHandler.h"
#include "widgets/ContentScreenBase.h"
#include "widgets/DialogTemplates.h"
#include "widgets/ProgressStepper.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

// The helper's overlays lie below its own layer; content screens four below.
constexpr int contentScreenSortOrder = SortingOrderUIManager::uiHelperSortOrder - 4;
constexpr UI::Vector2 centre{0.5f, 0.5f};
constexpr UI::Vector2 stepButtonSize{180.0f, 64.0f};
constexpr float markerSize = 40.0f;
// With the marker size this gives a pitch of 56 from one step to the next.
constexpr float markerGap = 16.0f;

// Registering, unregistering and instantiating must all build the path here, or a template would
// not be found again.
std::string PathOf(std::string_view name) {
  return std::string(UIHandler::UIESSENTIALRESOURCEPATH) + std::string(name);
}

// The name is the bare template name, without the resource path.
struct ScreenLook {
  const char* name;
  std::array<const char*, 3> pages;
};

// Each entry must fill all three texts: a missing one would be a null pointer, from which Register
// cannot make a string.
const std::array<ScreenLook, 2> looks{{
    {ContentScreenTemplates::gesturesScreen,
     {"Drag with one finger to move the view.", "Pinch with two fingers to zoom in and out.",
      "Tap an object to select it, then drag it into place."}},
    {ContentScreenTemplates::geometryConfigScreen,
     {"The pencil lines of your drawing become the platforms.",
      "More detail follows the line closely, corners and all.", "Less detail gives smoother, simpler platforms."}},
}};

// One page: a pencil-orange dot standing for the finger or the line, and its text.
UI::Label& BuildPage(SceneObject& area, int index, UI::RectTransform*& holder) {
  // The index only names the page and places its dot; the label is returned and the page itself
  // comes back through `holder`.
  UI::RectTransform& page = UI::RectTransform::CreateObject("Page" + std::to_string(index), &area);
  page.Stretch();
  UI::Image& dot =
      UI::Controls::CreateImage(page.GetSceneObject(), "Picture", UI::BuiltinSprites::Circle(), UI::Palette::Accent);
  dot.SetRaycastTarget(false);
  // Moves the dot from page to page: -120, 0 and 120 for pages 0, 1 and 2, then again from -120
  // for page 3.
  const float x = -120.0f + 120.0f * static_cast<float>(index % 3);
  dot.GetRectTransform().Place({0.5f, 1.0f}, centre, {x, -70.0f}, {64.0f, 64.0f});
  UI::Image& ring =
      UI::Controls::CreateImage(dot.GetSceneObject(), "Ring", UI::BuiltinSprites::Ring(), UI::Palette::AccentDark);
  ring.SetRaycastTarget(false);
  ring.GetRectTransform().Stretch({-14.0f, -14.0f}, {-14.0f, -14.0f});
  // Left empty on purpose, since the page's text reaches the screen through displayTextList and is
  // typed in later.
  UI::Label& text = UI::Controls::CreateLabel(page.GetSceneObject(), "Text", "", UI::Palette::kBodySize);
  text.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  text.SetWordWrap(true);
  text.SetRaycastTarget(false);
  text.GetRectTransform().Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 10.0f}, {640.0f, 110.0f});
  holder = &page;
  return text;
}

}  // namespace

ProgressStepper& ContentScreenTemplates::BuildStepper(SceneObject& panel, int count) {
  UI::RectTransform& row = UI::RectTransform::CreateObject("Progress", &panel);
  // There is one gap fewer than there are markers: three steps give 3 * 40 + 2 * 16 = 152.
  const float width = static_cast<float>(count) * markerSize + static_cast<float>(count - 1) * markerGap;
  row.Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 112.0f}, {width, markerSize});
  auto& stepper = row.GetSceneObject().AddComponent<ProgressStepper>();
  stepper.stepRoot = &row;
  stepper.startedColor = UI::Palette::Accent;
  stepper.completeColor = UI::Palette::Success;
  stepper.incompleteColor = UI::Palette::PaperShade;
  for (int i = 0; i < count; ++i) {
    UI::Image& dot = UI::Controls::CreateImage(row.GetSceneObject(), "Step" + std::to_string(i),
                                               UI::BuiltinSprites::Circle(), UI::Palette::PaperShade);
    dot.SetRaycastTarget(false);
    // Counted from the row's left edge: three markers start at 0, 56 and 112, and the last ends at
    // 152, exactly the row's width.
    dot.GetRectTransform().Place({0.0f, 0.5f}, {0.0f, 0.5f}, {static_cast<float>(i) * (markerSize + markerGap), 0.0f},
                                 {markerSize, markerSize});
    UI::Label& number =
        UI::Controls::CreateLabel(dot.GetSceneObject(), "Number", "", UI::Palette::kSmallSize, UI::Palette::Ink);
    number.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
    number.SetAutoSize(true, 12.0f, UI::Palette::kSmallSize);
    number.SetRaycastTarget(false);
    number.GetRectTransform().Stretch();
    auto& marker = dot.GetSceneObject().AddComponent<BaseInterface>();
    marker.AllGraphicImages().emplace_back(&dot);
    ProgressStepper::Step step;
    // Step names count from 1 while the object names count from 0, so the marker object Step0
    // carries the name 1.
    step.name = std::to_string(i + 1);
    step.EditorUpdate(&marker, &dot.GetRectTransform());
    // The step is moved away here, so it has to be filled in completely before this line.
    stepper.steps.push_back(std::move(step));
  }
  return stepper;
}

ContentScreenBase& ContentScreenTemplates::Build(SceneObject& root, const std::vector<std::string>& pageTexts) {
  auto& screen = root.AddComponent<ContentScreenBase>();
  UI::Controls::AddCanvas(root, contentScreenSortOrder);
  root.AddComponent<CanvasEventCaller>().SetBlockRaycast(true);
  UI::Image& shade = UI::Controls::CreateImage(root, "Shade", UI::BuiltinSprites::White(), UI::Palette::Shade);
  UI::RectTransform::Of(shade.GetSceneObject()).Stretch();
  UI::Image& panelImage = UI::Controls::CreatePanel(root, "Panel");
  UI::RectTransform::Of(panelImage.GetSceneObject()).Place(centre, centre, {0.0f, 0.0f}, {760.0f, 460.0f});
  SceneObject& panel = panelImage.GetSceneObject();

  UI::Label& note = UI::Controls::CreateLabel(panel, "ContentText", "", UI::Palette::kSmallSize, UI::Palette::InkMuted);
  note.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  note.GetRectTransform().Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -12.0f}, {700.0f, 30.0f});
  screen.contentText = &note;

  UI::RectTransform& area = UI::RectTransform::CreateObject("PageArea", &panel);
  // The panel is 460 high. The note takes 12 to 42 from the top and the pages 44 to 304, which
  // leaves 156 at the bottom: the buttons stand from 28 to 92 and the step markers from 112 to
  // 152. Changing one height means checking the others.
  area.Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -44.0f}, {700.0f, 260.0f});
  screen.contentRoot = &area;
  screen.contentHolderInterface = &area.GetSceneObject().AddComponent<BaseInterface>();
  // A page, its text and its step marker share one index, so contentList, displayTextList and the
  // stepper's steps must keep the same length and order.
  for (std::size_t i = 0; i < pageTexts.size(); ++i) {
    UI::RectTransform* holder = nullptr;
    UI::Label& text = BuildPage(area.GetSceneObject(), static_cast<int>(i), holder);
    screen.contentList.emplace_back(*holder, area, &text);
  }
  screen.displayTextList = pageTexts;
  screen.progressStepper = &BuildStepper(panel, static_cast<int>(pageTexts.size()));

  // All three buttons share the size and the height above the panel's lower edge; only x differs.
  const auto placeButton = [&panel](const char* name, const char* text, UI::Color color, float x) -> ButtonInterface& {
    ButtonInterface& button = DialogTemplates::BuildButton(panel, name, text, color);
    UI::RectTransform::Of(button.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {x, 28.0f}, stepButtonSize);
    return button;
  };
  screen.previousButton = &placeButton("Previous", "Back", UI::Palette::InkMuted, -250.0f);
  screen.nextButton = &placeButton("Next", "Next", UI::Palette::Accent, 250.0f);
  // Stands on the same spot as the next button, so the two must not be visible together; the
  // confirm button belongs to the last page alone.
  screen.confirmButton = &placeButton("Confirm", "Got it", UI::Palette::Success, 250.0f);
  return screen;
}

void ContentScreenTemplates::Register() {
  for (const ScreenLook& look : looks) {
    // The builder captures its own copy of the texts, because it runs long after this loop's local
    // is gone.
    const std::vector<std::string> texts(look.pages.begin(), look.pages.end());
    Platform::Engine::Templates::Register(PathOf(look.name), [texts](SceneObject& root) { Build(root, texts); });
  }
}

void ContentScreenTemplates::Unregister() {
  for (const ScreenLook& look : looks) Platform::Engine::Templates::Unregister(PathOf(look.name));
}

// Takes the bare name, such as gesturesScreen, since PathOf adds the path. The result can be null
// and has to be tested before use.
ContentScreenBase* ContentScreenTemplates::Instantiate(std::string_view name) {
  SceneObject* copy = Platform::Engine::Templates::Instantiate(PathOf(name), Utility::UtilityObject());
  return copy ? copy->GetComponent<ContentScreenBase>() : nullptr;
}

}  // namespace TambleEngine::GraphicalInterface
