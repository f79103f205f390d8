/*
 * Builds the four behaviour pages and connects them with each other and with the pages that open
 * them. Each page has two halves: a visible card under the pages root and a page component under
 * the objects root, the selection page's sitting below the creation page's object. The Build
 * functions lay out a card and store pointers to its controls in the page; Build then adds the
 * links that need more than one page. Button callbacks hold handles and test them on each click.
 * Layer rows are not built here but by a function the behaviour page is given.
 */
#include "editor/tabs/BehaviourTemplates.h"

#include <string>
#include <utility>
#include <utility>

#include "editing/Behavior.h"
#include "editor/tabs/BehaviourViewerTab.h"
#include "editor/tabs/CreateBehaviourTab.h"
#include "editor/tabs/EditBehaviourTab.h"
#include "editor/tabs/NewResource.h"
#include "editor/tabs/SelectExistingBehaviour.h"
#include "editor/workspace/EditorSceneTemplate.h"
#include "editor/workspace/ResourceLibrary.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"
#include "widgets/DialogTemplates.h"
#include "widgets/EditorShelves.h"
#include "widgets/ShelfInterface.h"

namespace TambleEngine::GraphicalInterface::Editor::BehaviourTemplates {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;

constexpr float cardHeight = 240.0f;  // the shelf templates' card
constexpr UI::Vector2 behaviourCardSize{1200.0f, 680.0f};
constexpr float layerShelfHeight = 118.0f;
constexpr float layerShelfGap = 8.0f;
constexpr float scrollInset = 8.0f;  // the scroll view's frame around its rows
constexpr float layerHeaderWidth = 380.0f;
constexpr UI::Vector2 smallButtonSize{200.0f, 56.0f};

UI::RectTransform& Rect(SceneObject& object) { return UI::RectTransform::Of(object); }

UI::Label& Title(SceneObject& card, const char* text, UI::Vector2 cardSize) {
  UI::Label& title = UI::Controls::CreateLabel(card, "Title", text, UI::Palette::kTitleSize, UI::Palette::Ink);
  title.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  title.SetStyle(UI::FontStyle::Bold);
  // Leaves 40 units free on both sides: a card 1200 wide gets a title 1120 wide.
  Rect(title.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f}, {cardSize.x - 80.0f, 56.0f});
  return title;
}

// A pop-up page of that name: its page under `parent`, its titled card.
template <class Page>
std::pair<Page&, SceneObject&> CardPage(SceneObject& pagesRoot, SceneObject& parent, const char* name, UI::Vector2 size,
                                        const char* titleText) {
  // Card and page object carry the same name, each in its own tree.
  SceneObject& card = EditorSceneTemplate::BuildCardPage(pagesRoot, name, size);
  auto& page = SceneObject::Create(name, &parent)->AddComponent<Page>();
  Title(card, titleText, size);
  // The pair holds references, so a caller's "auto [page, card]" still binds to the real objects
  // and copies nothing.
  return {page, card};
}

ButtonInterface& Button(SceneObject& parent, const char* name, const char* text, UI::Color color, UI::Vector2 anchor,
                        UI::Vector2 position, UI::Vector2 size = smallButtonSize) {
  ButtonInterface& button = DialogTemplates::BuildButton(parent, name, text, color);
  // The anchor is passed for the button's own reference point as well, so position is the offset
  // between matching corners: {1, 0} with {-24, 24} puts the button's lower right corner 24 units
  // inside the card's.
  Rect(button.GetSceneObject()).Place(anchor, anchor, position, size);
  return button;
}

