// Card templates by kind, the pools of pre-built cards, and the callbacks
// registered for entering and leaving pages of a given class, the default
// project thumbnail and the UI shader.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/support/LogCapture.h"
#include "platform/engine/Application.h"
#include "platform/engine/Templates.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Image.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIRenderer.h"
#include "shell/support/UIFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using TambleEngine::Debug;
using ActionType = UIManager::ActionType;

// Templates registered in this file add this empty element to their root, which gives the lookup
// by kind a UIElement to return.
class CardElement : public UIElement {};

// The path serves both as the template's registered name and as the key of its pool; a card's own
// name is just the last segment, "LevelCard".
constexpr const char* cardTemplate = "Cards/LevelCard";
// Differs from a scale of one on x and y, so a card reset to its template can be told from one
// reset to plain unit scale.
constexpr Platform::UI::Vector3 templateScale{0.8f, 0.8f, 1.0f};

Platform::UI::Vector3 ScaleOf(Platform::Engine::SceneObject& card) { return Platform::UI::RectTransform::Of(card).LocalScale(); }

class CardPoolTest : public UIFixture {
protected:
  // The template and initialCards are both in place before the base set-up runs, so a pool built
  // there, or at the first lookup below, finds what it has to instantiate.
  void SetUp() override {
    Platform::Engine::Templates::Register(cardTemplate, [](SceneObject& root) {
      Platform::UI::RectTransform::Of(root).SetLocalScale(templateScale);
      root.AddComponent<CardElement>();
    });
    initialCards = {{cardTemplate, 3}};
    UIFixture::SetUp();
    // A failed ASSERT in SetUp makes gtest skip the test body, so no test goes on to use a null
    // shelf; TearDown still runs.
    ASSERT_NE(PrefabInstancePool::Instance(), nullptr);  // initialised on this first lookup, if not before
    shelf = SceneObject::Create("Shelf");
  }

  // The template registry and the pool are reached through static calls and would outlast this
  // fixture object, so both are cleared before the next test's SetUp fills them again.
  void TearDown() override {
    Platform::Engine::Templates::Unregister(cardTemplate);
    PrefabInstancePool::ResetForTests();
    UIFixture::TearDown();
  }

  // Takes a snapshot, in child order, of the cards now under the pool object. Cards handed out
  // have moved to another parent and are missing from a later snapshot, while the pointers in an
  // earlier one stay as they were.
  std::vector<SceneObject*> Prebuilt() const {
    std::vector<SceneObject*> cards;
    for (std::size_t i = 0; i < poolObject->ChildCount(); ++i) cards.push_back(poolObject->Child(i));
    return cards;
  }

  // Takes one card with the shelf as its new parent. It builds a new card once the pool is empty,
  // so a non-null result does not prove that the card was pooled.
  SceneObject* Take() { return PrefabInstancePool::GetPrefabInstance(cardTemplate, shelf); }

  SceneObject* shelf = nullptr;
};

// The pool works as a stack. With children 0, 1 and 2, the first three requests give 2, 1 and 0,
// and the fourth finds nothing left and builds a card that the pool does not own.
TEST_F(CardPoolTest, APoolOfThreeHandsOutItsThreeCardsThenANewOneAndTakesBackOnlyItsOwn) {
  const std::vector<SceneObject*> prebuilt = Prebuilt();
  ASSERT_EQ(prebuilt.size(), 3u);
  EXPECT_FALSE(poolObject->ActiveSelf());  // pooled cards stay inactive
  EXPECT_FALSE(prebuilt[0]->ActiveInHierarchy());

  SceneObject* first = Take();
  SceneObject* second = Take();
  SceneObject* third = Take();
  SceneObject* fourth = Take();
  EXPECT_EQ((std::vector<SceneObject*>{first, second, third}),
            (std::vector<SceneObject*>{prebuilt[2], prebuilt[1], prebuilt[0]}));
  ASSERT_NE(fourth, nullptr);
  // The fourth card must be a new object, not one of the three handed out a second time.
  EXPECT_EQ(std::count(prebuilt.begin(), prebuilt.end(), fourth), 0);
  EXPECT_EQ(first->Parent(), shelf);
  // Moving under the shelf is what makes the card active in the hierarchy, since its former parent
  // is inactive.
  EXPECT_TRUE(first->ActiveInHierarchy());
  EXPECT_EQ(PrefabInstancePool::Pool(cardTemplate)->Count(), 0);

  // The pool refuses a card it did not pre-build and leaves it under its present parent, so the
  // caller still has to deal with it after a false result.
  EXPECT_FALSE(PrefabInstancePool::ReturnPrefabInstance(*fourth));
  EXPECT_EQ(fourth->Parent(), shelf);
  // The order of return matters: third goes back last and so lies on top for the final Take.
  for (SceneObject* card : {first, second, third}) EXPECT_TRUE(PrefabInstancePool::ReturnPrefabInstance(*card));
  // A second return is refused rather than stored twice; otherwise the count below would be 4, and
  // two later requests could get the same card.
  EXPECT_FALSE(PrefabInstancePool::ReturnPrefabInstance(*third));  // already back
  EXPECT_EQ(PrefabInstancePool::Pool(cardTemplate)->Count(), 3);
  EXPECT_EQ(third->Parent(), poolObject);
  EXPECT_EQ(Take(), third);  // the last one given back
}

