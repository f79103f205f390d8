// Pages that write their hooks into the event log ("Shop.OnEnter",
// "Shop.OnLeave(Settings)") and can be given work to do on entry.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/pages/UIObject.h"
#include "shell/support/RecordingUIServices.h"

namespace TestSupport {

class TestPage : public TambleEngine::GraphicalInterface::UIObject {
public:
  std::shared_ptr<EventLog> log;
  std::function<void()> onEnter;
  int updateCalls = 0;

  void UpdateCall() override { ++updateCalls; }

protected:
  void OnEnter() override {
    UIObject::OnEnter();
    Record("OnEnter");
    if (onEnter) onEnter();
  }
  void OnGoTo() override { Record("OnGoTo"); }
  void OnBack() override { Record("OnBack"); }
  void OnLeave(UIObject* next) override {
    Record("OnLeave(" + (next ? next->GetSceneObject().Name() : std::string("none")) + ")");
  }

private:
  void Record(const std::string& hook) {
    if (log) log->push_back(GetSceneObject().Name() + "." + hook);
  }
};

// An element that counts its hooks.
class CountingElement : public TambleEngine::GraphicalInterface::UIElement {
public:
  int startUps = 0, inits = 0, unloads = 0, shown = 0, hidden = 0, clears = 0, softResets = 0;

protected:
  void OnStartUp() override { ++startUps; }
  void OnInit() override { ++inits; }
  void OnUnload() override { ++unloads; }
  void OnSetActive() override { ++shown; }
  void OnSetInactive() override { ++hidden; }
  void OnClear() override { ++clears; }
  void OnSoftReset() override { ++softResets; }
};

// Distinct classes, for the lookups and page callbacks that match exact types.
class MenuPage : public TestPage {};
class HomePage : public TestPage {};
class ShopPage : public TestPage {};
class SaleShopPage : public ShopPage {};
class OfferPage : public TestPage {};
class CheckoutPage : public TestPage {};
class SettingsPage : public TestPage {};
class CurrencyPage : public TestPage {};

}  // namespace TestSupport