// A rounded well, placed by its own corner or edge at the anchor, with a
// row of cards shrunk to its height and the shelf's name at its top left.
template <class ShelfType>
ShelfType& Well(SceneObject& parent, const char* name, UI::Vector2 anchor, UI::Vector2 position, UI::Vector2 size,
                float itemsLeft, float itemsTop = 30.0f) {
  UI::Image& well = UI::Controls::CreatePanel(parent, name, UI::Palette::PaperShade);
  UI::Controls::RoundCorners(well);
  SceneObject& object = well.GetSceneObject();
  Rect(object).Place(anchor, anchor, position, size);
  UI::Label& label = UI::Controls::CreateLabel(object, "Name", "", UI::Palette::kSmallSize, UI::Palette::InkMuted);
  label.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  Rect(label.GetSceneObject()).Place({0.0f, 1.0f}, {0.0f, 1.0f}, {14.0f, -4.0f}, {300.0f, 26.0f});
  UI::RectTransform& items = UI::RectTransform::CreateObject("Items", &object);
  // The insets are left and bottom, then right and top. The bottom 8 and itemsTop are the same
  // amounts the scale below subtracts.
  items.Stretch({itemsLeft, 8.0f}, {12.0f, itemsTop});
  // Fits a card of the template height into what the insets leave. A well 140 high with the usual
  // top of 30 gives 102 / 240 = 0.425; one 300 high gives 262 / 240, about 1.09, so tall wells
  // enlarge their cards slightly.
  const float scale = (size.y - itemsTop - 8.0f) / cardHeight;
  items.SetLocalScale({scale, scale, 1.0f});
  // Made inactive, so that the shelf starts with its parts in place.
  object.SetActive(false);
  auto& shelf = object.AddComponent<ShelfType>();
  // These must be set before the object becomes active again below.
  shelf.shelfCollider = &Rect(object);
  shelf.shelfParent = &items.GetSceneObject();
  shelf.shelfNameText = &label;
  object.SetActive(true);
  return shelf;
}

