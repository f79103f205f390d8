/*
 * Builds the shop's object trees in code: the page with its stage and shelves, the item tile, the
 * category button and the purchase dialog. Register binds the last three to template paths, and
 * BuildShopPage hands the tile and button paths to the sub-tabs, so both sides rely on the same
 * constants. The builders create the widgets, place them, and store them in the fields of the
 * component that drives them. Looks that change at run time start hidden and are filed under
 * keywords which the components switch on and off. Tier and category pictures are computed pixel
 * by pixel and need a current graphics context.
 */
#include "front_end/hub/ShopTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "front_end/hub/CharacterPreviewRenderer.h"
#include "front_end/hub/InventoryCategoryTypeInterface.h"
#include "front_end/hub/MainMenuSceneTemplate.h"
#include "front_end/hub/PurchaseConfirmScreen.h"
#include "front_end/hub/ShopTab.h"
#include "platform/ui/GridLayoutGroup.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/pages/UIPage.h"
#include "widgets/ClickShelf.h"
#include "platform/engine/Templates.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "widgets/CharacterHandler.h"
#include "widgets/DialogTemplates.h"
#include "widgets/ShelfTemplates.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Engine::SceneObject;
namespace UI = Platform::UI;
using UI::Palette;

// The middle of a rectangle in normalised coordinates, used as anchor and as pivot. With it as
// pivot, a position gives where the widget's own middle goes.
constexpr UI::Vector2 centre{0.5f, 0.5f};

// The tiers' colours, plain to legendary.
constexpr std::array<UI::Color, Shop::PurchasableItemInterface::tierCount> tierColors{
    UI::Color{0.78f, 0.76f, 0.72f, 1.0f}, UI::Color{0.45f, 0.72f, 0.42f, 1.0f}, UI::Color{0.33f, 0.58f, 0.86f, 1.0f},
    UI::Color{0.62f, 0.42f, 0.82f, 1.0f}, UI::Color{0.95f, 0.55f, 0.22f, 1.0f}, UI::Color{0.98f, 0.80f, 0.20f, 1.0f}};

// A glow from the tier's colour in the middle to a darker rim, with rays
// from the fourth tier up; the cost badge's picture is the plain band.
std::shared_ptr<Platform::Render::Texture> TierPicture(int tier, bool band) {
  // The band varies only from row to row and needs few pixels, while the glow needs enough for a
  // smooth falloff and rays.
  const int size = band ? 16 : 96;
  auto texture = std::make_shared<Platform::Render::Texture2D>(size, size);
  // The index is used as it comes, so tier must lie from 0 to tierCount - 1, as the loop in
  // TierPictures ensures.
  const UI::Color c = tierColors[static_cast<std::size_t>(tier)];
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Adding 0.5 samples the pixel's middle, which keeps the picture symmetrical: at size 96 the
      // first column gives about -0.495 and the last about +0.495.
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
      // Doubled so that r is about 1 at the middle of an edge; in the corners it reaches about
      // 1.4.
      const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
      // The glow falls from about 1.05 in the middle to 0.60 at the middle of an edge and 0.42 in
      // the corners. The band runs from 0.85 in row 0 to about 0.99 in row 15.
      float light = band ? 0.85f + 0.15f * (static_cast<float>(y) / static_cast<float>(size)) : 1.05f - 0.45f * r;
      // The cosine of eight times the angle peaks every 45 degrees, which makes eight rays. Its
      // negative half is cut to zero, so the gaps between the rays keep the plain glow. Tiers
      // count from 0, hence 3 for the fourth.
      if (!band && tier >= 3) light += 0.08f * std::max(0.0f, std::cos(std::atan2(dy, dx) * 8.0f));
      // The formulas above stay between about 0.42 and 1.13, so this bound takes effect only if
      // their constants change.
      light = std::clamp(light, 0.0f, 1.2f);
      // Light above 1 can push a strong channel past full, so each is capped: a red of 0.98 under
      // a light of 1.04 would give 1.02 and is stored as 1.
      texture->SetPixel(x, y,
                        {std::min(1.0f, c.r * light), std::min(1.0f, c.g * light), std::min(1.0f, c.b * light), 1});
    }
  }
  texture->Apply(false, false);
  return texture;
}

