// The queue of levels that the player plays one after another from the
// main menu: a browser page, a viewer's levels, the daily set, a story
// chapter, a contest's entries or campaign levels. A caller hands it the
// records and its report callback and asks for the next level; the queue
// downloads the head ahead, waits for it behind the level-information
// screen for at most 20 s of game time, loads it and hands it to the play
// page, in place when the page already shows a level. Kept levels go round
// again; a dry queue runs the caller's action or refills itself with hot
// levels. Whatever fails, the player gets a working screen back. Main
// thread only; class-wide state.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "shell/pages/CampaignLevelData.h"
#include "play_screen/NextLevelServices.h"
#include "shell/pages/ReportCallback.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::Play {
class Project;
}  // namespace TambleEngine::Play

namespace TambleEngine::GraphicalInterface {

class NextLevelManager {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.NextLevelManager";
  static constexpr const char* loadingLevelText = "Loading level, please wait.";
  static constexpr const char* loadingLevelsText = "Loading levels to play...";
  static constexpr const char* failText = "Something went wrong loading the level!\nError: ";
  static constexpr const char* noLevelsText = "There are no levels to play right now.";
  static constexpr const char* campaignDirectory = "CampaignFiles";
  static constexpr float waitTimeout = 20.0f;
  static constexpr std::uint16_t queueLevelHandlingState = 30;

  using Action = Utility::ActionDelegate;
  using ProjectPtr = NextLevelServices::ProjectPtr;
  using Bytes = NextLevelServices::Bytes;

  enum class FailMessage { NoLevels = 0, Download = 1, Load = 2, AssertReady = 3 };
  static const char* Name(FailMessage message);

  struct LevelInfo {
    ProjectPtr project;
    bool isCampaignLevel = false;
    std::shared_ptr<BaseMetaData> metaData;
    std::shared_ptr<LevelReward> levelReward;
  };

  class LevelPackage {
  public:
    virtual ~LevelPackage();
    virtual std::string GetLevelUUID() const = 0;
    virtual bool IsReady() const = 0;
    virtual void Prepare(std::function<void(bool)> callback) = 0;
    virtual void GetProject(std::function<void(LevelInfo)> callback, Action failure) = 0;
    virtual std::shared_ptr<BaseMetaData> GetMetaData() const = 0;
    const ProjectPtr& LoadedProject() const { return loadedProject; }

  protected:
    ProjectPtr loadedProject;
  };

  class OnlineLevelPackage final : public LevelPackage {
  public:
    static constexpr const char* className = "TambleEngine.GraphicalInterface.NextLevelManager.OnlineLevelPackage";
    explicit OnlineLevelPackage(std::shared_ptr<BaseMetaData> initialMetadata);
    std::string GetLevelUUID() const override { return metadata->uuid; }
    bool IsReady() const override { return projectRaw.has_value(); }
    void Prepare(std::function<void(bool)> callback) override;
    void GetProject(std::function<void(LevelInfo)> callback, Action failure) override;
    std::shared_ptr<BaseMetaData> GetMetaData() const override { return metadata; }

  private:
    void HandOver(const std::function<void(LevelInfo)>& callback) const;

    std::shared_ptr<BaseMetaData> metadata;
    std::optional<Bytes> projectRaw;
    bool downloading = false;
    std::vector<std::function<void(bool)>> waiting;
    // Answers that arrive after the package left the queue find it gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  };

  class CampaignLevelPackage final : public LevelPackage {
  public:
    static constexpr const char* className = "TambleEngine.GraphicalInterface.NextLevelManager.CampaignLevelPackage";
    explicit CampaignLevelPackage(std::shared_ptr<CampaignLevelData> data);
    std::string GetLevelUUID() const override { return campaignLevelData->uuid; }
    bool IsReady() const override { return true; }
    void Prepare(std::function<void(bool)> callback) override;
    void GetProject(std::function<void(LevelInfo)> callback, Action failure) override;
    std::shared_ptr<BaseMetaData> GetMetaData() const override { return campaignLevelData; }

  private:
    std::shared_ptr<CampaignLevelData> campaignLevelData;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  };

  using PackagePtr = std::shared_ptr<LevelPackage>;

  static void Set(const std::vector<std::shared_ptr<BaseMetaData>>& levelList, std::shared_ptr<ReportCallback> callback,
                  Action outOfLevelsCallback);
  static void PlayNextLevel(bool keep);
  static void PrepareNextLevel();
  static void DequeueNextLevel(bool keep);
  static void OnLevelReady(LevelInfo info);
  static void OnLeavePlayManager(ReportCallback::ReportCallbackState state);
  static void QuitCurrentLevel();
  static void HandleFail(FailMessage message);
  static void UpdateLevelQueue(const NextLevelServices::Search& search);
  static Platform::Engine::Routine WaitNextLevelIE(std::function<void(bool)> callback, float timeout);

  static const std::shared_ptr<ReportCallback>& CurrentReportCallback();
  static void SetCurrentReportCallback(std::shared_ptr<ReportCallback> callback);
  static const Action& NoLevelsCallback();
  static void SetNoLevelsCallback(Action action);

  // Read by tests and the play page.
  static const std::deque<PackagePtr>& LevelQueue();
  static const PackagePtr& CurrentLevel();
  static const ProjectPtr& CurrentProject();
  static bool Keep();
  // Back to the state at start-up; levels still held are destroyed (tests).
  static void ResetStaticVariables();

private:
  static void AttachLeaveOnce();
  static void EndOfLevels();
  static void ReturnFromFailure();
};

}  // namespace TambleEngine::GraphicalInterface
