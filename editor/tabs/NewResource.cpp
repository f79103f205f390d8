/*
 * Makes a new resource, holds it while another page completes it, and keeps or removes it by the
 * result. The create methods follow one order: make the resource, TakeNew, Enter, ShowTexts, then
 * open the completing page. TakeNew comes before Enter because OnGoTo logs an error without a
 * resource, and before ShowTexts because that names the held one. Enter comes before the
 * completing page because it makes the callback that page is given. A null newResource means that
 * nothing is pending.
 */
#include "editor/tabs/NewResource.h"

#include <string>

#include "editing/Behavior.h"
#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editor/tabs/ProjectResourceView.h"
#include "editor/workspace/EditorManager.h"
#include "engine_objects/GameObject.h"
#include "foundation/Debug.h"
#include "level/TagItem.h"
#include "photo/pages/CreateBlueprint.h"
#include "platform/engine/World.h"
#include "widgets/Shelf.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using TAG = Play::TagItem::TAG;

// Adds bits and keeps those already set: 4 with 108 gives 108, 16 with 108 gives 124.
TAG WithBits(TAG tag, std::int32_t bits) { return static_cast<TAG>(static_cast<std::int32_t>(tag) | bits); }

}  // namespace

void NewResource::OnInit() {
  UIObject::OnInit();
  if (!resourceNameInput || !infoText) Debug::LogError(std::string(className) + unassignedText);
}

void NewResource::OnInitPage() {
  UIObject::OnInitPage();
  WireField();
}

// Tried from both OnInitPage and Enter. The flag is set only when a field is found, so an early
// call without one doesn't block a later one, and the listener is added once.
void NewResource::WireField() {
  Platform::UI::TextField* field = resourceNameInput.Get();
  if (!field || fieldWired) return;
  fieldWired = true;
  const Platform::Engine::Handle<NewResource> self(this);
  field->OnValueChanged().Add([self](const std::string& text) {
    if (self) self->SetCurrentName(text);
  });
}

void NewResource::Enter() {
  // Made here rather than on the page's entry, which the page moves run
  // later: the wizard must get this creation's callback.
  const Platform::Engine::Handle<NewResource> self(this);
  clearValuesReportCallback = std::make_shared<ReportCallback>([self](ReportCallback::ReportCallbackState state) {
    if (self) self->OnReport(state);
  });
  WireField();
  GoTo();
}

void NewResource::OnGoTo() {
  UIObject::OnGoTo();
  if (!newResource) Debug::LogError(std::string(className) + notAssignedText);
}

void NewResource::OnBack() {
  UIObject::OnBack();
  Discard();
}

void NewResource::OnReport(ReportCallback::ReportCallbackState state) {
  if (state == ReportCallback::ReportCallbackState::SUCCESS) {
    // Letting go of the pointer is what keeps the resource: a later OnBack then finds nothing to
    // discard.
    newResource = nullptr;
    return;
  }
  Discard();
}

void NewResource::Discard() {
  Play::Resource* resource = newResource;
  // Cleared before Remove, so a report or a step back that arrives during the removal can't remove
  // it twice.
  newResource = nullptr;
  if (!resource) return;
  // Cleared only, the resource would stay filed in the project as an empty
  // one that the next save writes out.
  if (!resource->Remove(false)) resource->Remove(true);
}

void NewResource::TakeNew(Play::Resource& resource) {
  if (newResource) Debug::LogError(std::string(className) + leftOverText);
  newResource = &resource;
}

void NewResource::CreateMapObject() {
  Edit::Project* project = EditorManager::EditingProject();
  if (!project) return;
  Edit::Blueprint& blueprint = Edit::Blueprint::CreateBlueprint(*project, true, {});
  if (DataType::GameObject* object = blueprint.GetGameObject()) {
    object->GetProperties().SetImmortal(true);
    object->SetStatic();
  }
  if (auto* behavior = project->FindResourceByName<Edit::Behavior>(mapBehaviorName)) {
    blueprint.SetResource(behavior);
  } else {
    Debug::LogError(std::string(className) + missingMapBehaviorText);
  }
  // Replaces the whole tag, whereas CreateContentObject adds bits to the copied one.
  blueprint.SetTag(static_cast<TAG>(mapObjectTag));
  TakeNew(blueprint);
  Enter();
  ShowTexts("LargeObject", "Create a new Large Object.");
  EnterWizard(blueprint, true);
}