// Without a graphics context the entries stay null, so a tile can still be built, just without
// tier pictures.
Shop::PurchasableItemInterface::Pictures TierPictures(bool band) {
  Shop::PurchasableItemInterface::Pictures pictures;
  if (!Platform::Render::GraphicsContext::Current()) return pictures;
  for (int tier = 0; tier < Shop::PurchasableItemInterface::tierCount; ++tier)
    pictures[static_cast<std::size_t>(tier)] = TierPicture(tier, band);
  return pictures;
}

UI::Label& Text(SceneObject& parent, const char* name, float size, UI::Color color, UI::Vector2 position,
                UI::Vector2 extent) {
  return DialogTemplates::BuildCentredLabel(parent, name, size, color, position, extent);
}

UI::Image& Badge(SceneObject& parent, const char* name, UI::Color color, UI::Vector2 anchor, UI::Vector2 position,
                 UI::Vector2 extent, bool round) {
  // Both kinds are images, so the caller can treat a disc and a rectangle alike.
  UI::Image& badge = round ? UI::Controls::CreateImage(parent, name, UI::BuiltinSprites::Circle(), color)
                           : UI::Controls::CreatePanel(parent, name, color);
  // A badge lies on top of a button or tile; as a raycast target it would take the pointer from
  // what is beneath it.
  badge.SetRaycastTarget(false);
  // The position runs from the anchor to the badge's middle: anchor {1, 1} with {-16, -16} puts
  // the middle 16 left of and 16 below the parent's top right corner.
  UI::RectTransform::Of(badge.GetSceneObject()).Place(anchor, centre, position, extent);
  return badge;
}

// A category's picture: a head with a cap, a shirt, or a streak of trail.
std::shared_ptr<Platform::Render::Texture> CategoryPicture(int category) {
  // Null here ends up as the category's picture in BuildShopPage, so the page can be built without
  // a graphics context.
  if (!Platform::Render::GraphicsContext::Current()) return nullptr;
  constexpr int size = 64;
  auto texture = std::make_shared<Platform::Render::Texture2D>(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / size, v = (static_cast<float>(y) + 0.5f) / size;  // v up
      UI::Color c = UI::Color::Clear();
      // Pixels that no shape below covers stay clear. Within a branch the later tests paint over
      // the earlier ones, so their order is the stacking order.
      if (category == 0) {
        const float dx = u - 0.5f, dy = v - 0.45f;
        // The head is a disc of radius 0.3 around (0.5, 0.45), since 0.09 is the squared radius.
        if (dx * dx + dy * dy < 0.09f) c = {0.98f, 0.80f, 0.62f, 1.0f};
        // The cap is the part of a disc around (0.5, 0.6) that lies above v = 0.6, which gives it
        // a flat lower edge. It comes after the head in order to cover its top.
        if (v > 0.6f && v < 0.82f && std::abs(u - 0.5f) < 0.3f && dx * dx + (v - 0.6f) * (v - 0.6f) < 0.1f)
          c = Palette::Accent;
        // Two eyes, each 0.08 wide and 0.1 high, 0.1 to either side of the middle.
        if ((std::abs(u - 0.4f) < 0.04f || std::abs(u - 0.6f) < 0.04f) && std::abs(v - 0.45f) < 0.05f) c = Palette::Ink;
      } else if (category == 1) {
        const bool body = std::abs(u - 0.5f) < 0.22f && v > 0.15f && v < 0.75f;
        // The sleeves taper downwards: they reach 0.4 from the middle at v = 0.75 but only about
        // 0.26 at v = 0.52, just outside the body's 0.22.
        const bool sleeves = v > 0.52f && v < 0.75f && std::abs(u - 0.5f) < 0.4f - (0.75f - v) * 0.6f;
        // A disc of radius 0.1 around (0.5, 0.78), left out of the shirt to form the collar
        // opening.
        const bool neck = (u - 0.5f) * (u - 0.5f) + (v - 0.78f) * (v - 0.78f) < 0.01f;
        if ((body || sleeves) && !neck) c = {0.26f, 0.65f, 0.96f, 1.0f};
        // Light stripes where the tenth of v is even, so from 0.2 to 0.3, 0.4 to 0.5 and 0.6 to
        // 0.7. Testing the body alone keeps the sleeves' outer parts blue.
        if (body && !neck && static_cast<int>(v * 10.0f) % 2 == 0) c = {0.95f, 0.95f, 0.98f, 1.0f};
      } else {
        // The streak's middle line swings 0.12 around half height, through about one and a half
        // waves across the picture.
        const float wave = 0.5f + 0.12f * std::sin(u * 9.0f);
        const float half = 0.04f + 0.12f * u;
        // From left to right the streak widens from 0.04 to 0.16 on each side of the line, turns
        // from yellowish to red and gains opacity from 0.35 to 1, so its tail seems to fade out.
        if (std::abs(v - wave) < half) c = {1.0f, 0.34f + 0.4f * (1.0f - u), 0.13f, 0.35f + 0.65f * u};
      }
      texture->SetPixel(x, y, {c.r, c.g, c.b, c.a});
    }
  }
  texture->Apply(false, false);
  return texture;
}