// A card that its user renamed and rescaled must come out of the pool looking like its template
// again. The test checks this after a full return and retake, so it does not fix which of the two
// steps does the reset.
TEST_F(CardPoolTest, ATakenCardHasTheTemplatesNameAndScale) {
  SceneObject* card = Take();
  EXPECT_EQ(card->Name(), "LevelCard");
  EXPECT_EQ(ScaleOf(*card), templateScale);
  card->SetName("LevelCard(Clone)_3");
  Platform::UI::RectTransform::Of(*card).SetLocalScale({2.0f, 0.5f, 1.0f});  // as a shelf's drag does
  ASSERT_TRUE(PrefabInstancePool::ReturnPrefabInstance(*card));
  // Getting the same object back shows that the name and scale checked next were reset, not that a
  // fresh card was built.
  EXPECT_EQ(Take(), card);
  EXPECT_EQ(card->Name(), "LevelCard");
  EXPECT_EQ(ScaleOf(*card), templateScale);

  while (!PrefabInstancePool::Pool(cardTemplate)->Empty()) Take();
  EXPECT_EQ(Take()->Name(), "LevelCard");  // a new one, without a copy suffix
}

// Neither call may change what is pooled: a count of zero is refused with an error, and a path
// with no registered template leaves no pool behind.
TEST_F(CardPoolTest, FillingAPoolWithNothingIsLogged) {
  TestSupport::LogCapture captured;
  // The pool for this path already holds three cards, so the count of 3 below also shows that a
  // refused call leaves an existing pool alone.
  PrefabInstancePool::PopulatePool(cardTemplate, 0);
  PrefabInstancePool::PopulatePool("Cards/Missing", 2);
  EXPECT_EQ(Prebuilt().size(), 3u);
  EXPECT_TRUE(captured.Contains(
      "TambleEngine.GraphicalInterface.PrefabInstancePool.PopulatePool: Unable to pool: Cards/LevelCard with count: 0",
      Debug::LogType::Error));
  EXPECT_EQ(PrefabInstancePool::Pool("Cards/Missing"), nullptr);
}

