// The shared-material cache: keys by shader and keyword set, lookups by
// keyword, the shared property block and the errors of missing shaders.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/MaterialManager.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/support/RenderTestSupport.h"
#include "support/ErrorLogCapture.h"

namespace {

using TambleEngine::Utility::Native::MaterialManager;
using Platform::Render::MaterialPropertyBlock;

constexpr const char* kTransparent = "TambleEngine/Play/Transparent";
constexpr const char* kUnlit = "Unlit/Color";

using ErrorLog = FoundationTest::ErrorLogCapture;

class MaterialManagerTest : public ::testing::Test {
protected:
  // The plain tests further down do not use this fixture and make the same call themselves.
  void SetUp() override { RenderTest::Context(); }
};

// The cache lives for the whole program, so each test uses keywords of its
// own and compares only what it made.
TEST_F(MaterialManagerTest, SameShaderAndKeywordSetInAnyOrderIsOneMaterial) {
  const auto first = MaterialManager::LoadMaterial(kTransparent, {"SHARE_A", "SHARE_B"});
  const auto second = MaterialManager::LoadMaterial(kTransparent, {"SHARE_B", "SHARE_A"});
  ASSERT_TRUE(first);
  // Compares the handles, so both requests must give the very same material and not two equal
  // ones.
  EXPECT_EQ(first, second);
  EXPECT_EQ(MaterialManager::LoadMaterial(kTransparent, {}), MaterialManager::LoadMaterial(kTransparent, {}));
}

TEST_F(MaterialManagerTest, OneKeywordMoreOrLessOrAnotherShaderIsANewMaterial) {
  // The set of two is compared with one keyword fewer, one more, and the same two under another
  // shader. Each must get its own cache entry.
  const auto base = MaterialManager::LoadMaterial(kTransparent, {"SIZE_A", "SIZE_B"});
  EXPECT_NE(base, MaterialManager::LoadMaterial(kTransparent, {"SIZE_A"}));
  EXPECT_NE(base, MaterialManager::LoadMaterial(kTransparent, {"SIZE_A", "SIZE_B", "SIZE_C"}));
  EXPECT_NE(base, MaterialManager::LoadMaterial(kUnlit, {"SIZE_A", "SIZE_B"}));
}

// The key compares counts and membership only, so a repeated keyword finds
// a cached set of the same length that holds it.
TEST_F(MaterialManagerTest, RepeatedKeywordMatchesASetOfTheSameLength) {
  // This set must be cached first. The repeated request also has length 2, and REPEAT_A is found
  // in the cached set both times, so it matches although REPEAT_B was never asked for.
  const auto cached = MaterialManager::LoadMaterial(kTransparent, {"REPEAT_A", "REPEAT_B"});
  EXPECT_EQ(MaterialManager::LoadMaterial(kTransparent, {"REPEAT_A", "REPEAT_A"}), cached);
}

TEST_F(MaterialManagerTest, MaterialIsNamedAfterShaderAndKeywordsWithKeywordsEnabled) {
  const auto atlas = MaterialManager::LoadMaterial(kTransparent, {"ATLAS"});
  EXPECT_EQ(atlas->Name(), "TambleEngine/Play/Transparent_ATLAS");
  EXPECT_TRUE(atlas->IsKeywordEnabled("ATLAS"));
  // Keywords are joined to the name with underscores in the order of the request that made the
  // material. A later request with another order gets the same material and therefore the same
  // name.
  const auto two = MaterialManager::LoadMaterial(kTransparent, {"SHADOWMAKER", "LINE"});
  EXPECT_EQ(two->Name(), "TambleEngine/Play/Transparent_SHADOWMAKER_LINE");
  ASSERT_TRUE(two->GetShader());
  EXPECT_EQ(two->GetShader()->Name(), kTransparent);
}

TEST_F(MaterialManagerTest, GetMaterialsByKeywordAcrossShadersInOrder) {
  // Created in the order a, b, c, but b belongs to the other shader, so the search returns a, c,
  // b.
  const auto a = MaterialManager::LoadMaterial(kTransparent, {"FIND_ME", "FIND_OTHER"});
  const auto b = MaterialManager::LoadMaterial(kUnlit, {"FIND_ME"});
  const auto c = MaterialManager::LoadMaterial(kTransparent, {"FIND_ME"});
  const auto unrelated = MaterialManager::LoadMaterial(kTransparent, {"FIND_OTHER"});

  // Shaders in the order of their first request, then creation order.
  const auto found = MaterialManager::GetMaterials({"FIND_ME"});
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], a);
  EXPECT_EQ(found[1], c);
  EXPECT_EQ(found[2], b);

  // A material must have all the keywords asked for, and may have more. The one with just FIND_ME
  // is therefore left out here, while the search above did return the one with both.
  EXPECT_EQ(MaterialManager::GetMaterials({"FIND_ME", "FIND_OTHER"}), std::vector{a});
  // No keywords means no condition, so the whole cache is returned. It can hold materials from
  // other tests, which is why membership is checked and not the size.
  const auto all = MaterialManager::GetMaterials({});
  for (const auto& material : {a, b, c, unrelated}) {
    EXPECT_NE(std::find(all.begin(), all.end(), material), all.end());
  }
}

