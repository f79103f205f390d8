/*
 * Gathers the running game's widgets, flows, editor and camera state into one JSON object and puts
 * it in place of the last one on disk. AfterFrame picks the frames and hands over to Write, which
 * starts from the script's state, lays its own keys on top and calls AddScreenState for what is
 * drawn. AddScreenState uses no member, so it can also fill a state that never goes to a file.
 */
#include "app/StateFile.h"

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "app/ScriptSteps.h"
#include "app/TapTarget.h"
#include "app/UiScript.h"
#include "editing/Project.h"
#include "editing/ProjectHandler.h"
#include "editing/Scene.h"
#include "editor/workspace/EditorManager.h"
#include "engine_objects/GameObject.h"
#include "level/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraComponent.h"
#include "platform/statemachine/State.h"
#include "platform/statemachine/StateMachine.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "play_screen/PlayManager.h"
#include "play_screen/UICameraManager.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleApp {

namespace {

using Json = nlohmann::ordered_json;
using Platform::Engine::SceneObject;

// A road reads the state this often; every frame would cost a window run
// its pace for nothing.
constexpr long long kFramesBetweenWrites = 5;

// Climbs from the object to its root, then joins the names in reverse: an object c under b under a
// gives a/b/c.
std::string PathOf(const SceneObject& object) {
  std::vector<const SceneObject*> chain;
  for (const SceneObject* at = &object; at; at = at->Parent()) chain.push_back(at);
  std::string path;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += (*it)->Name();
  }
  return path;
}

Json RectJson(const Platform::UI::Rect& box) {
  return Json::array({std::lround(box.x), std::lround(box.y), std::lround(box.width), std::lround(box.height)});
}

// The set keeps an object that carries both a ButtonInterface and a Selectable from being listed
// twice. The caller goes through the ButtonInterface components first, so their interactable value
// is the one kept.
void AddButton(Json& buttons, std::set<const SceneObject*>& seen, const SceneObject& object, bool interactable) {
  if (!object.ActiveInHierarchy() || !seen.insert(&object).second) return;
  const auto box = TapTarget::ScreenRect(object);
  if (!box) return;
  buttons.push_back({{"name", object.Name()},
                     {"path", PathOf(object)},
                     {"rect", RectJson(*box)},
                     {"interactable", interactable},
                     {"reachable", TapTarget::Reachable(object, *box)}});
}

}  // namespace

void StateFile::AddScreenState(Json& state) {
  namespace GI = TambleEngine::GraphicalInterface;
  Json buttons = Json::array();
  std::set<const SceneObject*> seen;
  for (const GI::ButtonInterface* button : Platform::Engine::World::FindComponents<GI::ButtonInterface>())
    AddButton(buttons, seen, button->GetSceneObject(), button->Interactable());
  for (const Platform::UI::Selectable* control : Platform::Engine::World::FindComponents<Platform::UI::Selectable>())
    AddButton(buttons, seen, control->GetSceneObject(), control->IsInteractable());
  state["buttons"] = std::move(buttons);

  Json labels = Json::array();
  for (const Platform::UI::Label* label : Platform::Engine::World::FindComponents<Platform::UI::Label>()) {
    const SceneObject& object = label->GetSceneObject();
    if (label->Text().empty() || !object.ActiveInHierarchy() || !label->IsActiveAndEnabled()) continue;
    const auto box = TapTarget::ScreenRect(object);
    if (!box) continue;
    labels.push_back(
        {{"name", object.Name()}, {"path", PathOf(object)}, {"text", label->Text()}, {"rect", RectJson(*box)}});
  }
  state["labels"] = std::move(labels);

  // Where the editor's camera draws the open project's pieces, so a road can drag them.
  TambleEngine::Edit::Project* editing = GI::Editor::EditorManager::EditingProject();
  const auto* camera = GI::UICameraManager::WorldCamera();
  // Without an open project, a camera or a main scene the instances key is left out altogether,
  // while a main scene with no pieces gives an empty array.
  if (!editing || !camera) return;
  const TambleEngine::Edit::Scene* main = GI::Editor::ProjectHandler::GetMainScene(editing);
  if (!main) return;
  Json instances = Json::array();
  const float height = static_cast<float>(Platform::UI::Screen::Height());
  for (const auto& instance : main->GetInstanceList()) {
    // Entries without an object are skipped, so places in the array need not match those in the
    // scene's list.
    const TambleEngine::DataType::GameObject* object = instance ? instance->GetGameObject() : nullptr;
    if (!object) continue;
    float x = 0, y = 0, z = 0;
    object->GetPosition(x, y, z);
    // Screen points count up from the bottom, hence the subtraction below: in a window 720 high, y
    // 500 is written as 220.
    const auto screen = camera->View().WorldToScreenPoint({x, y, z});
    // The depth gives the drawing order: of two pieces, the nearer the camera is drawn over the other.
    instances.push_back({{"name", object->GetName()},
                         {"screen", Json::array({std::lround(screen.x), std::lround(height - screen.y)})},
                         {"depth", std::round(z * 10000.0f) / 10000.0f}});
  }
  state["instances"] = std::move(instances);
}