// Follows a card from its kind, through the template path listed for that kind, to the pool kept
// under that path.
TEST_F(CardPoolTest, CardsComeByKindFromThePool) {
  InitializeUI();
  constexpr const char* rewardTemplate = "Cards/RewardCard";
  Platform::Engine::Templates::Register(rewardTemplate, [](SceneObject& root) { root.AddComponent<CardElement>(); });
  PrefabInstancePool::PopulatePool(rewardTemplate, 1);
  // Peek shows the next card without removing it, so the lookup below can be compared with that
  // very object.
  SceneObject* pooled = PrefabInstancePool::Pool(rewardTemplate)->Peek();
  // The kind gets a list with a single path, which leaves no choice about the template used.
  UIManager::Instance()->InterfaceDictionary()[UIManager::InterfaceObjectType::DAILYLOGIN] = {rewardTemplate};
  UIElement* card = UIManager::GetInterfaceObject(UIManager::InterfaceObjectType::DAILYLOGIN, shelf);
  // Unregistered before the assertions, because a failing ASSERT_NE leaves the test at once and
  // would keep the template registered for later tests.
  Platform::Engine::Templates::Unregister(rewardTemplate);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(&card->GetSceneObject(), pooled);
  EXPECT_EQ(card->GetSceneObject().Parent(), shelf);

  // Capturing starts only here, so the error count covers just the two failed lookups that follow.
  TestSupport::LogCapture captured;
  EXPECT_EQ(UIManager::GetInterfaceObject(UIManager::InterfaceObjectType::NONE, shelf), nullptr);
  EXPECT_EQ(UIManager::GetInterfaceObject(UIManager::InterfaceObjectType::REWARD, shelf), nullptr);
  EXPECT_EQ(captured.Count(Debug::LogType::Error), 2u);
  EXPECT_TRUE(captured.Contains("UIManager: You tried getting a non valid buttontype.", Debug::LogType::Error));
}

// The tests move between pages with GoTo and compare the recorded names, so both the order and the
// number of calls count.
class PageCallbackTest : public ShopFixture {
protected:
  // A callback that writes its name into the calls.
  UIManager::Callback Named(const std::string& name) {
    // The name is captured by value because the argument is often a temporary string that is gone
    // before the callback fires. The fixture is captured by pointer, so the callback must not fire
    // after the test object is destroyed.
    return UIManager::Callback([this, name] { calls.push_back(name); });
  }

  std::vector<std::string> calls;
};

// Five registrations are made, but entering the shop fires only the three for ShopPage itself;
// those for TestPage and SaleShopPage stay silent. The last argument says whether a registration
// survives its first call.
TEST_F(PageCallbackTest, EnterCallbacksFireForTheExactClassNewestFirst) {
  UIManager::RegisterUIObjectAction<TestSupport::ShopPage>(ActionType::ONENTER, Named("first"), false);
  UIManager::RegisterUIObjectAction<TestSupport::ShopPage>(ActionType::ONENTER, Named("second"), false);
  UIManager::RegisterUIObjectAction<TestSupport::TestPage>(ActionType::ONENTER, Named("base class"), false);
  UIManager::RegisterUIObjectAction<TestSupport::SaleShopPage>(ActionType::ONENTER, Named("derived class"), false);
  UIManager::RegisterUIObjectAction<TestSupport::ShopPage>(ActionType::ONENTER, Named("repeating"), true);
  menu->GoTo();
  shop->GoTo();
  EXPECT_EQ(calls, (std::vector<std::string>{"repeating", "second", "first"}));
  // Of the five registrations, the two single-use ones that fired are gone, which leaves the
  // TestPage, SaleShopPage and repeating ones.
  EXPECT_EQ(UIManager::Instance()->Callbacks(ActionType::ONENTER).size(), 3u);
  // Goes elsewhere first so that the next move is a real new entry to the shop; only the repeating
  // callback is left to answer it.
  home->GoTo();
  shop->GoTo();
  EXPECT_EQ(calls, (std::vector<std::string>{"repeating", "second", "first", "repeating"}));
}

// Leave callbacks are matched against the page being left, not the one being opened, and run
// newest first like the enter ones.
TEST_F(PageCallbackTest, LeaveCallbacksFireForThePageRequestedBeforeTheMove) {
  UIManager::RegisterUIObjectAction<TestSupport::HomePage>(ActionType::ONLEAVE, Named("home left"), false);
  UIManager::RegisterUIObjectAction<TestSupport::HomePage>(ActionType::ONLEAVE, Named("home left again"), false);
  menu->GoTo();  // leaves Menu for Home: nothing for Home yet
  EXPECT_EQ(calls, std::vector<std::string>{});
  settings->GoTo();
  EXPECT_EQ(calls, (std::vector<std::string>{"home left again", "home left"}));
  // Both registrations were single-use, so the list is empty once they have fired.
  EXPECT_TRUE(UIManager::Instance()->Callbacks(ActionType::ONLEAVE).empty());
}

