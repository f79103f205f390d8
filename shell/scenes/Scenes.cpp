/*
 * Builds the scenes in code: each registration stores a builder that runs when its scene is
 * loaded. Scenes with a section share one layout, made by BuildSectionScene: a copy of the
 * persistent host, the interface manager with its two roots, and an object for the section. Since
 * that layout instantiates the host template, RegisterPersistentHost has to come before the first
 * such scene is built.
 */
#include "shell/scenes/Scenes.h"

#include "platform/engine/SceneManager.h"
#include "platform/engine/Templates.h"
#include "shell/scenes/EntrySection.h"
#include "shell/pages/PrefabInstancePool.h"
#include "shell/pages/SafeAreaManager.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/scenes/Startup.h"
#include "shell/scenes/StartupView.h"
#include "shell/pages/UIManager.h"
#include "shell/scenes/VersionManagerHost.h"

namespace TambleEngine::GraphicalInterface::Scenes {
namespace {

using namespace Platform::Engine;

// Equal orders are allowed: ScenePersistent then keeps the order in which it finds the managers.
constexpr int safeAreaInvokeOrder = 0;
constexpr int uiInvokeOrder = 0;
constexpr int versionInvokeOrder = 1;

// The order is set after the component is added, which is early enough because ScenePersistent
// reads it only when it sorts in InitializeIE.
template <class Manager>
Manager& AddManager(SceneObject& host, const char* name, int invokeOrder) {
  Manager& manager = SceneObject::Create(name, &host)->AddComponent<Manager>();
  manager.invokeOrder = invokeOrder;
  return manager;
}

}  // namespace

void RegisterPersistentHost(ObjectBuilder addManagers) {
  Templates::Register(persistentHostTemplate, [addManagers = std::move(addManagers)](SceneObject& host) {
    host.AddComponent<ScenePersistent>();
    AddManager<SafeAreaManager>(host, SafeAreaManager::shortName, safeAreaInvokeOrder).BuildBorders();
    AddManager<UIManager>(host, "UIManager", uiInvokeOrder);
    AddManager<PrefabInstancePool>(host, "PrefabInstancePool", uiInvokeOrder);
    AddManager<VersionManagerHost>(host, VersionManagerHost::shortName, versionInvokeOrder);
    // Further managers are optional. They are added last, but their own invokeOrder decides when
    // they are called.
    if (addManagers) addManagers(host);
  });
}

void RegisterStartupScenes() {
  SceneManager::RegisterScene(static_cast<int>(SceneHandler::SceneIndex::STARTUP), "STARTUP",
                              [] {
                                SceneObject* startup = SceneObject::Create("Startup");
                                startup->AddComponent<Startup::Startup>();
                                Startup::StartupView::Build(*startup);
                              });
  SceneManager::RegisterScene(static_cast<int>(SceneHandler::SceneIndex::ENTRY), "ENTRY", [] {
    // The section scene layout does not include the handler; this one is kept across scene loads
    // by its Awake and serves the later scenes too.
    SceneObject::Create(SceneHandler::shortName)->AddComponent<SceneHandler>();
    BuildSectionScene([](SceneObject& object) { object.AddComponent<Entry::EntrySection>(); });
  });
}

void RegisterSectionScene(SceneHandler::SceneIndex index, std::string name, GraphicalInterfaceManager::SectionType type,
                          std::type_index sectionClass, ObjectBuilder addSection) {
  // The interface manager tells a scene's section type by its class, so the class is made known
  // before the scene can be built.
  GraphicalInterfaceManager::RegisterSectionClass(sectionClass, type);
  SceneManager::RegisterScene(static_cast<int>(index), std::move(name),
                              [addSection = std::move(addSection)] { BuildSectionScene(addSection); });
}

void BuildSectionScene(const ObjectBuilder& addSection) {
  Templates::Instantiate(persistentHostTemplate);
  SceneObject* managerObject = SceneObject::Create(interfaceManagerName);
  auto& manager = managerObject->AddComponent<GraphicalInterfaceManager>();
  SceneObject* pages = SceneObject::Create(rootUIPagesName, managerObject);
  SceneObject* objects = SceneObject::Create(rootUIObjectsName, managerObject);
  // Shown when the scene starts.
  pages->SetActive(false);
  // Both roots start inactive, so nothing under them shows until the interface manager activates
  // them through the handles set below.
  objects->SetActive(false);
  manager.rootUIPages = pages->GetHandle();
  manager.rootUIObjects = objects->GetHandle();
  SceneObject* section = SceneObject::Create("Section");
  // Without a builder the scene still gets its Section object, but with no section component on
  // it.
  if (addSection) addSection(*section);
}

}  // namespace TambleEngine::GraphicalInterface::Scenes
