// One editor type (classic or advanced): its pages and UI objects, the page
// shown when editing starts, its resource tag, the bounds a project starts
// with and an optional back button. Configured in the editor scene.
#pragma once

#include <vector>

#include "editor/workspace/EditorBounds.h"
#include "level/TagItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

class EditorTypeObject : public Platform::Engine::Component {
public:
  enum class EditorType { Classic = 0, Advanced = 1 };

  // Centre (0, 0, 10), size (350, 175, 210).
  static constexpr EditorBounds defaultStartEditorBounds{{0, 0, 10}, {175, 87.5f, 105}};

  // Once: the first-level children of the two roots move under the
  // interface manager's page and UI-object roots.
  virtual void Init();
  // Activates or deactivates the type's object, then engages or
  // disengages its pages in list order.
  virtual void SetActive(bool active);

  Play::TagItem::TAG ResourceTag() const { return resourceTag; }
  EditorType GetEditorType() const { return editorType; }
  UIObject* EntryUIObject() const { return entryUIObject.Get(); }
  const EditorBounds& StartEditorBounds() const { return startEditorBounds; }
  ButtonInterface* ButtonBackFromEditor() const { return buttonBackFromEditor.Get(); }
  // The bounds are authored as a centre and a size.
  static EditorBounds CurrentEditorBounds();

  // --- Authored data ---
  Play::TagItem::TAG resourceTag = Play::TagItem::TAG::ContentObject;
  EditorType editorType = EditorType::Advanced;
  Platform::Engine::Handle<Platform::Engine::SceneObject> uiPagesRoot;
  Platform::Engine::Handle<Platform::Engine::SceneObject> uiObjectsRoot;
  Platform::Engine::Handle<UIObject> entryUIObject;
  EditorBounds startEditorBounds = defaultStartEditorBounds;
  Platform::Engine::Handle<ButtonInterface> buttonBackFromEditor;
  std::vector<Platform::Engine::Handle<UIObject>> ownedUIObjects;

protected:
  bool isInit = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