// One layer's row: the title widget (name field, opaque and geometry
// switches) on the left, the layer's scripts to its right.
DragShelfUIElements& BuildLayerShelf(SceneObject& content, int position) {
  // 1200 - 48 = 1152, the same width BuildBehaviourTab starts from for the scroll frame. The frame
  // adds the inset on both sides, so a row fits exactly between them.
  const float width = behaviourCardSize.x - 48.0f;
  // The scrolled content grows with the rows.
  Rect(content).SetSizeDelta({0.0f, (position + 1) * (layerShelfHeight + layerShelfGap)});
  // Positions count from 0 and names from 1. Position 2 gives "LayerShelf3", a content height of 3
  // * 126 = 378 and a row 252 below the top. The height follows the latest position alone, so rows
  // have to be built in ascending order or the content shrinks again.
  const std::string name = "LayerShelf" + std::to_string(position + 1);
  // Rows stack downwards from the container's top.
  auto& shelf = Well<DragShelfUIElements>(content, name.c_str(), {0.0f, 1.0f},
                                          {0.0f, -position * (layerShelfHeight + layerShelfGap)},
                                          {width, layerShelfHeight}, layerHeaderWidth, 8.0f);
  shelf.closeShelfOnDrag = false;
  SceneObject& object = shelf.GetSceneObject();
  UI::RectTransform& header = UI::RectTransform::CreateObject("Title", &object);
  // The header runs from 12 to 368, ending 12 short of the scripts, which start at 380. It is 118
  // - 40 = 78 high from 8 above the bottom, so its top at 86 stays just below the shelf name,
  // whose lower edge is at 88.
  header.Place({0.0f, 0.0f}, {0.0f, 0.0f}, {12.0f, 8.0f}, {layerHeaderWidth - 24.0f, layerShelfHeight - 40.0f});
  auto& title = header.GetSceneObject().AddComponent<ShelfInterface>();
  UI::TextField& field = UI::Controls::CreateTextField(header.GetSceneObject(), "LayerName", "Layer name");
  // The field takes 150 on the left and the switches 180 on the right, which leaves 26 of the
  // header's 356 between them.
  Rect(field.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {150.0f, 48.0f});
  title.nameInputField = &field;
  UI::Toggle& opaque = UI::Controls::CreateToggle(header.GetSceneObject(), "Opaque", "Opaque");
  Rect(opaque.GetSceneObject()).Place({1.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {180.0f, 36.0f});
  title.opaqueToggle = &opaque;
  // The two switches share the right side, 36 high each, one at the top and one at the bottom of
  // the 78, with 6 between them.
  UI::Toggle& geometry = UI::Controls::CreateToggle(header.GetSceneObject(), "Geometry", "Solid");
  Rect(geometry.GetSceneObject()).Place({1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {180.0f, 36.0f});
  title.geometryToggle = &geometry;
  return shelf;
}

EditBehaviourTab& BuildBehaviourTab(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  // Build later finds this card by the page name followed by "/Card" to set its Done and Back
  // buttons, so name and lookup have to change together.
  SceneObject& card = EditorSceneTemplate::BuildCardPage(pagesRoot, behaviourTabName, behaviourCardSize);
  auto& page = SceneObject::Create(behaviourTabName, &objectsRoot)->AddComponent<EditBehaviourTab>();
  UI::Label& title = Title(card, "Behaviour", behaviourCardSize);
  // Undoes the centred placing of Title. The heading now ends at 432 from the left, clear of the
  // name field, which starts at 1200 - 24 - 520 = 656.
  title.SetAlignment(UI::HorizontalAlignment::Left, UI::VerticalAlignment::Middle);
  Rect(title.GetSceneObject()).Place({0.0f, 1.0f}, {0.0f, 1.0f}, {32.0f, -20.0f}, {400.0f, 56.0f});
  UI::TextField& name = UI::Controls::CreateTextField(card, "NameInputField", "Behaviour name");
  Rect(name.GetSceneObject()).Place({1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -20.0f}, {520.0f, 56.0f});
  page.nameInputField = &name;

  const float width = behaviourCardSize.x - 48.0f;
  // The layer rows scroll up and down inside a frame as tall as three rows.
  UI::ScrollRect& container = UI::Controls::CreateScrollView(card, "LayerContainer");
  container.SetHorizontal(false);
  container.GetSceneObject().GetComponent<UI::Image>()->SetColor(UI::Palette::Paper);
  // Three rows and two gaps make 370, and the insets bring the frame to 386. Starting 84 below the
  // top, it ends 210 above the card's lower edge, clear of the script shelf, which reaches up to
  // 164.
  Rect(container.GetSceneObject())
      .Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -84.0f},
             {width + 2.0f * scrollInset, 3.0f * layerShelfHeight + 2.0f * layerShelfGap + 2.0f * scrollInset});
  page.layerContainer = &container.GetSceneObject();
  // The page gets the function itself, not a finished row, so a row can be made for each layer
  // when it is needed.
  page.layerShelfTemplate = BuildLayerShelf;

  // Reaches from 24 to 704, while the left button column starts at 1200 - 242 - 200 = 758.
  // Widening the shelf by more than 54 would run it under the buttons.
  auto& scripts =
      Well<DragShelfUIElements>(card, "ProjectScriptDataShelf", {0.0f, 0.0f}, {24.0f, 24.0f}, {680.0f, 140.0f}, 12.0f);
  scripts.closeShelfOnDrag = false;
  page.projectScriptDataShelf = &scripts;

  // The buttons live in the card's tree and the page in another, so the callbacks go through a
  // handle that is tested on click instead of a plain reference.
  const Platform::Engine::Handle<EditBehaviourTab> self(&page);
  Button(card, "AddLayerButton", "Add layer", UI::Palette::Accent, {1.0f, 0.0f}, {-242.0f, 96.0f}).SetOnClick([self] {
    if (self) self->AddNewLayer();
  });
  Button(card, "NewScriptButton", "New script", UI::Palette::Accent, {1.0f, 0.0f}, {-24.0f, 96.0f}).SetOnClick([self] {
    if (self) self->AddNewScriptData();
  });
  // Done and Back get their click handlers in Build, because Back also needs the creation page,
  // which does not exist yet.
  Button(card, "DoneButton", "Done", UI::Palette::Success, {1.0f, 0.0f}, {-24.0f, 24.0f});
  Button(card, "BackButton", "Back", UI::Palette::InkMuted, {1.0f, 0.0f}, {-242.0f, 24.0f});
  return page;
}

