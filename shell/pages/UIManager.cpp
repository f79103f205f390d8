/*
 * Hands out card instances by kind, runs callbacks when pages of registered classes are entered or
 * left, and makes copies of a default project thumbnail. The registry calls reach the manager
 * through Instance, which caches it behind a handle. Registrations become shared records in one of
 * two lists, enter or leave; Fire walks the list from its end, compares exact run-time classes and
 * drops one-shot records. Both lists are emptied when the scene is unloaded, so callbacks have to
 * be registered again for the next scene.
 */
#include "shell/pages/UIManager.h"

#include <algorithm>
#include <typeinfo>

#include "foundation/Debug.h"
#include "platform/engine/Application.h"
#include "platform/render/GraphicsContext.h"
#include "platform/render/Image.h"
#include "platform/ui/UIRenderer.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/pages/PrefabInstancePool.h"
#include "shell/pages/UIElement.h"
#include "shell/pages/UIObject.h"

namespace TambleEngine::GraphicalInterface {
namespace {

constexpr const char* fullClassName = UIManager::className;

// Starts empty. Instance fills it on first use and looks the manager up again whenever the handle
// tests as empty.
Platform::Engine::Handle<UIManager>& Cached() {
  static Platform::Engine::Handle<UIManager> instance;
  return instance;
}

// Doubles as the list of formats ProjectDefaultThumbnail accepts: a null result makes it refuse
// the texture, and the name itself is not used there.
const char* FormatName(Platform::Render::TextureFormat format) {
  switch (format) {
    case Platform::Render::TextureFormat::RGBA32: return "RGBA32";
    case Platform::Render::TextureFormat::ARGB32: return "ARGB32";
    case Platform::Render::TextureFormat::RGB24: return "RGB24";
  }
  return nullptr;
}

// Gives null after logging when the picture cannot be read. ProjectDefaultThumbnail then still has
// no source, so its next call tries the file again.
std::shared_ptr<Platform::Render::Texture2D> LoadShippedThumbnail() {
  const auto path = Platform::Engine::Application::StreamingAssetsPath() / UIManager::projectDefaultThumbnailPath;
  const std::optional<Platform::Render::Image> image = Platform::Render::ImageCodec::LoadPng(path);
  if (!image) {
    Debug::LogError(std::string(fullClassName) + ": The default project thumbnail could not be read (" + path.string() +
                    ").");
    return nullptr;
  }
  auto texture = std::make_shared<Platform::Render::Texture2D>(image->width, image->height);
  texture->SetPixels32(image->pixels);
  texture->SetName("ProjectDefaultThumbnail");
  return texture;
}

// The pixels of a texture in its own format, also when only the graphics
// card holds them.
std::vector<std::uint8_t> RawPixels(const Platform::Render::Texture2D& texture) {
  if (texture.IsReadable()) return texture.GetRawTextureData();
  // Pixels read back from the graphics card go into an RGBA32 texture first; its raw bytes are
  // already the answer when the source has that format.
  Platform::Render::Texture2D staging(texture.Width(), texture.Height(), Platform::Render::TextureFormat::RGBA32);
  staging.SetPixels32(texture.ReadBackPixels());
  if (texture.Format() == Platform::Render::TextureFormat::RGBA32) return staging.GetRawTextureData();
  // The caller loads these bytes into a texture of the source's format, so the layouts have to
  // match: a 2 by 2 picture takes 12 bytes in RGB24 but 16 in RGBA32.
  Platform::Render::Texture2D converted(texture.Width(), texture.Height(), texture.Format());
  converted.SetPixels32(staging.GetPixels32());
  return converted.GetRawTextureData();
}

// Catches values cast from outside the enum. ListOf gives null for those, and the register and
// unregister calls dereference its result without another test.
bool ValidActionType(UIManager::ActionType actionType) {
  return actionType == UIManager::ActionType::ONENTER || actionType == UIManager::ActionType::ONLEAVE;
}

}  // namespace

// The record has neither a class nor a callback. An empty optional differs from every type, so
// Fire skips the record and UnRegisterType does not match it; once registered it stays listed
// until the lists are cleared.
UIManager::UIObjectAction UIManager::UIObjectAction::NotAPageClass() {
  Debug::LogError(std::string(fullClassName) + "+UIObjectAction: Make sure that the given type is of UIObject type.");
  return UIObjectAction(std::nullopt, Callback(), false);
}

UIManager* UIManager::Instance() {
  Platform::Engine::Handle<UIManager>& cached = Cached();
  if (!cached && ScenePersistent::Exists()) cached = ScenePersistent::GetSingletonComponent<UIManager>();
  if (!cached) {
    Debug::LogError("UIManager: Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return cached.Get();
}

// A kind with an empty path counts as missing and is logged like an unknown kind. Without a
// manager, the error comes from Instance alone.
std::optional<std::string> UIManager::GetInterfacePrefab(InterfaceObjectType type) {
  if (UIManager* manager = Instance()) {
    const auto entry = manager->interfaceDictionary.find(type);
    if (entry != manager->interfaceDictionary.end() && !entry->second.baseInterface.empty()) {
      return entry->second.baseInterface;
    }
    Debug::LogError("UIManager: You tried getting a non valid buttontype.");
  }
  return std::nullopt;
}

UIElement* UIManager::GetInterfaceObject(InterfaceObjectType type, Platform::Engine::SceneObject* parent) {
  const std::optional<std::string> templatePath = GetInterfacePrefab(type);
  return templatePath ? GetInterfaceObject(*templatePath, parent) : nullptr;
}

UIElement* UIManager::GetInterfaceObject(const std::string& templatePath, Platform::Engine::SceneObject* parent) {
  Platform::Engine::SceneObject* instance = PrefabInstancePool::GetPrefabInstance(templatePath, parent);
  // Null when no instance came back or when it carries no UIElement, so callers have to test the
  // result.
  UIElement* element = instance ? instance->GetComponent<UIElement>() : nullptr;
  if (element) element->TrySelfInitialize();
  return element;
}

std::vector<std::shared_ptr<UIManager::UIObjectAction>>* UIManager::ListOf(ActionType actionType) {
  switch (actionType) {
    case ActionType::ONENTER: return &onEnterUIObjectCallbackList;
    case ActionType::ONLEAVE: return &onLeaveUIObjectCallbackList;
  }
  return nullptr;
}

const std::vector<std::shared_ptr<UIManager::UIObjectAction>>& UIManager::Callbacks(ActionType actionType) const {
  // Static, so that the returned reference stays valid when the action type has no list.
  static const std::vector<std::shared_ptr<UIObjectAction>> none;
  // The cast lets this const method share ListOf, which itself changes nothing.
  const auto* list = const_cast<UIManager*>(this)->ListOf(actionType);
  return list ? *list : none;
}

void UIManager::Register(ActionType actionType, UIObjectAction record) {
  if (!ValidActionType(actionType)) {
    Debug::LogError(std::string(fullClassName) + "Tried registering callback but invalid type was given.");
    return;
  }
  if (UIManager* manager = Instance()) {
    // Shared ownership lets Fire hold on to a record that a callback erases from the list.
    manager->ListOf(actionType)->push_back(std::make_shared<UIObjectAction>(std::move(record)));
  }
}

void UIManager::UnRegisterType(ActionType actionType, std::type_index type) {
  if (!ValidActionType(actionType)) {
    Debug::LogError(std::string(fullClassName) + "Tried unregistering callback but invalid type was given.");
    return;
  }
  if (UIManager* manager = Instance()) {
    // Takes out every record of the class in this one list, whatever its callback and whether or
    // not it repeats.
    std::erase_if(*manager->ListOf(actionType), [&](const auto& record) { return record->UIObjectType() == type; });
  }
}

void UIManager::UnRegisterCallback(ActionType actionType, const Callback& callback) {
  // An empty callback and a missing manager end in the same error.
  UIManager* manager = callback ? Instance() : nullptr;
  if (!manager) {
    Debug::LogError(std::string(fullClassName) + ": Something was null so couldn't unregister callbacks.");
    return;
  }
  if (!ValidActionType(actionType)) {
    Debug::LogError(std::string(fullClassName) + "Tried unregistering callback but invalid type was given.");
    return;
  }
  auto& list = *manager->ListOf(actionType);
  const auto newest = std::find_if(list.rbegin(), list.rend(),
                                   [&](const auto& record) { return record->GetCallback() == callback; });
  // A reverse iterator's base is one place past its element, hence the extra step. In a list A, B,
  // A the newest A is at index 2; its base is 3, and the base of the next reverse iterator is 2,
  // the element to erase.
  if (newest != list.rend()) list.erase(std::next(newest).base());
}

void UIManager::Init() {
  ScenePersistentObject::Init();
  Platform::UI::UIRenderer::SetDefaultShader(defaultUIShader);
}

std::shared_ptr<Platform::Render::Texture2D> UIManager::ProjectDefaultThumbnail() {
  if (!projectDefaultThumbnail) projectDefaultThumbnail = LoadShippedThumbnail();
  if (!projectDefaultThumbnail) return nullptr;
  const Platform::Render::Texture2D& source = *projectDefaultThumbnail;
  const char* format = FormatName(source.Format());
  if (!format) {
    Debug::LogError(std::string(fullClassName) +
                    ": You tried using a default texture which has an invalid texture format: " + source.Name() + " (" +
                    std::to_string(static_cast<int>(source.Format())) +
                    "), make sure this texture is of the correct texture format.");
    return nullptr;
  }
  auto copy = std::make_shared<Platform::Render::Texture2D>(source.Width(), source.Height(), source.Format(), false);
  // Raw bytes carry no format of their own, which is why the copy was created with the source's
  // size and format.
  copy->LoadRawTextureData(RawPixels(source));
  copy->SetName(source.Name());
  copy->SetFilterMode(Platform::Render::FilterMode::Bilinear);
  copy->SetWrapMode(source.GetWrapMode());
  // Without a graphics context (a tool run) the copy keeps its pixels in memory.
  if (Platform::Render::GraphicsContext::Current()) copy->Apply(false, true);
  return copy;
}

void UIManager::OnSceneUnloaded() {
  ScenePersistentObject::OnSceneUnloaded();
  ClearAllUIObjectCallbacks();
}

void UIManager::ClearAllUIObjectCallbacks() {
  if (UIManager* manager = Instance()) {
    manager->onEnterUIObjectCallbackList.clear();
    manager->onLeaveUIObjectCallbackList.clear();
  }
}

void UIManager::RegisterUIObjectAction(ActionType actionType, const UIObject& page, Callback callback, bool repeat) {
  if (!callback) return;
  // Applied to a reference, typeid gives the object's run-time class, so a page passed as a plain
  // UIObject is registered under its derived class.
  Register(actionType, UIObjectAction::ForType(std::type_index(typeid(page)), std::move(callback), repeat));
}

void UIManager::OnEnterUIObject(const UIObject& page) { Fire(ActionType::ONENTER, page); }
void UIManager::OnLeaveUIObject(const UIObject& page) { Fire(ActionType::ONLEAVE, page); }

void UIManager::Fire(ActionType actionType, const UIObject& page) {
  // Held as a handle because a callback may bring the manager down; it is tested again before each
  // record.
  const Platform::Engine::Handle<UIManager> manager = Instance();
  if (!manager) return;
  const std::type_index pageType(typeid(page));
  // Newest first; callbacks may shrink the list, so indices past its end are skipped.
  for (std::size_t i = manager->ListOf(actionType)->size(); i-- > 0;) {
    if (!manager) return;
    auto& list = *manager->ListOf(actionType);
    if (i >= list.size()) continue;
    // This copy keeps the record alive for the rest of the pass, even if its own callback
    // unregisters it.
    const std::shared_ptr<UIObjectAction> record = list[i];
    if (record->UIObjectType() != pageType || !record->GetCallback()) continue;
    // Erases by pointer identity, so a changed index or another record with the same callback does
    // not matter. Repeating records stay.
    const auto remove = [&] {
      if (record->Repeat() || !manager) return;
      std::erase(*manager->ListOf(actionType), record);
    };
    const Callback callback = record->GetCallback();
    // A one-shot enter record goes before its callback runs, so a callback that leads to another
    // enter of the same class does not run it again. Leave records are still listed during their
    // callback.
    if (actionType == ActionType::ONENTER) remove();
    callback();
    if (actionType == ActionType::ONLEAVE) remove();
  }
}

}  // namespace TambleEngine::GraphicalInterface