// A shown-or-hidden look of a button under a custom highlight keyword.
void AddLook(InteractableInterface& button, const char* keyword, UI::Graphic& shown) {
  // Hidden until the keyword is switched on, so a button fresh from its template shows none of its
  // looks.
  shown.GetSceneObject().SetActive(false);
  InteractableInterface::HighlightInfo look;
  look.objectList = std::vector<std::optional<InteractableInterface::HighlightInfo::HighlightObj>>{
      InteractableInterface::HighlightInfo::HighlightObj{
          &UI::RectTransform::Of(shown.GetSceneObject()), {1.0f, 1.0f, 1.0f}, {}}};
  // The keyword has to match the one given to SetCustomHighlightActive. A second look under the
  // same keyword would replace the first, since the entry is assigned.
  button.CustomHighlightDict()[keyword] = look;
}

// A category button: the category's picture above its name, a bar under it while selected.
void BuildCategoryButton(SceneObject& root) {
  const ShelfTemplates::CardParts parts = ShelfTemplates::BuildCardPartsOn(root, "");
  auto& button = root.AddComponent<Shop::InventoryCategoryTypeInterface>();
  ShelfTemplates::WireCard(button, parts);
  // The card is built at full size and shrunk as a whole, so the positions below are in unscaled
  // units: the 200 by 240 shade comes out at 110 by 132, the cell size of the category shelf.
  UI::RectTransform::Of(root).SetLocalScale({0.55f, 0.55f, 1.0f});
  UI::Image& selected = Badge(root, "Selected", Palette::Accent, {0.5f, 0.0f}, {0, -10}, {200, 14}, false);
  UI::Image& unselected = Badge(root, "Unselected", Palette::Shade, {0.5f, 0.5f}, {0, 0}, {200, 240}, false);
  UI::Image& badge = Badge(root, "NewReward", Palette::Danger, {1.0f, 1.0f}, {-16, -16}, {40, 40}, true);
  AddLook(button, Shop::InventoryCategoryTypeInterface::selectedKey, selected);
  AddLook(button, Shop::InventoryCategoryTypeInterface::unselectedKey, unselected);
  AddLook(button, Shop::InventoryCategoryTypeInterface::newRewardKey, badge);
}