CreateBehaviourTab& BuildCreation(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  constexpr UI::Vector2 size{820.0f, 400.0f};
  auto [page, card] = CardPage<CreateBehaviourTab>(pagesRoot, objectsRoot, creationName, size, "New behaviour");
  UI::Label& hint = UI::Controls::CreateLabel(card, "Hint", "Start from nothing, or from a copy of one you have",
                                              UI::Palette::kSmallSize, UI::Palette::InkMuted);
  hint.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  Rect(hint.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -80.0f}, {740.0f, 30.0f});
  // Centred 150 to either side and 260 wide, the two buttons leave a gap of 40 between them. No
  // click handler is set here; the page receives the pointers.
  page.emptyButton =
      &Button(card, "EmptyButton", "Empty", UI::Palette::Accent, {0.5f, 0.5f}, {-150.0f, 0.0f}, {260.0f, 96.0f});
  page.existingButton = &Button(card, "ExistingButton", "From a copy", UI::Palette::Accent, {0.5f, 0.5f},
                                {150.0f, 0.0f}, {260.0f, 96.0f});
  page.backButton = &Button(card, "BackButton", "Back", UI::Palette::InkMuted, {0.5f, 0.0f}, {0.0f, 28.0f},
                            DialogTemplates::buttonSize);
  return page;
}

// Under the creation page, which looks it up among its children.
SelectExistingBehaviour& BuildSelection(SceneObject& pagesRoot, CreateBehaviourTab& creation) {
  constexpr UI::Vector2 size{1000.0f, 560.0f};
  // The parent is the creation page's object and not the objects root, so the selection page
  // belongs to that page.
  auto [page, card] =
      CardPage<SelectExistingBehaviour>(pagesRoot, creation.GetSceneObject(), selectionName, size, "Copy a behaviour");
  page.resourceShelf = &Well<ClickShelf>(card, "ResourceShelf", {0.5f, 1.0f}, {0.0f, -90.0f}, {920.0f, 220.0f}, 12.0f);
  UI::Label& description = UI::Controls::CreateLabel(card, "Description", "", UI::Palette::kBodySize, UI::Palette::Ink);
  description.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  Rect(description.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 120.0f}, {900.0f, 110.0f});
  page.textBehaviorDescription = &description;
  ButtonInterface& confirm = Button(card, "ConfirmButton", "Copy", UI::Palette::Success, {0.5f, 0.0f}, {130.0f, 28.0f},
                                    DialogTemplates::buttonSize);
  // Starts hidden; the page keeps a pointer to it and so has control of it.
  confirm.GetSceneObject().SetActive(false);
  page.confirmButton = &confirm;
  // Back is answered by the creation page, which handles the steps, so the handle is to that page
  // and not to the selection page being built.
  const Platform::Engine::Handle<CreateBehaviourTab> owner(&creation);
  Button(card, "BackButton", "Back", UI::Palette::InkMuted, {0.5f, 0.0f}, {-130.0f, 28.0f}, DialogTemplates::buttonSize)
      .SetOnClick([owner] {
        if (owner) owner->BackOneStep();
      });
  return page;
}

BehaviourViewerTab& BuildViewer(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  constexpr UI::Vector2 size{1000.0f, 560.0f};
  auto [page, card] = CardPage<BehaviourViewerTab>(pagesRoot, objectsRoot, viewerName, size, "Behaviour");
  UI::Image& frame = UI::Controls::CreatePanel(card, "PictureFrame", UI::Palette::PaperShade);
  UI::Controls::RoundCorners(frame);
  // The frame spans 32 to 332 and the variable shelf 368 to 968. Both are 300 high with the same
  // upward shift of 10, so their edges line up.
  Rect(frame.GetSceneObject()).Place({0.0f, 0.5f}, {0.0f, 0.5f}, {32.0f, 10.0f}, {300.0f, 300.0f});
  UI::RawImage& picture = UI::Controls::CreateRawImage(frame.GetSceneObject(), "ImageDisplay");
  // The inset leaves the picture 276 by 276 inside the frame.
  Rect(picture.GetSceneObject()).Stretch({12.0f, 12.0f}, {12.0f, 12.0f});
  picture.GetSceneObject().AddComponent<UI::AspectRatioFitter>();
  page.imageDisplay = &picture;
  page.scriptVariableShelf =
      &Well<ScriptVariableShelf>(card, "VariableShelf", {1.0f, 0.5f}, {-32.0f, 10.0f}, {600.0f, 300.0f}, 12.0f);
  const Platform::Engine::Handle<BehaviourViewerTab> self(&page);
  Button(card, "CloseButton", "Close", UI::Palette::InkMuted, {0.5f, 0.0f}, {0.0f, 28.0f}, DialogTemplates::buttonSize)
      .SetOnClick([self] {
        // The viewer has nothing to store, so closing reports the same state as leaving the
        // behaviour tab without saving.
        if (self) self->ReportBack(UIObject::State::FAILED);
      });
  return page;
}

}  // namespace