// Callbacks may change the registrations while these are being run, so the loop that runs them has
// to cope with entries vanishing under it.
TEST_F(PageCallbackTest, ACallbackThatUnregistersOthersSkipsThem) {
  const UIManager::Callback older = Named("older");
  UIManager::RegisterUIObjectAction<TestSupport::ShopPage>(ActionType::ONENTER, older, true);
  // Registered after the older one and therefore run before it. Its call removes every ShopPage
  // enter registration, its own included, so the older callback is gone before its turn.
  const UIManager::Callback clearing([&] {
    calls.push_back("clearing");
    UIManager::UnRegisterUIObjectActionsOfType<TestSupport::ShopPage>(ActionType::ONENTER);
  });
  UIManager::RegisterUIObjectAction<TestSupport::ShopPage>(ActionType::ONENTER, clearing, true);
  menu->GoTo();
  shop->GoTo();
  EXPECT_EQ(calls, std::vector<std::string>{"clearing"});
}

// The class argument plays no part in the match: SettingsPage has no registration here, yet the
// call removes one that holds the same callback. Only one entry goes per call, the newest, so
// HomePage's is removed and ShopPage's stays.
TEST_F(PageCallbackTest, UnregisteringOneCallbackMatchesTheCallbackWhateverTheClass) {
  const UIManager::Callback shared = Named("shared");
  UIManager::RegisterUIObjectAction<TestSupport::ShopPage>(ActionType::ONENTER, shared, true);
  UIManager::RegisterUIObjectAction<TestSupport::HomePage>(ActionType::ONENTER, shared, true);
  UIManager::UnRegisterUIObjectSpecificActionOfType<TestSupport::SettingsPage>(ActionType::ONENTER, shared);
  const auto& remaining = UIManager::Instance()->Callbacks(ActionType::ONENTER);
  ASSERT_EQ(remaining.size(), 1u);  // only the newest registration went
  EXPECT_EQ(remaining.front()->UIObjectType(), std::type_index(typeid(TestSupport::ShopPage)));

  TestSupport::LogCapture captured;
  // A default-constructed callback counts as null; the call logs an error instead of matching
  // anything.
  UIManager::UnRegisterUIObjectSpecificActionOfType<TestSupport::ShopPage>(ActionType::ONENTER, UIManager::Callback());
  EXPECT_TRUE(captured.Contains(
      "TambleEngine.GraphicalInterface.UIManager: Something was null so couldn't unregister callbacks.",
      Debug::LogType::Error));
}

// Registering for UIObject itself logs an error, and a page move does not fire it. The ShopPage
// leave callback stays silent because the shop is never opened, so it is still waiting when the
// unload clears both lists.
TEST_F(PageCallbackTest, ARegistrationForANonPageClassNeverFiresAndSceneUnloadsClearAll) {
  TestSupport::LogCapture captured;
  UIManager::RegisterUIObjectAction<UIObject>(ActionType::ONENTER, Named("page base"), false);
  UIManager::RegisterUIObjectAction<TestSupport::ShopPage>(ActionType::ONLEAVE, Named("leave"), false);
  EXPECT_TRUE(captured.Contains(
      "TambleEngine.GraphicalInterface.UIManager+UIObjectAction: Make sure that the given type is of UIObject type.",
      Debug::LogType::Error));
  menu->GoTo();
  EXPECT_EQ(calls, std::vector<std::string>{});
  UIManager::Instance()->OnSceneUnloaded();
  EXPECT_TRUE(UIManager::Instance()->Callbacks(ActionType::ONENTER).empty());
  EXPECT_TRUE(UIManager::Instance()->Callbacks(ActionType::ONLEAVE).empty());
}

}  // namespace

namespace {

// Adds a graphics context to the UI fixture, because these tests create textures and read their
// pixels back.
class ProjectDefaultThumbnailTest : public UIFixture {
protected:
  void SetUp() override {
    UIFixture::SetUp();
    // Static, so the first test creates the context and the later ones share it; it is not torn
    // down between tests.
    static std::unique_ptr<Platform::Render::GraphicsContext> context;
    if (!context) context = Platform::Render::GraphicsContext::CreateOffscreen(16, 16);
  }

