// The registry of card templates by kind (the instances come from
// PrefabInstancePool) and of the callbacks other parts of the game register
// for entering and leaving pages of a given class. A persistent manager;
// main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/render/Texture2D.h"
#include "shell/scenes/ScenePersistentObject.h"
#include "shell/utility/Utility.h"
#include "foundation/TypeName.h"

namespace TambleEngine::GraphicalInterface {

class UIElement;
class UIObject;

class UIManager final : public ScenePersistentObject {
public:
  enum class InterfaceObjectType {
    NONE = 0,
    STANDARD = 1,
    SLIM = 2,
    INPUTVARIABLE = 3,
    COLORSAMPLELAYER = 4,
    COLORSAMPLESINGLE = 5,
    LEVELMETADATA = 6,
    PROJECTMETADATA = 7,
    DRAGRESOURCE = 8,
    ADDRESOURCE = 9,
    DAILYACHIEVEMENT = 10,
    PURCHASABLE = 11,
    DAILYLOGIN = 12,
    REWARD = 13,
    RANK = 14,
    MAILBOXMESSAGE = 15,
    ACHIEVEMENT = 16,
    CATEGORYEDITOR = 17,
    CREDITS = 18,
    DAILYLEVELMETADATA = 19,
    EVENT = 20,
  };

  // One card template: the path of its registered template, empty for none.
  struct BaseInterfaceHolder {
    std::string baseInterface;
  };
  using InterfaceDict = std::map<InterfaceObjectType, BaseInterfaceHolder>;

  // A page callback; unregistering matches this very delegate (or a copy).
  using Callback = Utility::ActionDelegate;

  // One registered page callback.
  class UIObjectAction {
  public:
    enum class ActionType { ONENTER = 0, ONLEAVE = 1 };

    // For a page class T; a T that is not a page class (UIObject itself
    // included) is logged and gives a record that never fires.
    template <class T>
    static UIObjectAction For(Callback callback, bool repeat) {
      if constexpr (std::is_base_of_v<UIObject, T> && !std::is_same_v<T, UIObject>) {
        return UIObjectAction(std::type_index(typeid(T)), std::move(callback), repeat);
      } else {
        return NotAPageClass();
      }
    }

    // For the class of a page object known only at run time.
    static UIObjectAction ForType(std::type_index type, Callback callback, bool repeat) {
      return UIObjectAction(type, std::move(callback), repeat);
    }

    const std::optional<std::type_index>& UIObjectType() const { return uiObjectType; }
    const Callback& GetCallback() const { return callback; }
    bool Repeat() const { return repeat; }

  private:
    UIObjectAction(std::optional<std::type_index> type, Callback initialCallback, bool initialRepeat)
        : uiObjectType(type), callback(std::move(initialCallback)), repeat(initialRepeat) {}
    static UIObjectAction NotAPageClass();

    std::optional<std::type_index> uiObjectType;
    Callback callback;
    bool repeat = false;
  };
  using ActionType = UIObjectAction::ActionType;

  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::UIManager>();

  // The manager under the persistent host; logs an error and gives null when there is none.
  static UIManager* Instance();

  // --- Card templates ---
  static std::optional<std::string> GetInterfacePrefab(InterfaceObjectType type);
  // An instance of the kind's template under the parent, started up when the UI is ready.
  static UIElement* GetInterfaceObject(InterfaceObjectType type, Platform::Engine::SceneObject* parent);
  static UIElement* GetInterfaceObject(const std::string& templatePath, Platform::Engine::SceneObject* parent);
  InterfaceDict& InterfaceDictionary() { return interfaceDictionary; }

  // --- Page callbacks ---
  template <class T>
  static void RegisterUIObjectAction(ActionType actionType, Callback callback, bool repeat) {
    if (!callback) return;
    Register(actionType, UIObjectAction::For<T>(std::move(callback), repeat));
  }
  template <class T>
  static void UnRegisterUIObjectActionsOfType(ActionType actionType) {
    UnRegisterType(actionType, std::type_index(typeid(T)));
  }
  // Removes the most recent record of that very callback, whatever its page class.
  template <class T>
  static void UnRegisterUIObjectSpecificActionOfType(ActionType actionType, const Callback& callback) {
    UnRegisterCallback(actionType, callback);
  }
  // For the exact class of `page` (tutorial flows name pages by object).
  static void RegisterUIObjectAction(ActionType actionType, const UIObject& page, Callback callback, bool repeat);
  static void ClearAllUIObjectCallbacks();
  // Called by the UI handler's moves: newest registration first, exact class only.
  static void OnEnterUIObject(const UIObject& page);
  static void OnLeaveUIObject(const UIObject& page);

  const std::vector<std::shared_ptr<UIObjectAction>>& Callbacks(ActionType actionType) const;

  // --- Default project thumbnail ---
  // The shipped picture used while a project has none of its own.
  static constexpr const char* projectDefaultThumbnailPath = "textures/project_default_thumbnail.png";
  // A new copy of the authored thumbnail on every read (bilinear, no mip
  // chain, not readable), owned by the caller; none, logged, when the
  // authored texture is missing or in a format the engine cannot use.
  std::shared_ptr<Platform::Render::Texture2D> ProjectDefaultThumbnail();
  // The authored thumbnail; until one is set the shipped picture is loaded
  // on first use.
  void SetProjectDefaultThumbnail(std::shared_ptr<Platform::Render::Texture2D> texture) {
    projectDefaultThumbnail = std::move(texture);
  }

  // --- Persistent manager hooks ---
  // Gives the engine's default canvas material the authored UI shader.
  void Init() override;
  // Page callbacks never outlive their scene.
  void OnSceneUnloaded() override;

  // The shader of the default canvas material, by name.
  std::string defaultUIShader = "UI/Default";

private:
  static void Register(ActionType actionType, UIObjectAction record);
  static void UnRegisterType(ActionType actionType, std::type_index type);
  static void UnRegisterCallback(ActionType actionType, const Callback& callback);
  static void Fire(ActionType actionType, const UIObject& page);
  std::vector<std::shared_ptr<UIObjectAction>>* ListOf(ActionType actionType);

  std::shared_ptr<Platform::Render::Texture2D> projectDefaultThumbnail;
  InterfaceDict interfaceDictionary;
  std::vector<std::shared_ptr<UIObjectAction>> onEnterUIObjectCallbackList;
  std::vector<std::shared_ptr<UIObjectAction>> onLeaveUIObjectCallbackList;
};

}  // namespace TambleEngine::GraphicalInterface
