#include "front_end/hub/ShopTemplates.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "front_end/hub/CharacterPreviewRenderer.h"
#include "front_end/hub/PurchaseConfirmScreen.h"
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

constexpr UI::Vector2 centre{0.5f, 0.5f};

// The tiers' colours, plain to legendary.
constexpr std::array<UI::Color, Shop::PurchasableItemInterface::tierCount> tierColors{
    UI::Color{0.78f, 0.76f, 0.72f, 1.0f}, UI::Color{0.45f, 0.72f, 0.42f, 1.0f}, UI::Color{0.33f, 0.58f, 0.86f, 1.0f},
    UI::Color{0.62f, 0.42f, 0.82f, 1.0f}, UI::Color{0.95f, 0.55f, 0.22f, 1.0f}, UI::Color{0.98f, 0.80f, 0.20f, 1.0f}};

// A glow from the tier's colour in the middle to a darker rim, with rays
// from the fourth tier up; the cost badge's picture is the plain band.
std::shared_ptr<Platform::Render::Texture> TierPicture(int tier, bool band) {
  const int size = band ? 16 : 96;
  auto texture = std::make_shared<Platform::Render::Texture2D>(size, size);
  const UI::Color c = tierColors[static_cast<std::size_t>(tier)];
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) - 0.5f;
      const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) - 0.5f;
      const float r = std::sqrt(dx * dx + dy * dy) * 2.0f;
      float light = band ? 0.85f + 0.15f * (static_cast<float>(y) / static_cast<float>(size)) : 1.05f - 0.45f * r;
      if (!band && tier >= 3) light += 0.08f * std::max(0.0f, std::cos(std::atan2(dy, dx) * 8.0f));
      light = std::clamp(light, 0.0f, 1.2f);
      texture->SetPixel(x, y,
                        {std::min(1.0f, c.r * light), std::min(1.0f, c.g * light), std::min(1.0f, c.b * light), 1});
    }
  }
  texture->Apply(false, false);
  return texture;
}

Shop::PurchasableItemInterface::Pictures TierPictures(bool band) {
  Shop::PurchasableItemInterface::Pictures pictures;
  if (!Platform::Render::GraphicsContext::Current()) return pictures;
  for (int tier = 0; tier < Shop::PurchasableItemInterface::tierCount; ++tier)
    pictures[static_cast<std::size_t>(tier)] = TierPicture(tier, band);
  return pictures;
}

UI::Label& Text(SceneObject& parent, const char* name, float size, UI::Color color, UI::Vector2 position,
                UI::Vector2 extent) {
  UI::Label& label = UI::Controls::CreateLabel(parent, name, "", size, color);
  label.SetAlignment(UI::HorizontalAlignment::Center, UI::VerticalAlignment::Middle);
  label.SetRaycastTarget(false);
  UI::RectTransform::Of(label.GetSceneObject()).Place(centre, centre, position, extent);
  return label;
}

UI::Image& Badge(SceneObject& parent, const char* name, UI::Color color, UI::Vector2 anchor, UI::Vector2 position,
                 UI::Vector2 extent, bool round) {
  UI::Image& badge = round ? UI::Controls::CreateImage(parent, name, UI::BuiltinSprites::Circle(), color)
                           : UI::Controls::CreatePanel(parent, name, color);
  badge.SetRaycastTarget(false);
  UI::RectTransform::Of(badge.GetSceneObject()).Place(anchor, centre, position, extent);
  return badge;
}