// The well itself carries the shelf and is its collider, while the entries go into an inner object
// that has the grid. Keeping the two apart lets the grid arrange the entries without touching the
// well's frame.
ClickShelf& ShelfWell(SceneObject& parent, const char* name, UI::Vector2 position, UI::Vector2 size, UI::Vector2 cell,
                      int columns) {
  UI::Image& well = UI::Controls::CreatePanel(parent, name, Palette::PaperShade);
  UI::Controls::RoundCorners(well);
  UI::RectTransform::Of(well.GetSceneObject()).Place(centre, centre, position, size);
  UI::RectTransform& items = UI::RectTransform::CreateObject("Items", &well.GetSceneObject());
  // The inset of 14 on each side leaves 672 of a 700 wide well. Three item tiles of 200 with two
  // gaps of 12 take 624, so they fit.
  items.Stretch({14.0f, 14.0f}, {14.0f, 14.0f});
  auto& grid = items.GetSceneObject().AddComponent<UI::GridLayoutGroup>();
  grid.SetCellSize(cell);
  grid.SetSpacing({12.0f, 12.0f});
  grid.SetConstraint(UI::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(columns);
  auto& shelf = well.GetSceneObject().AddComponent<ClickShelf>();
  shelf.shelfCollider = &UI::RectTransform::Of(well.GetSceneObject());
  shelf.shelfParent = &items.GetSceneObject();
  return shelf;
}

void BuildPurchaseScreen(SceneObject& root) {
  // The dialog goes on once the pop-up's canvas is there, which it then sorts.
  SceneObject& panel = DialogTemplates::BuildPopUp(root);
  auto& screen = root.AddComponent<PurchaseConfirmScreen>();
  UI::RectTransform::Of(panel).Place(centre, centre, {0.0f, -10.0f}, {620.0f, 540.0f});
  UI::Image& ribbon = UI::Controls::CreatePanel(panel, "Ribbon", Palette::Accent);
  ribbon.SetRaycastTarget(false);
  // Anchored to the panel's top edge by its own middle, so half of its 70 units stand out above
  // the panel.
  UI::RectTransform::Of(ribbon.GetSceneObject()).Place({0.5f, 1.0f}, centre, {0.0f, 0.0f}, {560.0f, 70.0f});
  UI::Label& title =
      Text(ribbon.GetSceneObject(), "Title", Palette::kTitleSize, Palette::TextOnDark, {0, 0}, {540, 64});
  title.SetStyle(UI::FontStyle::Bold);
  screen.titleText = &title;

  UI::Image& well = UI::Controls::CreatePanel(panel, "PictureWell", Palette::PaperShade);
  well.SetRaycastTarget(false);
  UI::RectTransform::Of(well.GetSceneObject()).Place(centre, centre, {0.0f, 88.0f}, {200.0f, 200.0f});
  UI::RawImage& picture = UI::Controls::CreateRawImage(well.GetSceneObject(), "Display");
  picture.SetRaycastTarget(false);
  UI::RectTransform::Of(picture.GetSceneObject()).Stretch({10, 10}, {10, 10});
  // Keeps the picture's proportions inside the 180 by 180 that the inset leaves of the well.
  picture.GetSceneObject().AddComponent<UI::AspectRatioFitter>().SetAspectMode(
      UI::AspectRatioFitter::AspectMode::FitInParent);
  screen.displayImage = &picture;

  UI::Label& info = Text(panel, "InfoText", Palette::kBodySize, Palette::Ink, {0.0f, -34.0f}, {560.0f, 44.0f});
  screen.infoText = &info;
  // Takes exactly the same place as the info text, so the two would overlap if both were shown
  // with text.
  UI::Label& invalid =
      Text(panel, "InvalidBuyIndicationText", Palette::kBodySize, Palette::Danger, {0.0f, -34.0f}, {560.0f, 44.0f});
  invalid.SetStyle(UI::FontStyle::Bold);
  screen.invalidBuyIndicationText = &invalid;

  UI::Image& price = Badge(panel, "Cost", Palette::Paper, centre, {0.0f, -92.0f}, {200.0f, 56.0f}, false);
  UI::RawImage& coin = UI::Controls::CreateRawImage(price.GetSceneObject(), "CurrencyTypeDisplay");
  coin.SetRaycastTarget(false);
  // The coin spans 10 to 54 from the badge's left edge. The cost text is moved 22 to the right of
  // the middle and starts at 57, just clear of it.
  UI::RectTransform::Of(coin.GetSceneObject()).Place({0.0f, 0.5f}, centre, {32.0f, 0.0f}, {44.0f, 44.0f});
  screen.currencyTypeDisplay = &coin;
  UI::Label& cost =
      Text(price.GetSceneObject(), "CostText", Palette::kTitleSize, Palette::Ink, {22.0f, 0.0f}, {130, 52});
  cost.SetStyle(UI::FontStyle::Bold);
  screen.costText = &cost;

  ButtonInterface& confirm = DialogTemplates::BuildButton(panel, "ConfirmButton", "Buy", Palette::Success);
  // Confirm and cancel stand 130 to either side of the panel's middle, 64 above its lower edge.
  UI::RectTransform::Of(confirm.GetSceneObject())
      .Place({0.5f, 0.0f}, centre, {130.0f, 64.0f}, DialogTemplates::buttonSize);
  ButtonInterface& cancel = DialogTemplates::BuildButton(panel, "CancelButton", "Cancel", Palette::InkMuted);
  UI::RectTransform::Of(cancel.GetSceneObject())
      .Place({0.5f, 0.0f}, centre, {-130.0f, 64.0f}, DialogTemplates::buttonSize);
  screen.confirmButton = &confirm;
  screen.cancelButton = &cancel;
  // Holds colours for gold and gems; another currency offered in the dialog would need an entry of
  // its own.
  screen.currencyGraphicDict = {{CurrencyManager::CurrencyType::GOLD, {{0.45f, 0.30f, 0.02f, 1.0f}}},
                                {CurrencyManager::CurrencyType::GEM, {{0.05f, 0.35f, 0.45f, 1.0f}}}};
}

}  // namespace

