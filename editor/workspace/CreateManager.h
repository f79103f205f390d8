// Carries a local project between the main menu's Create tab and the
// editor scene: opens a new or stored project in the editor, saves the open
// project with its thumbnail and editor camera, renames and destroys
// projects, keeps the record of the last finished publish and counts the
// player's project slots. Static, main thread only.
//
// A stored project the store cannot load (its files missing, or a broken
// document) is not fatal: the loading screen ends, the error dialog says so
// and closing it returns to the Create tab; the files are left as they are.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "level/ProjectType.h"
#include "platform/render/Texture2D.h"

namespace TambleEngine {
class ProjectMetaData;
namespace Edit {
class Project;
}  // namespace Edit
}  // namespace TambleEngine

namespace TambleEngine::GraphicalInterface::Editor {

class CreateManager {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.CreateManager";
  static constexpr const char* shortClassName = "CreateManager";
  static constexpr const char* projectDirectory = "ProjectFiles";
  static constexpr const char* projectMissingText = "CreateManager: Project didn't exist, something went wrong.";
  static constexpr const char* renameText = "What would you like to name your project to?";
  static constexpr const char* destroyText = "Would you like to destroy this level?";
  static constexpr const char* notOwnLevelText = "Tried unpublishing a level which wasn't registered as yours.";
  static constexpr const char* unPublishQuestion = "Would you like to unpublish your level?";
  static constexpr const char* unPublishingText = "Unpublishing Level";
  static constexpr const char* unPublishFailedText = "Something went wrong unpublishing the level.";
  static constexpr const char* buySlotText = "Would you like to buy a project slot?";
  static constexpr const char* purchaseTemplate = "BasicPurchaseScreen";
  static constexpr int thumbnailWidth = 512;
  static constexpr int thumbnailHeight = 256;
  static constexpr int minNameLength = 3;
  static constexpr int maxNameLength = 30;
  static constexpr const char* invalidPublishTypeText = "Invalid publish type.";
  static constexpr const char* publishedLevelAction = "publishedLevel";
  static constexpr int firstPublishAchievement = 2230;
  static constexpr int lastPublishAchievement = 2234;
  // BaseMetaData::EVENTMINID and LEVELBROWSERID.
  static constexpr int eventMinId = 10;
  static constexpr int levelBrowserId = 1;

  enum class EnterProjectType { EDIT = 0, NEW = 1, NEWBUTEXISTS = 2 };
  enum class PublishType { Normal = 0, Fake = 1 };

  using MetaDataPtr = std::shared_ptr<ProjectMetaData>;
  using ProjectPtr = std::shared_ptr<Edit::Project>;
  using Action = std::function<void()>;
  using NameAction = std::function<void(const std::string&)>;
  using FailureAction = std::function<void(const std::exception&)>;

  // The record of the last finished publish, kept until the main menu shows it.
  class PublishInfo {
  public:
    PublishInfo(MetaDataPtr metaData, PublishType type, std::string key, std::string name, std::string url);

    PublishType publishType;
    std::string levelKey;
    std::string levelName;
    std::string thumbnailURL;
    std::shared_ptr<Platform::Render::Texture2D> Thumbnail;
    MetaDataPtr ProjectMetaData;
  };

  // The player's project slots: the inventory item "PROJECT_SLOTS".
  class Slot {
  public:
    static int GetCurrentOwnedSlots();
    static int GetMaxSlots();
    static bool CanBuyMoreSlots();
    // The player's visible projects fill fewer than the owned slots.
    static bool CanCreateNewProject();
    // Offers one more slot in the purchase dialog, only when more can be bought.
    static void PromptToBuyProjectSlots(Action purchased = {});
  };

  // --- Opening ---
  static void GoToProject(MetaDataPtr metaData, EnterProjectType type);
  static void GoToEditProjectScene(MetaDataPtr metaData, EnterProjectType type);
  static void GoToEditProject(MetaDataPtr metaData, EnterProjectType type);
  static void OnProjectReady(ProjectPtr project);
  // From GoToProject until the project is handed to the editor or refused.
  static bool IsOpeningProject() { return openingProject; }

  // --- Saving ---
  // Both forms store the project before they return. False when nothing
  // was stored: no live project (logged), or the store refused it.
  static bool SaveProject(Edit::Project* project, const MetaDataPtr& metaData, bool destroyProject,
                          bool singleFrameSave);

  // --- Publishing ---
  // Starts one frame later, so the caller's loading screen is drawn first.
  // A project the store refuses to save is not uploaded: the failure
  // action hears why.
  static void PublishProject(ProjectPtr project, PublishType type, Action finished, FailureAction failure);
  static void OnFinishedPublishing(const ProjectPtr& project, PublishType type, const std::string& levelKey,
                                   const std::string& levelName, const std::string& thumbnailURL, Action finished);

  // --- Publish record ---
  static const std::optional<PublishInfo>& LastPublishInfo() { return lastPublishInfo; }
  static void SetLastPublishInfo(std::optional<PublishInfo> info) { lastPublishInfo = std::move(info); }
  // Shows the record once (the finished dialog and the celebrations) and clears it.
  static void TryDisplayFinishedPublishing();
  static void DisplayFinishedPublishing(const PublishInfo& info);

  // --- Names and removal ---
  static void ChangeProjectName(MetaDataPtr metaData, NameAction finished, Action failed, bool confirmIfValid);
  static void SetProjectName(ProjectMetaData* metaData, const std::string& newName);
  static void PromptDestroyProject(MetaDataPtr metaData, Action destroyed);

  // --- Unpublishing ---
  // The device refuses keys that are not the player's creations; the cloud
  // checks the caller again, which is the real protection.
  static void UnPublishLevel(const MetaDataPtr& metaData, Action finished);
  static void UnPublishLevel(const std::string& uuid, Action finished);

private:
  static bool SaveProjectIE(Edit::Project* project, const MetaDataPtr& metaData, bool destroyProject);
  static void ReportProjectMissing();
  static void PublishNow(const ProjectPtr& project, PublishType type, Action finished, FailureAction failure);
  // The contest id a publish uses: below 10 as it is, else only while that
  // contest takes submissions.
  static int PublishEventID(int id);

  static inline std::optional<PublishInfo> lastPublishInfo;
  static inline bool openingProject = false;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
