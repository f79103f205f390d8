// Shaders by name: lookup, the file syntax (passes, blending, defaults),
// keyword variants and shaders that do not build.
#include <gtest/gtest.h>

#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "support/Meshes.h"
#include "support/RenderTestSupport.h"

namespace {

using namespace Platform::Render;

// Looks shaders up by name or builds them from source, then checks their passes, keyword variants
// and error handling. Where the result has to be seen, Draw covers the whole screen with a
// material and Centre reads one pixel back. A material supplies keywords and property values, and
// SetPass turns its keyword set into a program of the shader, or nullptr if that did not build.
// SetUp clears to black, so a draw that does nothing leaves the centre black.
class ShaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    RenderTest::Context();
    Graphics::Clear(false, true, Color::Black());
  }
  static Color32 Centre() { return Graphics::ReadPixels({32, 32, 1, 1})[0]; }
  void Draw(const Material& material) { Graphics::DrawMeshNow(*RenderTest::Quad(2, 2), Matrix4x4::Identity(), material); }
};

TEST_F(ShaderTest, FindCachesByNameAndRefusesOtherPaths) {
  const auto shader = Shader::Find("Unlit/Color");
  ASSERT_TRUE(shader);
  EXPECT_TRUE(shader->IsSupported()) << shader->ErrorLog();
  // The same object must come back, not an equal shader built again.
  EXPECT_EQ(shader, Shader::Find("Unlit/Color"));
  EXPECT_EQ(Shader::Find("unlit/color"), nullptr);  // exact, case-sensitive
  // A name is not a free path: parent steps, absolute paths, doubled slashes and backslashes find
  // nothing, even where the path would lead to an existing shader file.
  for (const char* name : {"", "Missing/Shader", "../shaders/Unlit/Color", "/etc/passwd", "Unlit//Color",
                           "Unlit\\Color", "./Unlit/Color"}) {
    EXPECT_EQ(Shader::Find(name), nullptr) << name;
  }
}

TEST_F(ShaderTest, EveryShippedShaderBuilds) {
  for (const char* name : {"Hidden/Blit", "Unlit/Color", "Unlit/Texture", "TambleEngine/Play/Transparent",
                           "TambleEngine/Edit/GetPixel", "TambleEngine/Edit/Draw", "TambleEngine/Edit/DeltaEThreshold"}) {
    const auto shader = Shader::Find(name);
    ASSERT_TRUE(shader) << name;
    EXPECT_TRUE(shader->IsSupported()) << name << ": " << shader->ErrorLog();
  }
}

TEST_F(ShaderTest, ShaderThatDoesNotBuildIsFoundButUnsupported) {
  RenderTest::ExtraShaders extra({{std::string("Test/Broken"), std::string(RenderTest::kBrokenShader)}});
  const auto shader = Shader::Find("Test/Broken");
  ASSERT_TRUE(shader);
  EXPECT_FALSE(shader->IsSupported());
  // The log has to name the undeclared identifier, so that whoever wrote the shader can find the
  // mistake.
  EXPECT_NE(shader->ErrorLog().find("undefined_thing"), std::string::npos) << shader->ErrorLog();
  Material material(shader);
  EXPECT_EQ(material.SetPass(0, nullptr), nullptr);
  Draw(material);  // draws nothing, fails nothing
  EXPECT_EQ(Centre(), (Color32{0, 0, 0, 255}));
}

// The text before the first #pass, with the default and the vertex stage, is shared by both
// passes. Base overwrites the target with _Amount in red; Add adds _Amount in blue, or in green
// when GREEN is defined.
constexpr const char* kTwoPassShader = R"(
#include "Common.glsl"
#pragma default _Amount 0.25
uniform float _Amount;
#ifdef VERTEX
void main() { gl_Position = ObjectToClip(a_Position); }
#endif
#pass Base
#pragma blend off
#ifdef FRAGMENT
out vec4 fragColor;
void main() { fragColor = vec4(_Amount, 0.0, 0.0, 1.0); }
#endif
#pass Add
#pragma blend additive
#ifdef FRAGMENT
out vec4 fragColor;
void main() {
#ifdef GREEN
  fragColor = vec4(0.0, _Amount, 0.0, 1.0);
#else
  fragColor = vec4(0.0, 0.0, _Amount, 1.0);
#endif
}
#endif
)";

