/*
 * Gives the classic editor its single map object: finds it in the edited project, remembers it,
 * names it and opens the page that makes a new one. CurrentMapObject answers from a shared cache
 * that CachedMapObject checks against the project on each read, and searches by tag when that
 * fails. Init adds the transform blocks, and SetActive drops the cache.
 */
#include "editor/workspace/EditorClassic.h"

#include <string>
#include <typeinfo>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editor/tabs/CreateMapObjectTab.h"
#include "editor/workspace/EditorManager.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "editor/workspace/InstanceHandler.h"
#include "foundation/Debug.h"
#include "level/Instance.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface::Editor::Classic {

namespace {
using TAG = Play::TagItem::TAG;
}  // namespace

EditorClassic::Cache EditorClassic::cache;

EditorClassic* EditorClassic::Instance() {
  EditorTypeObject* current = EditorManager::CurrentEditor();
  // typeid matches the exact type only, which makes the static_cast below valid.
  if (!current || typeid(*current) != typeid(EditorClassic)) {
    Debug::LogError(std::string(className) + notClassicText);
    return nullptr;
  }
  if (!instance) instance = static_cast<EditorClassic*>(current);
  return instance.Get();
}

Edit::Blueprint* EditorClassic::CachedMapObject() {
  Edit::Project* project = EditorManager::EditingProject();
  if (!cache.blueprint || !project || project != cache.project) return nullptr;
  // A blueprint removed from the project (or a project opened in the same
  // place) no longer answers under its number.
  auto* found = project->GetResourceFromResourceNr<Edit::Blueprint>(cache.resourceNumber);
  // The cached pointer is only compared, never dereferenced, since its blueprint may be gone. A
  // null result fails the comparison before IsCleared is reached.
  return found == cache.blueprint && !found->IsCleared() ? found : nullptr;
}

void EditorClassic::StoreCache(Edit::Blueprint* blueprint) {
  cache = blueprint ? Cache{EditorManager::EditingProject(), blueprint->GetResourceNumber(), blueprint} : Cache{};
}

Edit::Blueprint* EditorClassic::CurrentMapObject() {
  if (Edit::Blueprint* cached = CachedMapObject()) return cached;
  cache = {};
  Edit::Project* project = EditorManager::EditingProject();
  if (!project) return nullptr;
  const TAG masks[] = {TAG::MapObject};
  const std::vector<Edit::Blueprint*> found = project->GetResourcesByTag<Edit::Blueprint>(masks);
  if (found.empty()) return nullptr;
  // With several candidates none is chosen or cached, so each further call searches and logs
  // again.
  if (found.size() > 1) {
    Debug::LogError(std::string(className) + severalMapObjectsText);
    return nullptr;
  }
  StoreCache(found.front());
  return found.front();
}

void EditorClassic::CurrentMapObject(Edit::Blueprint* blueprint) {
  EditorTypeObject* current = EditorManager::CurrentEditor();
  if (!current || typeid(*current) != typeid(EditorClassic)) return;
  // Passing null empties the cache without touching the project, so the next read searches again.
  StoreCache(blueprint);
  if (!blueprint) return;
  blueprint->SetName(mapObjectResourceName);
  blueprint->SetDisplayName(mapObjectBaseName);
}

Play::Instance* EditorClassic::CurrentMapObjectInstance() {
  Edit::Project* project = EditorManager::EditingProject();
  // The instance is looked up by the fixed base name, independently of the cached blueprint.
  return project ? project->FindInstance(std::string(mapObjectBaseName)) : nullptr;
}

void EditorClassic::NewPhoto(ResultAction action, std::shared_ptr<UIElement::UXData> uxData) {
  auto* page = UIHandler::TryGetUIObject<CreateMapObjectTab>(nullptr, true);
  using Value = EditorProgressionServices::InstructionValue;
  const bool tutorialFinished = EditorProgressionServices::Current().EditorTutorialState() == Value::FINISHED;
  // Until the editor tutorial is finished the page opens in FAKEMAP mode instead of CAMERA.
  page->SetMode(tutorialFinished ? CreateMapObjectTab::Mode::CAMERA : CreateMapObjectTab::Mode::FAKEMAP);
  page->GoTo(std::make_shared<ReportCallback>(std::move(action)), nullptr, std::move(uxData));
}

void EditorClassic::Init() {
  EditorTypeObject::Init();
  InstanceHandler::AddRotationBlock(TAG::Objective, "", nullptr);
  InstanceHandler::AddScalingBlock(TAG::Objective, "", nullptr);
  // Map objects are blocked from scaling only and can still be rotated as far as these blocks go,
  // unlike objectives.
  InstanceHandler::AddScalingBlock(TAG::MapObject, "", nullptr);
}

void EditorClassic::SetActive(bool active) {
  EditorTypeObject::SetActive(active);
  // Emptied on activation and deactivation alike, so a blueprint found earlier is not carried
  // over.
  cache = {};
}

void EditorClassic::ResetForTests() {
  instance = nullptr;
  cache = {};
}

}  // namespace TambleEngine::GraphicalInterface::Editor::Classic