Pages Build(SceneObject& pagesRoot, SceneObject& objectsRoot) {
  Pages pages;
  pages.behaviourTab = &BuildBehaviourTab(pagesRoot, objectsRoot);
  pages.creation = &BuildCreation(pagesRoot, objectsRoot);
  // Needs the finished creation page as its parent, so it has to come after it.
  pages.selection = &BuildSelection(pagesRoot, *pages.creation);
  pages.viewer = &BuildViewer(pagesRoot, objectsRoot);
  pages.creation->behaviourTab = pages.behaviourTab;
  pages.creation->selectionPage = pages.selection;

  // Done stores the behaviour; back steps back through a creation, and
  // otherwise leaves without saving.
  const Platform::Engine::Handle<EditBehaviourTab> tab(pages.behaviourTab);
  const Platform::Engine::Handle<CreateBehaviourTab> creation(pages.creation);
  // If the card or one of its buttons is not found, the matching block below is skipped and that
  // button stays without a handler.
  SceneObject* card = pagesRoot.FindChild(std::string(behaviourTabName) + "/Card");
  if (SceneObject* done = card ? card->FindChild("DoneButton") : nullptr) {
    done->GetComponent<ButtonInterface>()->SetOnClick([tab] {
      if (tab) tab->ReportBack(UIObject::State::SUCCESS);
    });
  }
  if (SceneObject* back = card ? card->FindChild("BackButton") : nullptr) {
    back->GetComponent<ButtonInterface>()->SetOnClick([tab, creation] {
      // A creation under way is not enough: the tab must show the very behaviour being created. If
      // another one is open, Back leaves the tab as usual and the creation is not stepped back.
      if (creation && creation->Creating() && tab && tab->CurrentBehaviour() == creation->CurrentBehaviour()) {
        creation->BackOneStep();
      } else if (tab) {
        tab->ReportBack(UIObject::State::FAILED);
      }
    });
  }

  // A new behaviour from the new-resource page is completed on the creation page.
  if (auto* newResource = objectsRoot.GetComponentInChildren<NewResource>(true)) {
    newResource->behaviourCreation = pages.creation;
    newResource->setBehaviour = [](UIObject& page, Play::Resource& behaviour) {
      // The callback gets a general page; one that is not a creation page is ignored.
      if (auto* made = dynamic_cast<CreateBehaviourTab*>(&page)) made->Set(&behaviour);
    };
  }
  if (auto* library = objectsRoot.GetComponentInChildren<ResourceLibrary>(true))
    WireLibrary(*library, *pages.behaviourTab);
  return pages;
}

void WireLibrary(ResourceLibrary& library, EditBehaviourTab& behaviourTab) {
  library.editPages.behaviourTab = &behaviourTab;
  // The previous setter is moved into the new one before the assignment replaces it, so handlers
  // installed earlier for other tabs keep working behind this one.
  library.editPages.setTabResource = [others = std::move(library.editPages.setTabResource)](UIObject& tab,
                                                                                            Play::Resource& resource) {
    auto* page = dynamic_cast<EditBehaviourTab*>(&tab);
    auto* behaviour = dynamic_cast<Edit::Behavior*>(&resource);
    // Both casts must succeed. A behaviour tab paired with another kind of resource, or the
    // reverse, goes on to the earlier setter, and without one the call does nothing.
    if (page && behaviour) {
      page->Set(behaviour);
    } else if (others) {
      others(tab, resource);
    }
  };
}

}  // namespace TambleEngine::GraphicalInterface::Editor::BehaviourTemplates