void ShopTemplates::AddManagers(SceneObject& host) {
  SceneObject::Create("CharacterHandler", &host)->AddComponent<CharacterHandler>();
  CharacterPreviewRenderer::AddManager(host);
}

void ShopTemplates::Register() {
  // The path is derived from the template name that ShopTab passes when it opens the dialog, so
  // both follow a change of that name.
  Platform::Engine::Templates::Register(DialogTemplates::PathOf(PurchaseConfirmScreen::templateName),
                                        BuildPurchaseScreen);
  // The lambda drops the tile reference that BuildItemTileOn returns, which the registration has
  // no use for.
  Platform::Engine::Templates::Register(itemTilePath, [](SceneObject& root) { BuildItemTileOn(root); });
  Platform::Engine::Templates::Register(categoryButtonPath, BuildCategoryButton);
}

// Mirrors Register path for path; a template added there has to be removed here too.
void ShopTemplates::Unregister() {
  Platform::Engine::Templates::Unregister(DialogTemplates::PathOf(PurchaseConfirmScreen::templateName));
  Platform::Engine::Templates::Unregister(itemTilePath);
  Platform::Engine::Templates::Unregister(categoryButtonPath);
}

// The ShopTab component sits on an object under pageParent, while its widgets go on a separate
// canvas under canvasRoot. The fields assigned below are what ties the two together, so a widget
// that is not stored in one stays out of the page's reach.
Shop::ShopTab& ShopTemplates::BuildShopPage(SceneObject& pageParent, SceneObject& canvasRoot) {
  auto& page = SceneObject::Create(shopPageName, &pageParent)->AddComponent<Shop::ShopTab>();
  MainMenu::MainMenuSceneTemplate::AsTabPage(page);
  SceneObject& canvas =
      MainMenu::MainMenuSceneTemplate::CanvasPage(canvasRoot, shopPageName, 11, true);  // over the tab bar

  // The stage on the left: the preview of the skins, or the big avatar.
  UI::Image& stage = UI::Controls::CreatePanel(canvas, "Stage", Palette::Paper);
  UI::Controls::RoundCorners(stage);
  UI::RectTransform::Of(stage.GetSceneObject()).Place(centre, centre, {-400.0f, 10.0f}, {420.0f, 520.0f});
  // Both sub-tabs get an object stretched over the same stage, so the skin preview and the avatar
  // picture share one area.
  auto& skins = UI::RectTransform::CreateObject("SkinTab", &stage.GetSceneObject())
                    .GetSceneObject()
                    .AddComponent<Shop::SkinTab>();
  UI::RectTransform::Of(skins.GetSceneObject()).Stretch();
  UI::RawImage& preview = UI::Controls::CreateRawImage(skins.GetSceneObject(), "SkinImageRender");
  preview.SetRaycastTarget(false);
  UI::RectTransform::Of(preview.GetSceneObject()).Place(centre, centre, {0.0f, 50.0f}, {400.0f, 400.0f});
  skins.skinImageRender = &preview;
  // These are template paths, not objects: the sub-tab's buttons and tiles come from the builders
  // that Register binds to them.
  skins.categoryInterfacePrefab = categoryButtonPath;
  skins.itemButtonPrefab = itemTilePath;
  // The index ties together a tag, a hint and a picture, so the order of categoryTags has to be
  // headwear, shirts, trails.
  for (int i = 0; i < 3; ++i) {
    const std::string& tag = Shop::SkinTab::categoryTags[static_cast<std::size_t>(i)];
    // The three hints lie on the same spot, and each is handed to its own category's entry.
    UI::Label& hint = Text(skins.GetSceneObject(), "Hint", Palette::kSmallSize, Palette::InkMuted, {0, 232}, {380, 40});
    hint.SetText(i == 0 ? "Hats and hair" : i == 1 ? "Shirts and suits" : "What you leave behind");
    skins.categoryGraphicDict[tag] = {tag, CategoryPicture(i), {&hint.GetSceneObject()}, {}};
  }
  auto& avatars = UI::RectTransform::CreateObject("AvatarTab", &stage.GetSceneObject())
                      .GetSceneObject()
                      .AddComponent<Shop::AvatarTab>();
  UI::RectTransform::Of(avatars.GetSceneObject()).Stretch();
  UI::RawImage& avatarPicture = UI::Controls::CreateRawImage(avatars.GetSceneObject(), "AvatarImage");
  avatarPicture.SetRaycastTarget(false);
  UI::RectTransform::Of(avatarPicture.GetSceneObject()).Place(centre, centre, {0.0f, 60.0f}, {300.0f, 300.0f});
  avatars.avatarImage = &avatarPicture;
  avatars.overrideButtonPrefab = itemTilePath;
  // ShopTab compares these two with the current tab to decide which tab button is marked.
  page.skinTab = &skins;
  page.avatarTab = &avatars;

  UI::Label& name =
      Text(stage.GetSceneObject(), "ItemNameText", Palette::kTitleSize, Palette::Ink, {0, -128}, {400, 56});
  name.SetStyle(UI::FontStyle::Bold);
  UI::Label& description =
      Text(stage.GetSceneObject(), "ItemDescriptionText", Palette::kSmallSize, Palette::InkMuted, {0, -164}, {400, 30});
  page.itemNameText = &name;
  page.itemDescriptionText = &description;
  // The button comes and goes in its holder's middle, wherever the holder stands.
  UI::RectTransform& equipHolder = UI::RectTransform::CreateObject("EquipHolder", &stage.GetSceneObject());
  equipHolder.Place(centre, centre, {0.0f, -214.0f}, {220.0f, 64.0f});
  ButtonInterface& equip =
      DialogTemplates::BuildButton(equipHolder.GetSceneObject(), "equipButton", "Equip", Palette::Success);
  // The button fills its holder, so its size and place are changed on the holder.
  UI::RectTransform::Of(equip.GetSceneObject()).Stretch();
  page.equipButton = &equip;
  UI::Image& buyLook = Badge(equip.GetSceneObject(), "BuyLook", Palette::Accent, centre, {0, 0}, {220, 64}, false);
  // Put first among the siblings so that the look lies behind the button's text instead of
  // covering it; the same goes for the other look.
  buyLook.GetSceneObject().SetAsFirstSibling();
  // "BUY" and "EQUIP" are the keywords that ShopTab::OnSelectedItemChanged switches, always one
  // against the other.
  AddLook(equip, "BUY", buyLook);
  UI::Image& equipLook = Badge(equip.GetSceneObject(), "EquipLook", Palette::Success, centre, {0, 0}, {220, 64}, false);
  equipLook.GetSceneObject().SetAsFirstSibling();
  AddLook(equip, "EQUIP", equipLook);

  // The sub-tab buttons and the close button along the top.
  const auto tabButton = [&canvas](const char* objectName, const char* text, float x) -> ButtonInterface& {
    ButtonInterface& button = DialogTemplates::BuildButton(canvas, objectName, text, Palette::Accent);
    UI::RectTransform::Of(button.GetSceneObject()).Place({0.5f, 1.0f}, centre, {x, -60.0f}, {200.0f, 64.0f});
    UI::Image& badge = Badge(button.GetSceneObject(), "NewReward", Palette::Danger, {1, 1}, {-8, -8}, {28, 28}, true);
    // The keyword is the one that ShopTab::UpdateTabButtonIndication uses when a new skin or
    // avatar is waiting in the tab that is not open.
    AddLook(button, "NEWREWARD", badge);
    return button;
  };
  // At a width of 200, middles at 40 and 260 leave a gap of 20 between the two buttons.
  page.skinSelectionTabButton = &tabButton("skinSelectionTabButton", "Skins", 40.0f);
  page.avatarSelectionTabButton = &tabButton("avatarSelectionTabButton", "Avatars", 260.0f);
  ButtonInterface& close = DialogTemplates::BuildButton(canvas, "closeButton", "Close", Palette::InkMuted);
  UI::RectTransform::Of(close.GetSceneObject()).Place({0.0f, 1.0f}, centre, {120.0f, -60.0f}, {180.0f, 64.0f});
  page.closeButton = &close;

  // The category shelf covers heights from 95 to 265 and the item shelf below it from -400 to 80,
  // which leaves 15 between them.
  page.categoryShelf = &ShelfWell(canvas, "CategoryShelf", {150.0f, 180.0f}, {700.0f, 170.0f}, {110.0f, 132.0f}, 3);
  page.itemShelf = &ShelfWell(canvas, "ItemShelf", {150.0f, -160.0f}, {700.0f, 480.0f}, {200.0f, 240.0f}, 3);
  return page;
}

