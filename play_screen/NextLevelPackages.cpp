/*
 * Implements the two kinds of queued level. An online package first downloads its bytes in Prepare
 * and then builds a project from them in GetProject, while a campaign package has nothing to
 * prepare and loads in one step. Service answers may come after a package is gone, so each
 * callback holds a weak reference to the package's alive flag and checks it before touching any
 * member.
 */
#include "foundation/Debug.h"
#include "level/Project.h"
#include "play_screen/NextLevelManager.h"

namespace TambleEngine::GraphicalInterface {

NextLevelManager::LevelPackage::~LevelPackage() = default;

// --- Shared levels ---

NextLevelManager::OnlineLevelPackage::OnlineLevelPackage(std::shared_ptr<BaseMetaData> initialMetadata)
    : metadata(std::move(initialMetadata)) {}

void NextLevelManager::OnlineLevelPackage::Prepare(std::function<void(bool)> callback) {
  if (projectRaw) {
    if (callback) callback(true);
    return;
  }
  // Queued before the request goes out, so an answer that comes during the call finds it.
  if (callback) waiting.push_back(std::move(callback));
  // One download at a time: a head prepared again while it downloads waits for the same answer.
  if (downloading) return;
  // Set before the call, because a service may answer at once; set afterwards, it would overwrite
  // the answer's false and block later downloads.
  downloading = true;
  NextLevelServices::Current().GetProject(*metadata,
                                          [this, alive = std::weak_ptr<bool>(alive)](std::optional<Bytes> bytes) {
                                            if (alive.expired()) return;
                                            downloading = false;
                                            // A failed download leaves this empty, so the package
                                            // stays unready and a later Prepare asks again.
                                            projectRaw = std::move(bytes);
                                            const bool arrived = projectRaw.has_value();
                                            // The list is emptied before the calls, so an answer
                                            // that calls Prepare again can't change the vector
                                            // being looped over.
                                            for (const auto& answer : std::exchange(waiting, {})) answer(arrived);
                                          });
}

void NextLevelManager::OnlineLevelPackage::HandOver(const std::function<void(LevelInfo)>& callback) const {
  callback(LevelInfo{loadedProject, false, metadata, NextLevelServices::Current().LevelRewardOf(*metadata)});
}

void NextLevelManager::OnlineLevelPackage::GetProject(std::function<void(LevelInfo)> callback, Action failure) {
  if (projectRaw) {
    // A project that is still alive is handed over again without a second load.
    if (loadedProject && loadedProject->IsAlive()) {
      HandOver(callback);
      return;
    }
    // A level destroyed earlier is never reused: load a fresh one from the kept bytes.
    loadedProject.reset();
    NextLevelServices::Current().LoadProject(*projectRaw, *metadata,
                                             [this, alive = std::weak_ptr<bool>(alive), callback = std::move(callback),
                                              failure = std::move(failure)](ProjectPtr project) {
                                               if (alive.expired()) {
                                                 // The package that asked is gone and nobody else
                                                 // will take this project, so it is destroyed here,
                                                 // and neither callback runs.
                                                 if (project && project->IsAlive()) project->Destroy(true);
                                                 return;
                                               }
                                               if (!project) {
                                                 if (failure) failure();
                                                 return;
                                               }
                                               loadedProject = std::move(project);
                                               HandOver(callback);
                                             });
    return;
  }
  // Reached without downloaded bytes: any project still held is given up and the request fails.
  if (loadedProject && !loadedProject->IsDestroyed()) {
    Debug::LogError(std::string(className) +
                    ": Project wasn't destroyed when it should of been destroyed already, destroying...");
    if (loadedProject->IsAlive()) loadedProject->Destroy(true);
  }
  loadedProject.reset();
  Debug::LogError(std::string(className) + ": Tried to get project but the raw project data didn't exist.");
  if (failure) failure();
}

// --- Campaign levels ---

NextLevelManager::CampaignLevelPackage::CampaignLevelPackage(std::shared_ptr<CampaignLevelData> data)
    : campaignLevelData(std::move(data)) {}

void NextLevelManager::CampaignLevelPackage::Prepare(std::function<void(bool)> callback) {
  // Answers at once, in line with IsReady, which is true from the start.
  if (callback) callback(true);
}

void NextLevelManager::CampaignLevelPackage::GetProject(std::function<void(LevelInfo)> callback, Action failure) {
  NextLevelServices::Current().LoadCampaignLevel(
      *campaignLevelData,
      [this, alive = std::weak_ptr<bool>(alive), callback = std::move(callback), failure = std::move(failure)](
          ProjectPtr project, std::shared_ptr<CampaignLevelData> record) {
        // The order matters: the null tests come before the metadata call, which dereferences
        // both. The project's own reference name is preferred, and the record's is used only when
        // that is empty.
        if (alive.expired() || !project || !record ||
            !NextLevelServices::Current().SetShippedMetaData(
                *project, project->GetReferenceName().empty() ? record->referenceName : project->GetReferenceName(),
                campaignDirectory)) {
          if (project && project->IsAlive()) project->Destroy(true);
          // For a package that is gone, the project is destroyed but no failure is reported.
          if (alive.expired()) return;
          Debug::LogError(std::string(className) + ": Failed to load campaign level.");
          if (failure) failure();
          return;
        }
        loadedProject = project;
        // Read before the record is moved into the LevelInfo below, which leaves this pointer
        // empty.
        std::shared_ptr<LevelReward> reward = record->LevelReward();
        callback(LevelInfo{std::move(project), true, std::move(record), std::move(reward)});
      });
}

}  // namespace TambleEngine::GraphicalInterface