TEST_F(ShaderTest, PassesBlendingDefaultsAndKeywords) {
  const auto shader = Shader::FromSource("Test/TwoPass", kTwoPassShader);
  ASSERT_TRUE(shader->IsSupported()) << shader->ErrorLog();
  ASSERT_EQ(shader->PassCount(), 2);
  EXPECT_EQ(shader->PassName(1), "Add");

  Material material(shader);
  Draw(material);  // both passes, the second added on top, the default amount
  // 0.25 * 255 = 63.75, stored as 64: red from Base and blue from Add.
  EXPECT_EQ(Centre(), (Color32{64, 0, 64, 255}));

  material.SetFloat("_Amount", 1);
  material.EnableKeyword("GREEN");
  Draw(material);
  // Base does not blend, so it replaces the earlier picture with full red before Add puts full
  // green on top. Blue left over from the first draw would show here.
  EXPECT_EQ(Centre(), (Color32{255, 255, 0, 255}));

  // The block wins over the material; one pass alone.
  MaterialPropertyBlock block;
  block.SetFloat("_Amount", 0.5f);
  // Pass 0 alone leaves out Add, and the block's 0.5 replaces the material's 1: 0.5 * 255 = 127.5,
  // stored as 128.
  Graphics::DrawMeshNow(*RenderTest::Quad(2, 2), Matrix4x4::Identity(), material, 0, &block);
  EXPECT_EQ(Centre(), (Color32{128, 0, 0, 255}));
}

// One program per pass and keyword set, built once: materials with the same
// keywords in any order share it.
TEST_F(ShaderTest, ProgramsAreCachedPerKeywordSet) {
  const auto shader = Shader::Find("TambleEngine/Play/Transparent");
  Material first(shader), second(shader), other(shader);
  first.EnableKeyword("LINE");
  first.EnableKeyword("ATLAS");
  second.EnableKeyword("ATLAS");
  second.EnableKeyword("LINE");
  other.EnableKeyword("ATLAS");
  const ShaderProgram* a = first.SetPass(0, nullptr);
  ASSERT_NE(a, nullptr);
  // Comparing pointers shows that the program was shared; a second build of the same text would
  // have another address.
  EXPECT_EQ(second.SetPass(0, nullptr), a);
  EXPECT_NE(other.SetPass(0, nullptr), a);
  EXPECT_EQ(shader->Program(0, {"ATLAS", "LINE"}), a);
  EXPECT_EQ(shader->Program(1, {}), nullptr);  // no such pass
}

TEST_F(ShaderTest, MaterialKeywordsAreASortedSet) {
  Material material(Shader::Find("Unlit/Color"));
  material.EnableKeyword("LINE");
  material.EnableKeyword("ATLAS");
  material.EnableKeyword("LINE");
  // Enabling LINE twice keeps one entry, and the order is alphabetical rather than the order of
  // the calls. Sorted sets let two materials with the same keywords compare equal.
  EXPECT_EQ(material.Keywords(), (std::vector<std::string>{"ATLAS", "LINE"}));
  material.DisableKeyword("LINE");
  // Disabling a keyword that was never enabled changes nothing.
  material.DisableKeyword("MISSING");
  EXPECT_TRUE(material.IsKeywordEnabled("ATLAS"));
  EXPECT_FALSE(material.IsKeywordEnabled("LINE"));
  EXPECT_EQ(material.Name(), "Unlit/Color");
}

// Keywords that are not plain identifiers never reach the shader text.
TEST_F(ShaderTest, KeywordsThatAreNotIdentifiersAreNotDefined) {
  Material material(Shader::FromSource("Test/TwoPass", kTwoPassShader));
  material.SetFloat("_Amount", 1);
  // Pasted after a #define, this text would define GREEN and turn the result yellow. Magenta shows
  // that the Add pass took its other branch.
  material.EnableKeyword("GREEN 1\n#define X");
  Draw(material);
  EXPECT_EQ(Centre(), (Color32{255, 0, 255, 255}));
}

// The ATLAS variant of the transparent shader keeps the tiled coordinate
// inside _MinMax; the plain one repeats the texture.
TEST_F(ShaderTest, TransparentAtlasVariantClampsToTheRegion) {
  auto texture = RenderTest::Uploaded(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 255}}, FilterMode::Point);
  Material plain(Shader::Find("TambleEngine/Play/Transparent"));
  Material atlas(Shader::Find("TambleEngine/Play/Transparent"));
  atlas.EnableKeyword("ATLAS");
  // Both materials get the same values, _MinMax included, so the keyword is the only difference
  // between the two draws.
  for (Material* material : {&plain, &atlas}) {
    material->SetMainTexture(texture);
    material->SetVector("_ScaleOffset", {2, 1, 0, 0});
    material->SetVector("_MinMax", {0, 0, 0.4f, 1});
  }
  Draw(plain);
  // Pixel 20 has u = 20.5 / 64 = 0.32, which the scale of 2 makes 0.64: the blue half. With ATLAS
  // the coordinate may not pass 0.4, so it stays in the red half, which ends at 0.5.
  EXPECT_EQ(Graphics::ReadPixels({20, 32, 1, 1})[0], (Color32{0, 0, 255, 255}));
  Draw(atlas);
  EXPECT_EQ(Graphics::ReadPixels({20, 32, 1, 1})[0], (Color32{255, 0, 0, 255}));
}

}  // namespace