void BuildPurchaseScreen(SceneObject& root) {
  // The dialog goes on once the pop-up's canvas is there, which it then sorts.
  SceneObject& panel = DialogTemplates::BuildPopUp(root);
  auto& screen = root.AddComponent<PurchaseConfirmScreen>();
  UI::RectTransform::Of(panel).Place(centre, centre, {0.0f, -10.0f}, {620.0f, 540.0f});
  UI::Image& ribbon = UI::Controls::CreatePanel(panel, "Ribbon", Palette::Accent);
  ribbon.SetRaycastTarget(false);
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
  picture.GetSceneObject().AddComponent<UI::AspectRatioFitter>().SetAspectMode(
      UI::AspectRatioFitter::AspectMode::FitInParent);
  screen.displayImage = &picture;

  UI::Label& info = Text(panel, "InfoText", Palette::kBodySize, Palette::Ink, {0.0f, -34.0f}, {560.0f, 44.0f});
  screen.infoText = &info;
  UI::Label& invalid =
      Text(panel, "InvalidBuyIndicationText", Palette::kBodySize, Palette::Danger, {0.0f, -34.0f}, {560.0f, 44.0f});
  invalid.SetStyle(UI::FontStyle::Bold);
  screen.invalidBuyIndicationText = &invalid;

  UI::Image& price = Badge(panel, "Cost", Palette::Paper, centre, {0.0f, -92.0f}, {200.0f, 56.0f}, false);
  UI::RawImage& coin = UI::Controls::CreateRawImage(price.GetSceneObject(), "CurrencyTypeDisplay");
  coin.SetRaycastTarget(false);
  UI::RectTransform::Of(coin.GetSceneObject()).Place({0.0f, 0.5f}, centre, {32.0f, 0.0f}, {44.0f, 44.0f});
  screen.currencyTypeDisplay = &coin;
  UI::Label& cost =
      Text(price.GetSceneObject(), "CostText", Palette::kTitleSize, Palette::Ink, {22.0f, 0.0f}, {130, 52});
  cost.SetStyle(UI::FontStyle::Bold);
  screen.costText = &cost;

  ButtonInterface& confirm = DialogTemplates::BuildButton(panel, "ConfirmButton", "Buy", Palette::Success);
  UI::RectTransform::Of(confirm.GetSceneObject())
      .Place({0.5f, 0.0f}, centre, {130.0f, 64.0f}, DialogTemplates::buttonSize);
  ButtonInterface& cancel = DialogTemplates::BuildButton(panel, "CancelButton", "Cancel", Palette::InkMuted);
  UI::RectTransform::Of(cancel.GetSceneObject())
      .Place({0.5f, 0.0f}, centre, {-130.0f, 64.0f}, DialogTemplates::buttonSize);
  screen.confirmButton = &confirm;
  screen.cancelButton = &cancel;
  screen.currencyGraphicDict = {{CurrencyManager::CurrencyType::GOLD, {{0.45f, 0.30f, 0.02f, 1.0f}}},
                                {CurrencyManager::CurrencyType::GEM, {{0.05f, 0.35f, 0.45f, 1.0f}}}};
}

}  // namespace

void ShopTemplates::AddManagers(SceneObject& host) {
  SceneObject::Create("CharacterHandler", &host)->AddComponent<CharacterHandler>();
  CharacterPreviewRenderer::AddManager(host);
}

void ShopTemplates::Register() {
  Platform::Engine::Templates::Register(DialogTemplates::PathOf(PurchaseConfirmScreen::templateName),
                                        BuildPurchaseScreen);
  Platform::Engine::Templates::Register(itemTilePath, [](SceneObject& root) { BuildItemTileOn(root); });
}

void ShopTemplates::Unregister() {
  Platform::Engine::Templates::Unregister(DialogTemplates::PathOf(PurchaseConfirmScreen::templateName));
  Platform::Engine::Templates::Unregister(itemTilePath);
}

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
  ShelfTemplates::WireCard(tile, parts);
  tile.imageTierBackground = &tierBackground;
  tile.titleText = parts.title;
  static const Shop::PurchasableItemInterface::Pictures glows = TierPictures(false);
  static const Shop::PurchasableItemInterface::Pictures bands = TierPictures(true);
  tile.tierBackgrounds = glows;
  tile.costHolderTierBackgrounds = bands;
  if (tile.displayRawImage) tile.lockedDisplayObjects = {tile.displayRawImage.Get()};
  tile.equippedDisplayObjects = {parts.face};
  tile.equippedColor = {0.80f, 0.88f, 1.0f, 1.0f};  // a light blue face, the text stays readable

  // The cost badge over the picture's top right corner.
  UI::Image& holder =
      Badge(*parts.object, "CostHolder", Palette::Paper, {1.0f, 1.0f}, {-52.0f, -22.0f}, {96, 38}, false);
  UI::RawImage& band = UI::Controls::CreateRawImage(holder.GetSceneObject(), "TierCostBackground");
  band.SetRaycastTarget(false);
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
  daily.GetSceneObject().SetActive(false);

  // The markers: a tick when equipped, a star when new, the accent frame when selected.
  UI::Image& equipped = Badge(*parts.object, "EquippedMarker", Palette::Success, {0, 1}, {22, -22}, {40, 40}, true);
  Text(equipped.GetSceneObject(), "Tick", Palette::kBodySize, Palette::TextOnDark, {0, 0}, {36, 36}).SetText("\u2713");
  tile.equippedMarker = &equipped.GetSceneObject();
  UI::Image& featured = Badge(*parts.object, "FeaturedDisplay", Palette::Danger, {0, 1}, {30, -64}, {56, 28}, false);
  Text(featured.GetSceneObject(), "New", Palette::kSmallSize, Palette::TextOnDark, {0, 0}, {54, 26}).SetText("NEW");
  tile.featuredDisplayObject = &featured.GetSceneObject();
  UI::Image& selection =
      Badge(*parts.object, "SelectionMarker", Palette::Accent, {0.5f, 0.0f}, {0, 4}, {184, 6}, false);
  tile.selectionMarker = &selection.GetSceneObject();
  for (SceneObject* marker : {&equipped.GetSceneObject(), &featured.GetSceneObject(), &selection.GetSceneObject()})
    marker->SetActive(false);
  return tile;
}

}  // namespace TambleEngine::GraphicalInterface