TEST(MaterialDataTest, KeywordQueries) {
  RenderTest::Context();
  const MaterialManager::MaterialData data(kUnlit, {"ONE", "TWO"});
  EXPECT_TRUE(data.HasKeyword("ONE"));
  // Keywords are compared with regard to case.
  EXPECT_FALSE(data.HasKeyword("one"));
  EXPECT_TRUE(data.HasKeywords({}));
  EXPECT_TRUE(data.HasKeywords({"TWO", "ONE"}));
  // One missing keyword is enough to fail, even when the others are present.
  EXPECT_FALSE(data.HasKeywords({"ONE", "THREE"}));
  EXPECT_EQ(data.ShaderName(), kUnlit);
  EXPECT_EQ(data.GetKeywords(), (std::vector<std::string>{"ONE", "TWO"}));
}

TEST(MaterialContainerTest, FindInAListNeedsTheSameSet) {
  RenderTest::Context();
  MaterialManager::MaterialContainer container;
  EXPECT_EQ(container.FindMaterialData(kUnlit, {}), nullptr);
  // These references are compared by address after the second Add, so adding an entry must not
  // move the earlier ones.
  MaterialManager::MaterialData& plain = container.Add(kUnlit, {});
  MaterialManager::MaterialData& line = container.Add(kUnlit, {"LINE"});
  // This lookup wants the exact set, so an empty list finds the plain entry and not the one with
  // LINE. FindMaterialDatas below wants the listed keywords at least, so the same empty list finds
  // both.
  EXPECT_EQ(container.FindMaterialData(kUnlit, {}), &plain);
  EXPECT_EQ(container.FindMaterialData(kUnlit, {"LINE"}), &line);
  EXPECT_EQ(container.FindMaterialData(kTransparent, {"LINE"}), nullptr);
  EXPECT_EQ(container.FindMaterialDatas({}).size(), 2u);
}

TEST_F(MaterialManagerTest, MissingShaderIsLoggedAndDrawsNothing) {
  ErrorLog log;
  const auto material = MaterialManager::LoadMaterial("TambleEngine/Play/DoesNotExist", {});
  // A missing shader still gives a material, so callers need not handle a null one. It has no
  // shader, and SetPass returns null for it.
  ASSERT_TRUE(material);
  EXPECT_FALSE(material->GetShader());
  EXPECT_EQ(material->SetPass(0, nullptr), nullptr);
  EXPECT_EQ(log.errors, std::vector<std::string>{"TambleEngine.Utility.Native.MaterialManager.LoadShader: Unable to find shader."});
  // Cached like any other: asked again, it is not made (nor logged) again.
  EXPECT_EQ(MaterialManager::LoadMaterial("TambleEngine/Play/DoesNotExist", {}), material);
  EXPECT_EQ(log.errors.size(), 1u);
}

TEST_F(MaterialManagerTest, UnsupportedShaderIsLoggedAndStillUsed) {
  // The extra shader has to be registered before the load, which looks it up by name.
  RenderTest::ExtraShaders extra({{std::string("Test/Unsupported"), std::string(RenderTest::kBrokenShader)}});
  ErrorLog log;
  const auto material = MaterialManager::LoadMaterial("Test/Unsupported", {});
  // Unlike a missing shader, an unsupported one stays attached to the material; the error is
  // logged all the same.
  ASSERT_TRUE(material->GetShader());
  EXPECT_FALSE(material->GetShader()->IsSupported());
  EXPECT_EQ(log.errors, std::vector<std::string>{
                            "TambleEngine.Utility.Native.MaterialManager.LoadShader: Shader (Test/Unsupported) not supported."});
}

TEST_F(MaterialManagerTest, PropertyBlockEditsKeepTheRenderersOtherValues) {
  Platform::Render::Renderer renderer;
  // Each edit starts from the values the renderer already has, so the second call, which sets just
  // _ScaleOffset, keeps the colour from the first.
  MaterialManager::SetPropertyBlock(&renderer, [](MaterialPropertyBlock& block) { block.SetColor("_Color", {1, 0, 0, 1}); });
  MaterialManager::SetPropertyBlock(&renderer, [](MaterialPropertyBlock& block) {
    block.SetVector("_ScaleOffset", {2, 2, 0, 0});
  });
  // This is a reference to the shared block and not a copy. The values have to be checked before
  // the next GetPropertyBlock call, which changes what it shows.
  const MaterialPropertyBlock& block = MaterialManager::GetPropertyBlock(&renderer);
  EXPECT_EQ(block.GetColor("_Color"), (Platform::Render::Color{1, 0, 0, 1}));
  EXPECT_EQ(block.GetVector("_ScaleOffset"), (Platform::Render::Vector4{2, 2, 0, 0}));

  // One shared block for every call; without a renderer it comes back clear.
  EXPECT_EQ(&MaterialManager::GetPropertyBlock(nullptr), &block);
  EXPECT_TRUE(block.IsEmpty());
}

TEST_F(MaterialManagerTest, PropertyBlockWithoutRendererDoesNothing) {
  bool ran = false;
  // Without a renderer the edit callback is not run at all, so it can rely on having a real
  // target.
  MaterialManager::SetPropertyBlock(nullptr, [&](MaterialPropertyBlock&) { ran = true; });
  EXPECT_FALSE(ran);
}

}  // namespace
