/*
 * Keeps timed debug lines in a list and turns them into one line mesh. Add stamps a line with its
 * end time and marks the host as changed; the host's LateUpdate then drops expired lines and
 * refills the mesh only when the list no longer matches it. The host component is made by the
 * first Add while the view is on. The other operations reach it through the handle in the shared
 * State and treat a missing host as no lines. Nothing here locks.
 */
#include "foundation/DebugLines.h"

#include <vector>

#include "platform/engine/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"

namespace TambleEngine {
namespace {

using Platform::Render::Color;
using Platform::Render::Vector3;

struct Line {
  Vector3 start;
  Vector3 end;
  Color colour;
  // A line added at 10 s with a duration of 2 gets 12 here; it survives a LateUpdate at exactly 12
  // and goes at the next later time.
  double expires;
  // Put into the mesh once: a line is drawn at least one frame.
  bool shown = false;
};

// Drops the lines whose time is up and rebuilds the mesh, once a frame
// after the updates that drew them.
class DebugLinesHost final : public Platform::Engine::Component {
public:
  std::vector<Line> lines;
  std::shared_ptr<Platform::Render::Mesh> mesh = std::make_shared<Platform::Render::Mesh>();
  // Covers additions, which LateUpdate's size comparison cannot see because they happen before it
  // takes the size.
  bool changed = false;

  void Rebuild() {
    std::vector<Vector3> vertices;
    std::vector<Color> colours;
    std::vector<std::uint32_t> indices;
    vertices.reserve(lines.size() * 2);
    for (const Line& line : lines) {
      // Both indices are taken before the vertices are pushed, so the third line, for example,
      // joins vertices 4 and 5.
      indices.push_back(static_cast<std::uint32_t>(vertices.size()));
      indices.push_back(static_cast<std::uint32_t>(vertices.size() + 1));
      vertices.push_back(line.start);
      vertices.push_back(line.end);
      colours.push_back(line.colour);
      colours.push_back(line.colour);
    }
    mesh->Clear();
    mesh->SetVertices(std::move(vertices));
    mesh->SetColors(std::move(colours));
    mesh->SetIndices(std::move(indices), Platform::Render::MeshTopology::Lines);
    changed = false;
  }

protected:
  void LateUpdate() override {
    const double now = Platform::Engine::Clock::Time();
    const auto before = lines.size();
    // A line of duration 0 is already due here, but not yet shown, so it stays for this frame and
    // is dropped once the time has moved on.
    std::erase_if(lines, [&](const Line& line) { return line.shown && line.expires < now; });
    for (Line& line : lines) line.shown = true;
    if (changed || lines.size() != before) Rebuild();
  }
};

struct State {
  bool on = false;
  Platform::Engine::Handle<DebugLinesHost> host;
};

State& Lines() {
  static State state;
  return state;
}

DebugLinesHost& Host() {
  State& s = Lines();
  if (!s.host) {
    Platform::Engine::SceneObject* object = Platform::Engine::SceneObject::Create(DebugLines::objectName);
    object->KeepAcrossSceneLoads();
    auto& host = object->AddComponent<DebugLinesHost>();
    // Rebuild refills this same mesh object, so the filter is given it just once.
    object->AddComponent<Platform::Render::MeshFilter>().SetSharedMesh(host.mesh);
    object->AddComponent<Platform::Render::MeshRenderer>();
    s.host = Platform::Engine::Handle<DebugLinesHost>(&host);
  }
  // Shaders need a graphics context; without one nothing is drawn anyway.
  auto* renderer = s.host->GetSceneObject().GetComponent<Platform::Render::MeshRenderer>();
  // Tried on each call, so that a host made before there was a graphics context gets its material
  // with a later line.
  if (renderer && !renderer->GetRenderer().SharedMaterial() && Platform::Render::GraphicsContext::Current()) {
    renderer->GetRenderer().SetSharedMaterial(
        std::make_shared<Platform::Render::Material>(Platform::Render::Shader::Find("Unlit/Color")));
  }
  return *s.host;
}

}  // namespace

void DebugLines::SetDebugView(bool on) {
  State& s = Lines();
  s.on = on;
  if (!on && s.host) {
    s.host->lines.clear();
    // Needed at once: LateUpdate would find an empty list of unchanged size and leave the old
    // lines in the mesh.
    s.host->Rebuild();
  }
}

bool DebugLines::IsDebugViewOn() { return Lines().on; }

void DebugLines::Add(Vector3 start, Vector3 end, Color colour, double duration) {
  if (!Lines().on) return;
  DebugLinesHost& host = Host();
  host.lines.push_back({start, end, colour, Platform::Engine::Clock::Time() + duration});
  host.changed = true;
}

std::size_t DebugLines::LineCount() {
  const State& s = Lines();
  return s.host ? s.host->lines.size() : 0;
}

// Rebuild refills the returned mesh in place, so its contents change under whoever keeps the
// pointer.
std::shared_ptr<const Platform::Render::Mesh> DebugLines::CurrentMesh() {
  const State& s = Lines();
  return s.host ? s.host->mesh : nullptr;
}

}  // namespace TambleEngine