// Makes the tile's object first, for callers that have only a parent; the registered template
// starts from an object that already exists.
Shop::PurchasableItemInterface& ShopTemplates::BuildItemTile(SceneObject& parent) {
  return BuildItemTileOn(UI::RectTransform::CreateObject("PurchasableItem", &parent).GetSceneObject());
}

Shop::PurchasableItemInterface& ShopTemplates::BuildItemTileOn(SceneObject& object) {
  const ShelfTemplates::CardParts parts = ShelfTemplates::BuildCardPartsOn(object, "");
  auto& tile = parts.object->AddComponent<Shop::PurchasableItemInterface>();
  // The tier's glow behind the picture.
  UI::RawImage& tierBackground = UI::Controls::CreateRawImage(*parts.well, "TierBackground");
  tierBackground.SetRaycastTarget(false);
  UI::RectTransform::Of(tierBackground.GetSceneObject()).Stretch();
  // Has to run before displayRawImage is read further down, as nothing else in this builder sets
  // it.
  ShelfTemplates::WireCard(tile, parts);
  tile.imageTierBackground = &tierBackground;
  tile.titleText = parts.title;
  // Drawn once per graphics context: the tiles share them.
  static struct {
    const Platform::Render::GraphicsContext* context = nullptr;
    Shop::PurchasableItemInterface::Pictures glows, bands;
  } tiers;
  // A change of context redraws both sets, because the old textures belong to the previous one.
  // With no context from the start the pointers are equal and the sets stay empty.
  if (tiers.context != Platform::Render::GraphicsContext::Current()) {
    tiers.context = Platform::Render::GraphicsContext::Current();
    tiers.glows = TierPictures(false);
    tiers.bands = TierPictures(true);
  }
  tile.tierBackgrounds = tiers.glows;
  tile.costHolderTierBackgrounds = tiers.bands;
  // The picture doubles as the object for the locked state; without one the list keeps its
  // default.
  if (tile.displayRawImage) tile.lockedDisplayObjects = {tile.displayRawImage.Get()};
  tile.equippedDisplayObjects = {parts.face};
  tile.equippedColor = {0.80f, 0.88f, 1.0f, 1.0f};  // a light blue face, the text stays readable

  // The cost badge over the picture's top right corner.
  UI::Image& holder =
      Badge(*parts.object, "CostHolder", Palette::Paper, {1.0f, 1.0f}, {-52.0f, -22.0f}, {96, 38}, false);
  UI::RawImage& band = UI::Controls::CreateRawImage(holder.GetSceneObject(), "TierCostBackground");
  band.SetRaycastTarget(false);
  // The inset of 2 lets the holder's paper colour show as a thin rim around the tier's band.
  UI::RectTransform::Of(band.GetSceneObject()).Stretch({2, 2}, {2, 2});
  UI::RawImage& coin = UI::Controls::CreateRawImage(holder.GetSceneObject(), "CurrencyTypeDisplay");
  coin.SetRaycastTarget(false);
  UI::RectTransform::Of(coin.GetSceneObject()).Place({0.0f, 0.5f}, centre, {18.0f, 0.0f}, {28.0f, 28.0f});
  UI::Label& cost = Text(holder.GetSceneObject(), "CostText", Palette::kSmallSize, Palette::Ink, {14, 0}, {64, 34});
  cost.SetStyle(UI::FontStyle::Bold);
  tile.costHolder = &holder.GetSceneObject();
  tile.imageTierCostBackground = &band;
  tile.currencyTypeDisplay = &coin;
  tile.costText = &cost;

  // The daily-login badge across the picture's foot.
  UI::Image& daily = Badge(*parts.object, "DailyLoginHolder", Palette::Ink, {0.5f, 0.0f}, {0, 88}, {150, 32}, false);
  UI::RawImage& dailyBand = UI::Controls::CreateRawImage(daily.GetSceneObject(), "TierDailyLoginBackground");
  dailyBand.SetRaycastTarget(false);
  UI::RectTransform::Of(dailyBand.GetSceneObject()).Stretch({2, 2}, {2, 2});
  tile.dailyLoginDaysText =
      &Text(daily.GetSceneObject(), "DailyLoginDaysText", Palette::kSmallSize, Palette::Ink, {0, 0}, {140, 30});
  tile.dailyLoginHolder = &daily.GetSceneObject();
  tile.imageTierDailyLoginBackground = &dailyBand;
  // Starts hidden, unlike the cost badge, so a tile shows a price place by default.
  daily.GetSceneObject().SetActive(false);

  // The markers: a tick when equipped, a star when new, the accent frame when selected.
  UI::Image& equipped = Badge(*parts.object, "EquippedMarker", Palette::Success, {0, 1}, {22, -22}, {40, 40}, true);
  Text(equipped.GetSceneObject(), "Tick", Palette::kBodySize, Palette::TextOnDark, {0, 0}, {36, 36}).SetText("\u2713");
  tile.equippedMarker = &equipped.GetSceneObject();
  UI::Image& featured = Badge(*parts.object, "FeaturedDisplay", Palette::Danger, {0, 1}, {30, -64}, {56, 28}, false);
  Text(featured.GetSceneObject(), "New", Palette::kSmallSize, Palette::TextOnDark, {0, 0}, {54, 26}).SetText("NEW");
  tile.featuredDisplayObject = &featured.GetSceneObject();
  // A bar 184 wide and 6 high, from 1 to 7 above the tile's foot.
  UI::Image& selection =
      Badge(*parts.object, "SelectionMarker", Palette::Accent, {0.5f, 0.0f}, {0, 4}, {184, 6}, false);
  tile.selectionMarker = &selection.GetSceneObject();
  // A new tile stands for no item yet, so it starts without marks. The tick and the "NEW" text are
  // children of their badges and are hidden with them.
  for (SceneObject* marker : {&equipped.GetSceneObject(), &featured.GetSceneObject(), &selection.GetSceneObject()})
    marker->SetActive(false);
  return tile;
}

}  // namespace TambleEngine::GraphicalInterface
