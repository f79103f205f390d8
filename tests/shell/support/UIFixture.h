// The shell fixture with the real UI handler as the sections' page handler,
// the utility's routine hosts, an adopted persistent host carrying the UI
// manager, the card pool and the safe area (beside a recording manager
// "m1"), the interface manager with its two roots, recorders of the UI
// services and the loading screen, and helpers to add pages (each with a
// canvas page of the same name) and to initialise the scene's UI.
#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/scenes/GraphicalInterfaceManager.h"
#include "shell/pages/PageHandler.h"
#include "shell/pages/PrefabInstancePool.h"
#include "shell/pages/SafeAreaManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/pages/UIHandler.h"
#include "shell/pages/UIManager.h"
#include "shell/pages/UIObject.h"
#include "shell/pages/UIPage.h"
#include "shell/services/UIServices.h"
#include "shell/utility/UtilityCoroutine.h"
#include "shell/support/RecordingUIServices.h"
#include "shell/support/ShellFixture.h"
#include "shell/support/TestPages.h"

class UIFixture : public ShellTest::ShellFixture {
protected:
  using SceneObject = Platform::Engine::SceneObject;

  void SetUp() override {
    using namespace TambleEngine::GraphicalInterface;
    ShellFixture::SetUp();
    PageHandler::Install(nullptr);  // the UI handler
    Utility::TryInitialize();
    log = std::make_shared<TestSupport::EventLog>();
    UIServices::Install(std::make_unique<TestSupport::RecordingUIServices>(log));
    auto screens = std::make_unique<TestSupport::RecordingLoadingScreens>(log);
    loading = screens.get();
    LoadingScreenManager::Install(std::move(screens));

    SceneObject& host = MakeHost({1});
    SceneObject::Create("UIManager", &host)->AddComponent<UIManager>();
    poolObject = SceneObject::Create("PrefabInstancePool", &host);
    poolObject->AddComponent<PrefabInstancePool>().InitialPrefabs() = initialCards;
    SceneObject::Create("SafeAreaManager", &host)->AddComponent<SafeAreaManager>();
    Utility::Coroutine::SafeStartCoroutine(ScenePersistent::InitializeIE(), true);

    SceneObject* managerObject = SceneObject::Create("GraphicalInterfaceManager");
    auto& manager = managerObject->AddComponent<GraphicalInterfaceManager>();
    rootUIPages = SceneObject::Create("rootUIPages", managerObject);
    rootUIObjects = SceneObject::Create("rootUIObjects", managerObject);
    manager.rootUIPages = rootUIPages->GetHandle();
    manager.rootUIObjects = rootUIObjects->GetHandle();
  }

  void TearDown() override {
    using namespace TambleEngine::GraphicalInterface;
    UIHandler::UnPause();
    if (UIHandler::IsInit()) UIHandler::UnInitialize();
    UIHandler::ResetForTests();
    PrefabInstancePool::ResetForTests();
    UIServices::Install(nullptr);
    ShellFixture::TearDown();
  }

  // A page under `parent` (or the page root) and its canvas page.
  template <class T>
  T& AddPage(const std::string& name, TambleEngine::GraphicalInterface::UIObject* parent = nullptr) {
    SceneObject* object = SceneObject::Create(name, parent ? &parent->GetSceneObject() : rootUIObjects);
    T& page = object->AddComponent<T>();
    page.log = log;
    AddCanvasPage(name, rootUIPages);
    return page;
  }

  // A canvas page: a screen canvas with the page element.
  static TambleEngine::GraphicalInterface::UIPage& AddCanvasPage(const std::string& name, SceneObject* parent) {
    SceneObject& object = Platform::UI::RectTransform::CreateObject(name, parent).GetSceneObject();
    object.AddComponent<Platform::UI::Canvas>();
    return object.AddComponent<TambleEngine::GraphicalInterface::UIPage>();
  }

  // Runs frames until the UI has initialised (bounded); returns the frames it took.
  int InitializeUI() {
    TambleEngine::GraphicalInterface::UIHandler::Initialize();
    int frames = 0;
    while (!TambleEngine::GraphicalInterface::UIHandler::IsInit() && frames < 100) {
      Frames(1);
      ++frames;
    }
    return frames;
  }

  // Names of the pages whose canvas page is shown, sorted.
  std::vector<std::string> Visible() const {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < rootUIPages->ChildCount(); ++i) {
      if (rootUIPages->Child(i)->ActiveSelf()) names.push_back(rootUIPages->Child(i)->Name());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  static std::string Current() {
    const auto* page = TambleEngine::GraphicalInterface::UIObject::CurrentUIObject();
    return page ? page->GetSceneObject().Name() : "none";
  }

  // The page hooks logged since the last call (entries like "Shop.OnEnter").
  std::vector<std::string> TakeHooks() {
    std::vector<std::string> hooks;
    for (const std::string& entry : *log) {
      if (entry.find(".On") != std::string::npos) hooks.push_back(entry);
    }
    log->clear();
    return hooks;
  }

  // Set by a derived fixture before this SetUp: what the card pool pre-builds.
  std::vector<TambleEngine::GraphicalInterface::PrefabInstancePool::InitialPrefab> initialCards;

  std::shared_ptr<TestSupport::EventLog> log;
  TestSupport::RecordingLoadingScreens* loading = nullptr;
  SceneObject* poolObject = nullptr;
  SceneObject* rootUIPages = nullptr;
  SceneObject* rootUIObjects = nullptr;
};

// Seven pages: a tab bar Menu (passing on to Home) with the tabs Home and
// Shop, the Shop's pass-through Offer leading to Checkout, the stand-alone
// Settings, and an exclude-protected Currency bar that Menu brings along.
class ShopFixture : public UIFixture {
protected:
  void SetUp() override {
    using namespace TestSupport;
    UIFixture::SetUp();
    menu = &AddPage<MenuPage>("Menu");
    home = &AddPage<HomePage>("Home", menu);
    shop = &AddPage<ShopPage>("Shop", menu);
    offer = &AddPage<OfferPage>("Offer", shop);
    checkout = &AddPage<CheckoutPage>("Checkout", shop);
    settings = &AddPage<SettingsPage>("Settings");
    currency = &AddPage<CurrencyPage>("Currency");

    menu->SetPassGoTo(home);
    menu->MoveUIExceptions().emplace_back(currency);
    for (TestPage* tab : {static_cast<TestPage*>(home), static_cast<TestPage*>(shop)}) {
      tab->GetMoveUIType().excludeAll = false;
      tab->GetMoveUIType().excludeSiblings = true;
    }
    offer->SetPassGoTo(checkout);
    offer->GetMoveUIType().excludeAll = false;
    offer->GetMoveUIType().excludeParent = true;
    checkout->GetMoveUIType().excludeAll = false;
    checkout->GetMoveUIType().excludeSiblings = true;
    currency->GetMoveUIType().excludeAll = false;
    currency->GetMoveUIType().isExcludeProtected = true;
    ASSERT_LT(InitializeUI(), 100);
    log->clear();
  }

public:
  TestSupport::MenuPage* menu = nullptr;
  TestSupport::HomePage* home = nullptr;
  TestSupport::ShopPage* shop = nullptr;
  TestSupport::OfferPage* offer = nullptr;
  TestSupport::CheckoutPage* checkout = nullptr;
  TestSupport::SettingsPage* settings = nullptr;
  TestSupport::CurrencyPage* currency = nullptr;
};
