// The currency bar as the player sees it: both currencies slid in at the
// top right while a burst of coins sprays out on its way to the bar.
#include <gtest/gtest.h>

#include "platform/ui/support/UIRenderSupport.h"
#include "progression/support/CurrencyFixture.h"

namespace ProgressionTest {
namespace {

class CurrencyBarScreenshotTest : public CurrencyFixture {};

TEST_F(CurrencyBarScreenshotTest, TheBarShowsBothAmountsAndABurstFliesToIt) {
  UITest::RenderContext(640, 360);
  StartShop({{"GOLD", 1250}, {"GEM", 42}});
  GI::CurrencyManager::SetVisible(true, true, true);
  Frames(40, 1.0 / 60.0);
  auto* controller = gold->currencyParticleControllerList.front();
  // A fixed walk through the range instead of chance, so the picture repeats.
  float step = 0.0f;
  controller->ps->SetRandomSource([&step](float min, float max) {
    step = step + 0.37f - static_cast<float>(static_cast<int>(step + 0.37f));
    return min + (max - min) * step;
  });
  GI::CurrencyManager::Emit(Type::GOLD, {200.0f, 140.0f, 0.0f}, Strength::BIG, 50);
  Frames(12, 1.0 / 60.0);
  RenderTest::ExpectMatchesReference(UITest::RenderUI(Platform::UI::Palette::Paper), "currency_bar",
                                     RenderTest::SourceDir() / "tests/progression/reference");
}

}  // namespace
}  // namespace ProgressionTest