void StateFile::AfterFrame(const UiScript* script, long long frame) {
  // Lets through frames 1, 5, 10, 15 and so on; without the test for 1 a reader would wait until
  // the fifth frame for a file.
  if (frame != 1 && frame % kFramesBetweenWrites != 0) return;
  Write(script, frame);
}

void StateFile::Write(const UiScript* script, long long frame) const {
  namespace GI = TambleEngine::GraphicalInterface;
  // Keys set below replace any of the same name that the script supplied.
  Json state = script ? script->State() : Json::object();
  state["frame"] = frame;
  state["window"] = Json::array({Platform::UI::Screen::Width(), Platform::UI::Screen::Height()});
  const GI::UIObject* current = GI::UIObject::CurrentUIObject();
  state["page"] = current ? Json(current->GetSceneObject().Name()) : Json();
  Json flows = Json::object();
  for (const auto* machine : Platform::StateMachine::StateMachine::All()) {
    const auto* active = machine->ActiveState();
    // A machine with no active state is still listed, with null. Machines that share a name share
    // one key, and the last one stays.
    flows[machine->MachineName()] = active ? Json(active->Name()) : Json();
  }
  state["flows"] = std::move(flows);
  if (GI::Editor::EditorManager::EditingProject()) {
    Json editor;
    // Built in an object of its own because the editor state has a page key too, which would
    // overwrite the one set above.
    ScriptSteps::AddEditorState(editor);
    state["editor"] = std::move(editor);
  }
  AddScreenState(state);
  // Where the play camera looks, so a road can tell how far the view followed the player.
  if (const auto* camera = GI::PlayManager::CurrentPlayCamera();
      camera && camera->GetSceneObject().ActiveInHierarchy()) {
    const auto at = GI::UICameraManager::PositionOf(*camera);
    const auto rounded = [](float value) { return std::round(value * 1000.0f) / 1000.0f; };
    state["play"] = {{"camera", Json::array({rounded(at.x), rounded(at.y)})},
                     {"size", rounded(camera->View().OrthographicSize())}};
  }

  // Written beside the file and renamed over it: a reader sees the old state or the new one.
  std::filesystem::path temporary = path_;
  // Appends to the whole name, so state.json becomes state.json.tmp in the same folder and the
  // rename need not cross file systems.
  temporary += ".tmp";
  {
    // The inner block closes the stream, and so flushes it, before the rename. When the stream has
    // failed, the return leaves the previous file in place.
    std::ofstream out(temporary, std::ios::trunc);
    out << state.dump() << '\n';
    if (!out) return;
  }
  std::error_code error;
  // With an error code the rename does not throw. The result is dropped, so the run goes on and
  // the next write tries again.
  std::filesystem::rename(temporary, path_, error);
}

}  // namespace TambleApp