  static UIManager& Manager() { return *UIManager::Instance(); }
};

}  // namespace

// Callers own what they get: each read makes a separate texture, so changing or destroying one
// must not reach the manager's source or other copies.
TEST_F(ProjectDefaultThumbnailTest, EveryReadIsANewCopyOfTheShippedPicture) {
  // The picture is decoded here directly from the assets folder, giving a reference that does not
  // pass through the manager.
  const auto shipped = Platform::Render::ImageCodec::LoadPng(Platform::Engine::Application::StreamingAssetsPath() /
                                                             UIManager::projectDefaultThumbnailPath);
  ASSERT_TRUE(shipped.has_value());
  const auto first = Manager().ProjectDefaultThumbnail();
  const auto second = Manager().ProjectDefaultThumbnail();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  for (const auto& copy : {first, second}) {
    EXPECT_EQ(copy->Width(), shipped->width);
    EXPECT_EQ(copy->Height(), shipped->height);
    EXPECT_FALSE(copy->IsReadable());
    EXPECT_FALSE(copy->HasMipChain());
    EXPECT_EQ(copy->GetFilterMode(), Platform::Render::FilterMode::Bilinear);
    // The copies are not readable from the processor, so their pixels are fetched back from the
    // graphics side for the comparison.
    EXPECT_EQ(copy->ReadBackPixels(), shipped->pixels);
  }
  // A caller destroying its copy leaves the next reads whole.
  first->Destroy();
  EXPECT_EQ(Manager().ProjectDefaultThumbnail()->ReadBackPixels(), shipped->pixels);
}

// A thumbnail set by hand takes the place of the shipped picture, and its copy keeps the format,
// name and pixels.
TEST_F(ProjectDefaultThumbnailTest, AnAuthoredThumbnailIsCopiedInItsOwnFormat) {
  auto authored = std::make_shared<Platform::Render::Texture2D>(3, 2, Platform::Render::TextureFormat::RGB24);
  // Every alpha is 255 because RGB24 stores none; any other value could not come back equal. The
  // six entries fill the 3 by 2 texture.
  const std::vector<Platform::Render::Color32> pixels = {{10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 255},
                                                         {1, 2, 3, 255},    {4, 5, 6, 255},    {7, 8, 9, 255}};
  authored->SetPixels32(pixels);
  authored->SetName("Authored");
  authored->Apply(false, true);  // only the graphics card holds it
  Manager().SetProjectDefaultThumbnail(authored);
  const auto copy = Manager().ProjectDefaultThumbnail();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, authored);
  EXPECT_EQ(copy->Format(), Platform::Render::TextureFormat::RGB24);
  EXPECT_EQ(copy->Name(), "Authored");
  EXPECT_EQ(copy->ReadBackPixels(), pixels);
}

// The assets path is static state. It is put back straight after the read, and since EXPECT_EQ
// does not end the test on failure, later tests get the right folder either way.
TEST_F(ProjectDefaultThumbnailTest, AMissingShippedPictureIsLoggedAndGivesNone) {
  const auto assets = Platform::Engine::Application::StreamingAssetsPath();
  Platform::Engine::Application::SetStreamingAssetsPath(assets / "no-such-folder");
  TestSupport::LogCapture captured;
  EXPECT_EQ(Manager().ProjectDefaultThumbnail(), nullptr);
  Platform::Engine::Application::SetStreamingAssetsPath(assets);
  EXPECT_EQ(captured.Count(Debug::LogType::Error), 1u);
}

TEST_F(ProjectDefaultThumbnailTest, InitGivesTheDefaultCanvasMaterialTheAuthoredShader) {
  // Set before Init, which hands the name on to the renderer.
  Manager().defaultUIShader = "Unlit/Texture";
  Manager().Init();
  EXPECT_EQ(Platform::UI::UIRenderer::DefaultShader(), "Unlit/Texture");
  // The default shader is held statically by the renderer, so it is reset here to keep it from
  // leaking into later tests.
  Platform::UI::UIRenderer::SetDefaultShader("");
  EXPECT_EQ(Platform::UI::UIRenderer::DefaultShader(), Platform::UI::UIRenderer::kDefaultShaderName);
}
