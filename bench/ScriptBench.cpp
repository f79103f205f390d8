// What the script layer adds around the interpreter: compiling a script
// resource into a running script (interpreter, records, vector module,
// chunk, variables, start state), one Update step through the script, and
// handing a step's broadcasts to a script as its own four tables; each
// beside the bare interpreter call it wraps.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_objects/GameObject.h"
#include "foundation/BinaryCollectionArray.h"
#include "level/ScriptDataContent.h"
#include "platform/lua/Interpreter.h"
#include "simulation/Scripting/Lua/Script.h"
#include "simulation/Scripting/Lua/ScriptFactory.h"

namespace {

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using LuaScript = Scripting::Lua::Script;

const char* kResource = R"({
  "code": "local steps = 0\nlocal at = vector.new(0, 0)\nfunction Update()\n  steps = steps + 1\n  obj.xPos = obj.xPos + speed * 0.04\nend\nfunction ReadMessages(m, v, c, s, n)\n  for i = 1, n do if m[i] == 'go' then steps = steps + v[i] end end\nend",
  "variableDict": {"numbervariable": [{"name": "speed", "value": 5}], "textvariable": [{"name": "say", "value": "hi"}]}
})";

// Compiling never touches the engine side of the object.
class BenchObject final : public GameObject {
public:
  BenchObject() : GameObject(1) {}
  void DeserializeInternalGameObject(const Json&, BinaryCollection&) override {}
  void CreateInternalGameObject(std::span<const std::type_index>) override {}
  void SetPhysicsLayer(int) override {}
  int GetPhysicsLayer() const override { return 0; }
  bool Simulated() const override { return true; }
  void Simulate() override {}
  GameObject* GetParent() const override { return nullptr; }
  void SetParent(GameObject*) override {}
  void PlaySound(Play::Sound*) override {}
  void PlayAnimation(Play::Animation*) override {}
  void StopAnimation() override {}
  bool StopParticleSystem(Play::Project&) override { return false; }
  bool IsPlayingAnimation() const override { return false; }
  void ToggleListener(bool) override {}
  void ToggleCamera(bool) override {}
  void SetCameraOrthoGraphic(float) override {}
  float GetCameraOrthoGraphic() const override { return 0; }
  std::unique_ptr<Vector2> WorldToScreenPoint(const Vector3&) const override { return nullptr; }
  std::unique_ptr<Vector2> ScreenToWorldPoint(const Vector2&) const override { return nullptr; }
  std::unique_ptr<Vector3> GetUpVector() const override { return nullptr; }
  void GetUpVector(float&, float&, float&) const override {}
  void SetUpVector(const Vector2&) override {}
  std::unique_ptr<Vector3> GetRightVector() const override { return nullptr; }
  void GetRightVector(float&, float&, float&) const override {}
  std::unique_ptr<Vector3> GetPosition() const override { return nullptr; }
  void GetPosition(float&, float&, float&) const override {}
  void SetPosition(const Vector3&) override {}
  void SetPosition(float, float, float) override {}
  std::unique_ptr<Vector3> GetRotation() const override { return nullptr; }
  void GetRotation(float&, float&, float&) const override {}
  void SetRotation(const Vector3&) override {}
  void SetRotation(float, float, float) override {}
  std::unique_ptr<Vector3> GetScale() const override { return nullptr; }
  void GetScale(float&, float&, float&) const override {}
  void SetScale(const Vector3&) override {}
  void SetScale(float, float, float) override {}
  void GetTambleBoundSize(float&, float&) const override {}
  std::unique_ptr<Vector3> GetVelocity() const override { return nullptr; }
  void GetVelocity(float&, float&) const override {}
  void SetVelocity(const Vector3&) override {}
  float GetAngularVelocity() const override { return 0; }
  void SetAngularVelocity(float) override {}
  bool IsActive() const override { return true; }
  void SetActive(bool) override {}
  bool RotationFreezed() const override { return false; }
  void ToggleColliders(bool) override {}
  float GetOrthographicSize() const override { return 0; }
  void SetOrthographicSize(float) override {}
  void GetBounds(std::unique_ptr<Vector2>&, std::unique_ptr<Vector2>&) const override {}
  bool IsCleared() const override { return true; }
  void Hide(bool, bool) override {}
  void SetTextureScaleOffset(const Vector4&) override {}
  void SetColor(const std::string&) override {}
  void SetColor(const Vector4&) override {}
  std::unique_ptr<Vector4> GetColor() const override { return nullptr; }
  void LerpToColor(const std::string&, float) override {}
  void PunchColor(const std::string&, float, float) override {}
  void PunchColor(float, float, float, float, float, float) override {}
  void LerpColorStop() override {}
  void SetTamble(Play::Tamble*) override {}
  void SetBehavior(Play::Behavior*) override {}
  void SetCamera(Play::Camera*) override {}
  void SetController(Play::Controller*) override {}
  void SetAudioSource(Play::AudioSource*) override {}
  void Destroy() override {}
  void Clear() override {}
  std::string_view FullClassName() const override { return "BenchObject"; }
};

struct Setup {
  Setup() {
    Scripting::Lua::ScriptFactory::Register();
    BinaryCollectionArray collection;
    resource.ReadContent(Json::parse(kResource), collection);
  }
  Play::ScriptDataContent resource;
  BenchObject object;
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_CompileScript(benchmark::State& state) {
  Setup& setup = Shared();
  for (auto _ : state) {
    auto script = setup.resource.Compile("Walker", setup.object);
    benchmark::DoNotOptimize(script.get());
  }
}
BENCHMARK(BM_CompileScript);

void BM_ScriptUpdate(benchmark::State& state) {
  Setup& setup = Shared();
  auto script = setup.resource.Compile("Walker", setup.object);
  for (auto _ : state) script->RunUpdateFunction();
  if (script->IsDisabled()) state.SkipWithError("script disabled");
}
BENCHMARK(BM_ScriptUpdate);

// The same Update called on the interpreter directly.
void BM_ReferenceInterpreterUpdate(benchmark::State& state) {
  Setup& setup = Shared();
  auto script = setup.resource.Compile("Walker", setup.object);
  auto& lua = dynamic_cast<LuaScript&>(*script).GetScript();
  for (auto _ : state) {
    if (!lua.CallFunction("Update")) state.SkipWithError("call failed");
  }
}
BENCHMARK(BM_ReferenceInterpreterUpdate);

// A step's broadcasts (state.range(0) of them) refilled into the script's
// own tables, then ReadMessages.
void BM_ReadMessages(benchmark::State& state) {
  Setup& setup = Shared();
  auto script = setup.resource.Compile("Walker", setup.object);
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::vector<std::string> messages(count, "go");
  const std::vector<float> values(count, 1);
  const std::vector<std::int32_t> channels(count, 0);
  const std::vector<std::uint32_t> senders(count, 7);
  const Scripting::Script::Messages step{messages, values, channels, senders, static_cast<int>(count)};
  for (auto _ : state) script->RunReadMessagesFunction(step);
  if (script->IsDisabled()) state.SkipWithError("script disabled");
}
BENCHMARK(BM_ReadMessages)->Arg(1)->Arg(8)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
