// What the project store and the editing model ask of the layers above
// them: the signed-in player's published creations and the unpublishing of
// a level (the online layer), and the editor's current points value and
// script-variable page count (the editor). Each is installed by its layer;
// until then there is no user record and the editor reports zeros. Main
// thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace TambleEngine::Edit {
class Project;
}

namespace TambleEngine::GraphicalInterface::Editor {

class StoreUserServices {
public:
  virtual ~StoreUserServices() = default;

  // Whether a user record exists (the player has signed in).
  virtual bool HasUser() const = 0;
  // The reference names of the user's published levels.
  virtual std::vector<std::string> GetLevelReferenceNameList() const = 0;
  // The published level key of the reference name, or "" when none.
  virtual std::string GetLevelUUID(const std::string& referenceName) const = 0;
  // Takes the level key out of the user's creations.
  virtual void RemoveCreation(const std::string& levelKey) = 0;
  // Asks the cloud to unpublish the level ("UnPublish_JS"), no callbacks.
  virtual void RemoveLevel(const std::string& levelKey) = 0;

  static StoreUserServices& Current();
  // None puts the default (no user record) back.
  static void Install(std::unique_ptr<StoreUserServices> services);
};

class EditorAnalyticsValues {
public:
  virtual ~EditorAnalyticsValues() = default;

  // The points value of the project open in the editor.
  virtual float AssetValue() const = 0;
  // How often the script-variable page was entered for the project; 0
  // when it last served another one.
  virtual int GetEditorEnterCount(const Edit::Project& project) const = 0;

  static const EditorAnalyticsValues& Current();
  // None puts the default (zeros) back.
  static void Install(std::unique_ptr<EditorAnalyticsValues> values);
};

}  // namespace TambleEngine::GraphicalInterface::Editor