void NewResource::CreateContentObject(const std::string& kindName, Edit::Blueprint& baseBlueprint) {
  // The changes below go to the copy, not to the base blueprint. If the copy is no blueprint,
  // nothing is taken and the page isn't entered.
  auto* copy = dynamic_cast<Edit::Blueprint*>(baseBlueprint.Copy());
  if (!copy) return;
  copy->Initialize();
  copy->SetSelectionType(Play::TagItem::SelectionType::None);
  // A missing content tag is logged but doesn't stop the creation.
  if (!Shelf::TagContains(static_cast<std::int32_t>(copy->GetTag()), static_cast<std::int32_t>(TAG::ContentObject))) {
    Debug::LogError(std::string(className) + noContentTagText);
  }
  copy->SetTag(WithBits(copy->GetTag(), contentObjectTagMask));
  TakeNew(*copy);
  Enter();
  ShowTexts(kindName, "Create a new " + kindName + " from:");
  EnterWizard(*copy, true);
}

void NewResource::CreateBehaviour() {
  Edit::Project* project = EditorManager::EditingProject();
  if (!project) return;
  auto& behaviour = project->Create<Edit::Behavior>();
  behaviour.SetTag(TAG::ALL);
  TakeNew(behaviour);
  Enter();
  ShowTexts("Behaviour", "Create a new Behaviour.");
  UIObject* page = behaviourCreation.Get();
  if (!page) return;
  // Must come before GoTo, so that the page has its behaviour when it opens. With no page the
  // function has already returned, and the resource stays held until OnBack discards it.
  if (setBehaviour) setBehaviour(*page, behaviour);
  page->GoTo(clearValuesReportCallback, nullptr, nullptr);
}

void NewResource::SelectBehaviorForBlueprint(const std::shared_ptr<Shelf::BaseContent>& item) {
  auto* behaviour = dynamic_cast<Edit::Behavior*>(ProjectResourceView::Of(item.get()));
  if (!behaviour) {
    Debug::LogError(std::string(className) + notBehaviorText);
    return;
  }
  auto* blueprint = dynamic_cast<Edit::Blueprint*>(newResource);
  if (!blueprint) return;
  blueprint->SetResource(behaviour);
  // Proposes "My Object" afresh, replacing a name typed so far.
  ShowTexts("Object", "Create a new Object.");
  EnterWizard(*blueprint, false);
}

void NewResource::ShowTexts(const std::string& baseName, const std::string& info) {
  if (Platform::UI::Label* text = infoText.Get()) text->SetText(info);
  GenerateValidName(baseName);
}

void NewResource::EnterWizard(Edit::Blueprint& blueprint, bool withNewCallback) {
  // An assigned page that isn't a CreateBlueprint counts as unset, and the world is searched
  // instead.
  auto* wizard = dynamic_cast<CreateBlueprint*>(blueprintWizard.Get());
  if (!wizard) wizard = Platform::Engine::World::FindComponent<CreateBlueprint>(true);
  if (!wizard) return;
  wizard->Set(&blueprint);
  if (withNewCallback) {
    wizard->GoTo(clearValuesReportCallback, nullptr, nullptr);
  } else {
    wizard->GoTo();
  }
}

void NewResource::GenerateValidName(const std::string& baseName) {
  resourceName = "My " + baseName;
  if (Platform::UI::TextField* field = resourceNameInput.Get()) field->SetTextWithoutNotify(resourceName);
  // Called directly because the field was set without notifying; this also names the resource when
  // there is no field.
  SetCurrentName(resourceName);
}

void NewResource::SetCurrentName(const std::string& name) {
  resourceName = name;
  // With no resource held, the name is just remembered.
  if (!newResource) return;
  newResource->SetDisplayName(name);
  // A blueprint's SetName also renames its template object and reports it.
  newResource->SetName(resourceNameAll);
}

}  // namespace TambleEngine::GraphicalInterface::Editor
