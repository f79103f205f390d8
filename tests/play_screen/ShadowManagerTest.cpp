/*
 * Records the shadow pass into a command buffer and checks the commands, the values handed to
 * materials and, at the end, the drawn pixels. Tests place emitters and blockers, which enter
 * global active lists, and then call RecordPass. The pass draws the blockers into an initial map
 * once per emitter, turns that into the final map with a full quad, and gives the final map to the
 * receiving materials. An emitter's place in its list is its index throughout. ShadowManager's
 * state is static, so tests act on it directly; recorded commands reach the maps only through
 * Execute.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "foundation/MaterialManager.h"
#include "foundation/support/CapturedLog.h"
#include "platform/render/CommandBuffer.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "play_screen/ShadowMaker/LightReceiver.h"
#include "play_screen/ShadowMaker/ShadowRendering.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "play_screen/ShadowMaker/Utility.h"
#include "support/ShadowFixture.h"

namespace {

using Platform::Render::CommandBuffer;
using Platform::Render::Vector4;
using ShadowMaker::LightEmitter;
using ShadowMaker::ShadowManager;
using Kind = CommandBuffer::Kind;

// One outline of four corners. The first corner is not repeated, because the blocker mesh closes
// the outline itself.
const ShadowMaker::LightBlocker::Outlines kSquare = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};

class ShadowPass : public ShadowTest::ShadowFixture {
protected:
  // Asking again with the same shader name and keywords is expected to give the same material, so
  // a test can read here what the pass wrote.
  std::shared_ptr<Platform::Render::Material> Receiving() {
    return TambleEngine::Utility::Native::MaterialManager::LoadMaterial(ShadowMaker::LightReceiver::shaderName,
                                                                        {"SHADOWMAKER", "LINE"});
  }

  // The draws into the initial map.
  std::vector<const CommandBuffer::Command*> BlockerDraws() const {
    // The pointers lead into the buffer's own list, so they are good only until the buffer records
    // again. Comparing the material leaves out the full quad, which is drawn with the final one.
    std::vector<const CommandBuffer::Command*> draws;
    for (const auto& command : buffer.Commands()) {
      if (command.kind == Kind::DrawMesh && command.material == ShadowManager::ShadowMapInitialMaterial()) {
        draws.push_back(&command);
      }
    }
    return draws;
  }

  // Each RecordPass starts this buffer afresh, so after two passes it holds the commands of the
  // second alone.
  CommandBuffer buffer;
};

TEST_F(ShadowPass, InitializeMakesTheMapsAndMaterialsOnce) {
  ASSERT_TRUE(ShadowManager::IsInitialized());
  const auto initial = ShadowManager::ShadowMapInitialRenderTexture();
  const auto final = ShadowManager::ShadowMapFinalRenderTexture();
  // Both maps are 8 high, matching the limit of eight emitters with a row for each.
  EXPECT_EQ(std::make_pair(initial->Width(), initial->Height()), std::make_pair(1536, 8));
  EXPECT_EQ(std::make_pair(final->Width(), final->Height()), std::make_pair(1024, 8));
  for (const auto& map : {initial, final}) {
    // Point filtering reads a single texel, so one emitter's row does not blend into the next.
    EXPECT_EQ(map->GetFilterMode(), Platform::Render::FilterMode::Point);
    EXPECT_EQ(map->GetWrapMode(), Platform::Render::WrapMode::Repeat);
    EXPECT_EQ(map->Depth(), 0);
  }
  ASSERT_NE(ShadowManager::ShadowMapInitialMaterial()->GetShader(), nullptr);
  ASSERT_NE(ShadowManager::ShadowMapFinalMaterial()->GetShader(), nullptr);
  // A second call must keep the existing texture, or materials already holding it would show an
  // abandoned map.
  ShadowManager::Initialize();
  EXPECT_EQ(ShadowManager::ShadowMapFinalRenderTexture(), final);

  const auto quad = ShadowMaker::Utility::FullQuadMesh();
  EXPECT_EQ(quad->Vertices(), (std::vector<Platform::Render::Vector3>{{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}}));
  // Two triangles share the diagonal from corner 0 to corner 2 and cover the range -1 to 1 both
  // ways.
  EXPECT_EQ(quad->Indices(), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(ShadowPass, ActiveNeedsLineRenderingEnabled) {
  // The request is remembered while line rendering is off: enabling it afterwards is enough to
  // make Active true, with no second SetActive.
  ShadowManager::SetActive(true);
  EXPECT_FALSE(ShadowManager::Active());
  ShadowManager::SetEnabled(true);
  EXPECT_TRUE(ShadowManager::Active());
  ShadowManager::SetActive(false);
  EXPECT_FALSE(ShadowManager::Active());
}

TEST_F(ShadowPass, NothingIsRecordedBeforeInitialize) {
  ShadowManager::Reset();
  Emitter(0, 0);
  Blocker(kSquare);
  // The buffer starts with a command in it, so finding it empty shows that RecordPass clears it
  // even when it has nothing to record.
  buffer.ClearRenderTarget(true, true, {});
  ShadowManager::RecordPass(buffer);
  EXPECT_TRUE(buffer.Commands().empty());
}

TEST_F(ShadowPass, WithoutEmittersTheInitialMapIsOnlyCleared) {
  const auto material = Receiving();
  // Stale values are planted so that the zeros checked below can only come from the pass.
  material->SetInt("_EmitterCount", 5);
  material->SetFloat("_EmitterAmbient", 5);
  Blocker(kSquare);
  ShadowManager::RecordPass(buffer);

  const auto& commands = buffer.Commands();
  // The four commands are target, clear, target and quad. The blocker adds no draw, as there is no
  // emitter to draw it for, but the final map is still rebuilt so that old shadows do not stay.
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[0].kind, Kind::SetRenderTarget);
  EXPECT_EQ(commands[0].target, ShadowManager::ShadowMapInitialRenderTexture());
  EXPECT_EQ(commands[1].kind, Kind::ClearRenderTarget);
  EXPECT_TRUE(commands[1].clearColor);
  EXPECT_FALSE(commands[1].clearDepth);
  EXPECT_EQ(commands[1].color, Platform::Render::Color::White());
  EXPECT_EQ(commands[2].target, ShadowManager::ShadowMapFinalRenderTexture());
  EXPECT_EQ(commands[3].mesh, ShadowMaker::Utility::FullQuadMesh());
  EXPECT_EQ(commands[3].material, ShadowManager::ShadowMapFinalMaterial());
  EXPECT_EQ(ShadowManager::ShadowMapFinalMaterial()->GetTexture("_ShadowMap"),
            ShadowManager::ShadowMapInitialRenderTexture());

  EXPECT_EQ(material->GetFloat("_EmitterCount"), 0);
  EXPECT_EQ(material->GetFloat("_EmitterAmbient"), 0);
  EXPECT_EQ(material->GetTexture("_ShadowMapTex"), ShadowManager::ShadowMapFinalRenderTexture());
}

TEST_F(ShadowPass, EveryBlockerIsDrawnOncePerEmitterInListOrder) {
  const auto material = Receiving();
  Emitter(1, 2, 10, 0.25f);
  Emitter(-3, 4, 6, 0.5f);
  Blocker(kSquare);
  Blocker(kSquare, 5, 0);
  Blocker(kSquare, 0, 5);
  ShadowManager::RecordPass(buffer);

  const auto draws = BlockerDraws();
  // Three blockers times two emitters. The emitter changes fastest: draw 3 has emitter 3 % 2 = 1
  // and blocker 3 / 2 = 1.
  ASSERT_EQ(draws.size(), 6u);
  const auto& blockers = ShadowMaker::LightBlocker::GetActiveBlockerList();
  for (std::size_t d = 0; d < draws.size(); ++d) {
    const int emitter = static_cast<int>(d % 2);
    // Every draw needs its own copy of the values. If the draws shared one block, all six would
    // show the last emitter written.
    ASSERT_TRUE(draws[d]->properties.has_value());
    EXPECT_EQ(draws[d]->properties->GetFloat("_EmitterIndex"), emitter) << d;
    EXPECT_EQ(draws[d]->properties->GetVector("_EmitterParams"),
              (emitter == 0 ? Vector4{1, 2, 0, 10} : Vector4{-3, 4, 0, 6}))
        << d;
    EXPECT_EQ(draws[d]->mesh, blockers[d / 2]->GetBlockerMesh());
    EXPECT_EQ(draws[d]->subMesh, 0);
  }
  // Draw 2 is the first one of the second blocker, placed at x = 5; row 0, column 3 of the matrix
  // is the x translation.
  EXPECT_EQ(draws[2]->matrix(0, 3), 5) << "the blocker object's place";
  EXPECT_EQ(material->GetFloat("_EmitterCount"), 2);
  // The receivers get the sum of the emitters' ambient values, 0.25 + 0.5.
  EXPECT_FLOAT_EQ(material->GetFloat("_EmitterAmbient"), 0.75f);
}

TEST_F(ShadowPass, EmitterParametersFillTheThreeArrays) {
  auto& emitter = Emitter(2, 3, 15);
  emitter.SetFullBrightRadius(0.8f);
  emitter.SetSpread(90);
  // A turn of -90 degrees must arrive as 270, about 4.712 in radians.
  Platform::Engine::Transform::Of(emitter.GetSceneObject())->SetEulerAngles({0, 0, -90});
  ShadowManager::RecordPass(buffer);

  const auto& arrays = ShadowManager::EmitterParameters();
  constexpr float pi = std::numbers::pi_v<float>;
  EXPECT_EQ(arrays.emitterParams1Array[0], (Vector4{2, 3, 1, 0.0001f}));
  EXPECT_NEAR(arrays.emitterParams2Array[0].x, 270 * pi / 180, 1e-5f) << "the angle runs 0 to 360";
  // Half of the 90 degree spread, in radians.
  EXPECT_NEAR(arrays.emitterParams2Array[0].y, pi / 4, 1e-6f);
  // The full-bright part is 0.8 of the radius 15, which is 12. The remaining 3 units are stored as
  // their reciprocal, 1/3.
  EXPECT_NEAR(arrays.emitterParams2Array[0].z, 1.0f / 3, 1e-5f);
  EXPECT_NEAR(arrays.emitterParams2Array[0].w, 12, 1e-5f);
  EXPECT_EQ(arrays.emitterParams3Array[0], (Vector4{15, 0, 0, 0}));
}

TEST_F(ShadowPass, DisablingAnEmitterMovesTheLaterOnesUpARow) {
  auto& first = Emitter(1, 0);
  Emitter(7, 0);
  Blocker(kSquare);
  // Disabling takes the emitter out of the active list, so the one at x = 7 moves from index 1 to
  // 0 in the draws and in the arrays alike.
  first.SetEnabled(false);
  ShadowManager::RecordPass(buffer);

  const auto draws = BlockerDraws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0]->properties->GetFloat("_EmitterIndex"), 0);
  EXPECT_EQ(draws[0]->properties->GetVector("_EmitterParams").x, 7);
  EXPECT_EQ(ShadowManager::EmitterParameters().emitterParams1Array[0].x, 7);
}

TEST_F(ShadowPass, EmitterListUpkeepReportsDoubleAddsAndRemoves) {
  TestSupport::CapturedLog log;
  auto& emitter = Emitter(0, 0);
  // Creating the emitter has already put it in the list, so this second add is reported and the
  // size stays 1. In the same way, disabling removes it and the explicit remove finds nothing.
  LightEmitter::AddEmitter(&emitter);
  EXPECT_EQ(LightEmitter::GetActiveEmitterList().size(), 1u);
  emitter.SetEnabled(false);
  LightEmitter::RemoveEmitter(&emitter);
  EXPECT_TRUE(LightEmitter::GetActiveEmitterList().empty());
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"ShadowMaker.LightEmitter.AddEmitter: Already in list.",
                                                    "ShadowMaker.LightEmitter.RemoveEmitter: Not in list."}));
}

TEST_F(ShadowPass, BeyondEightEmittersTheFirstEightArePassedWithOneWarning) {
  TestSupport::CapturedLog log;
  const auto material = Receiving();
  // The emitters stand at x = 0 to 8, so each one's x equals its index and shows which of them
  // were passed on.
  for (int i = 0; i < 9; ++i) Emitter(static_cast<float>(i), 0, 10, 0.1f);
  Blocker(kSquare);
  ShadowManager::RecordPass(buffer);
  // The second pass is there for the warning: two passes over the limit must still log it just
  // once.
  ShadowManager::RecordPass(buffer);

  const auto draws = BlockerDraws();
  ASSERT_EQ(draws.size(), 8u);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(draws[i]->properties->GetFloat("_EmitterIndex"), i);
  EXPECT_EQ(material->GetFloat("_EmitterCount"), 8);
  // Only the eight passed emitters count towards the ambient sum: 8 times 0.1, not 9.
  EXPECT_FLOAT_EQ(material->GetFloat("_EmitterAmbient"), 0.8f);
  EXPECT_EQ(ShadowManager::EmitterParameters().emitterParams1Array[7].x, 7);
  EXPECT_EQ(log.Warnings().size(), 1u);
  // Out of range indices write nothing.
  LightEmitter::GetActiveEmitterList()[8]->UpdateMaterialPropertiesArray(8);
  // The ninth emitter stands at x = 8, so a write that was wrongly moved into the last slot would
  // show as 8 instead of 7.
  LightEmitter::GetActiveEmitterList()[8]->UpdateMaterialPropertiesArray(-1);
  EXPECT_EQ(ShadowManager::EmitterParameters().emitterParams1Array[7].x, 7);
}

TEST_F(ShadowPass, BlockerMeshJoinsEachPointToTheNext) {
  auto& blocker = Blocker({{{0, 0}, {2, 0}, {2, 1}}, {}, {{5, 5}, {6, 5}}});
  const auto& mesh = *blocker.GetBlockerMesh();
  EXPECT_EQ(mesh.Name(), "LightBlockerMesh");
  EXPECT_EQ(mesh.Topology(), Platform::Render::MeshTopology::Lines);
  // Each point starts one edge of two vertices: three points give 6, the empty outline gives none,
  // and two points give 4 for the edge there and back.
  ASSERT_EQ(mesh.Vertices().size(), 10u);
  EXPECT_EQ(mesh.Vertices()[4], (Platform::Render::Vector3{2, 1, 0}));
  EXPECT_EQ(mesh.Vertices()[5], (Platform::Render::Vector3{0, 0, 0})) << "the last point joins the first";
  // Vertices 4 and 5 are the closing edge from (2, 1) to (0, 0), and each carries the other's
  // position as its UV. Neighbouring edges therefore cannot share vertices, and the indices simply
  // count up.
  EXPECT_EQ(mesh.UVs(0)[4], (Platform::Render::Vector2{0, 0})) << "each end knows the other";
  EXPECT_EQ(mesh.UVs(0)[5], (Platform::Render::Vector2{2, 1}));
  EXPECT_EQ(mesh.Indices()[9], 9u);
}

TEST_F(ShadowPass, LineObjectShowsTheLineMeshWithTheReceivingMaterialAndBlocks) {
  SceneObject& layer = Place("LayerObject", 0, 0);
  layer.SetLayer(3);
  // A drawn square and a stray two-point scribble.
  SceneObject* line = ShadowMaker::ShadowRendering::CreateLineObject(layer, {kSquare[0], {{2, 2}, {3, 2}}});
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Name(), "LineObject");
  // The line takes over the layer of the object it was created under.
  EXPECT_EQ(line->Layer(), 3);
  const auto* filter = line->GetComponent<Platform::Render::MeshFilter>();
  auto* meshRenderer = line->GetComponent<Platform::Render::MeshRenderer>();
  ASSERT_TRUE(filter && meshRenderer);
  EXPECT_EQ(filter->SharedMesh()->Name(), "LineMesh");
  EXPECT_EQ(filter->SharedMesh()->Vertices().size(), 18u) << "the scribble is left out";
  EXPECT_FLOAT_EQ(filter->SharedMesh()->Vertices()[0].z, -0.001f);
  // The vertex lies half of the line's width, 0.003, to the side of the outline at x = 1.
  EXPECT_NEAR(filter->SharedMesh()->Vertices()[0].x, 1 - 0.003f, 1e-5f) << "width 0.006";
  const auto& material = meshRenderer->GetRenderer().SharedMaterial();
  EXPECT_EQ(material, Receiving());
  // The keywords come back in sorted order, although Receiving names SHADOWMAKER first.
  EXPECT_EQ(material->Keywords(), (std::vector<std::string>{"LINE", "SHADOWMAKER"}));
  EXPECT_FALSE(meshRenderer->castShadows || meshRenderer->receiveShadows || meshRenderer->useLightProbes ||
               meshRenderer->useReflectionProbes || meshRenderer->motionVectors);
  const auto* blocker = line->GetComponent<ShadowMaker::LightBlocker>();
  ASSERT_NE(blocker, nullptr);
  // The square has 4 edges and so 8 vertices; the two-point scribble adds 2 edges and 4 more.
  EXPECT_EQ(blocker->GetBlockerMesh()->Vertices().size(), 12u) << "the scribble still blocks light";
  EXPECT_EQ(ShadowMaker::LightBlocker::GetActiveBlockerList(),
            (std::vector<ShadowMaker::LightBlocker*>{const_cast<ShadowMaker::LightBlocker*>(blocker)}));
}

// Closeness (1 - distance / radius) of the nearest blocker, row 0 of the
// final map, at an angle around the emitter.
int FinalMapAt(float angle) {
  const auto map = ShadowManager::ShadowMapFinalRenderTexture();
  Platform::Render::RenderTexture::SetActive(map);
  // Maps -pi to column 0 and zero to column 512. Exactly pi would give 1024, one past the last
  // column, so callers stay below it.
  const int x = static_cast<int>((angle + std::numbers::pi_v<float>) / (2 * std::numbers::pi_v<float>)*1024);
  const auto pixels = Platform::Render::Graphics::ReadPixels({x, 0, 1, 1});
  // The map is released as the target so that later drawing does not land in it.
  Platform::Render::RenderTexture::SetActive(nullptr);
  return pixels[0].r;
}

TEST_F(ShadowPass, FinalMapHoldsTheNearestBlockerByAngle) {
  constexpr float pi = std::numbers::pi_v<float>;
  Emitter(0, 0, 10);
  Blocker({{{2, -1}, {2, 1}}});
  // This one lies behind the first. It would give 1 - 4/10, or 153, well outside the tolerance, so
  // the check shows that the nearer blocker wins.
  Blocker({{{4, -1}, {4, 1}}});
  // Across the seam at half a turn.
  Blocker({{{-2, 1}, {-2, -1}}});
  ShadowManager::RecordPass(buffer);
  // Recording alone draws nothing; the map has no new pixels to read until the buffer is executed.
  buffer.Execute();

  // The closeness is 1 - 2/10 = 0.8, and 0.8 of 255 is 204.
  EXPECT_NEAR(FinalMapAt(0.01f), 204, 4) << "the nearer of two blockers, 2 of 10 away";
  EXPECT_EQ(FinalMapAt(pi / 2), 0) << "nothing in the way";
  // The blocker at x = -2 spans both ends of the row. At 0.1 from the seam its distance is about
  // 2.01, still within the tolerance of 204.
  EXPECT_NEAR(FinalMapAt(pi - 0.1f), 204, 4);
  EXPECT_NEAR(FinalMapAt(-pi + 0.1f), 204, 4);

  // No pass is recorded or executed after this, so switching off must itself empty the final map.
  ShadowManager::SetActive(false);
  EXPECT_EQ(FinalMapAt(0.01f), 0) << "switched off: nothing blocks";
}

}  // namespace
