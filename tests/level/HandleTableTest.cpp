/*
 * Checks how a project's handles keep naming the right resource while resources are removed, taken
 * over or refused, and how look-ups and dependency walks find resources. The fixture creates six
 * cameras, so camera i starts at position i. One referencer, owner, usually holds the camera a
 * test works on and counts how often it is told of a removal; the other, others, holds cameras
 * around it, whose positions show how the table closed the gap.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/support/LogCapture.h"
#include "level/AudioSource.h"
#include "level/Blueprint.h"
#include "level/Camera.h"
#include "level/IResourceReferencer.h"
#include "support/TestProject.h"

using namespace LevelTest;
using Play::Resource;
using Play::ResourceHandle;
using TestSupport::LogCapture;
using LogType = Debug::LogType;
using TAG = Play::TagItem::TAG;
using Selection = Play::TagItem::SelectionType;

namespace {

// Owns handles; drops the one it is told about unless told to keep it.
class Referencer : public IResourceReferencer {
public:
  // A handle destroyed while attached is reported as an error, so attached ones are removed first.
  // A handle without a project has already left the table and is skipped.
  ~Referencer() override {
    for (auto& handle : handles) {
      if (handle->GetProject() != nullptr) handle->Remove();
    }
  }
  // Constructing the handle also enters it in the project's table. It is held by pointer, so the
  // returned reference stays valid while the list grows.
  ResourceHandle& Hold(Resource& resource) {
    handles.push_back(std::make_unique<ResourceHandle>(&resource, this));
    return *handles.back();
  }
  ResourceHandle& Hold(Play::Project& project, int index) {
    handles.push_back(std::make_unique<ResourceHandle>(&project, typeid(Play::Camera), this, index));
    return *handles.back();
  }
  // The call is counted even when the handle is kept. Otherwise the handle leaves the table before
  // it is erased; the erase destroys it, so the reference must not be used afterwards.
  void OnRemove(ResourceHandle& handle) override {
    ++told;
    if (keep) return;
    handle.Remove();
    std::erase_if(handles, [&](const auto& held) { return held.get() == &handle; });
  }
  std::string_view ReferencerClassName() const override { return "Referencer"; }

  std::vector<std::unique_ptr<ResourceHandle>> handles;
  bool keep = false;
  int told = 0;
};

class HandleTableTest : public ::testing::Test {
protected:
  HandleTableTest() {
    for (int i = 0; i < 6; ++i) cameras.push_back(&project.Create<Play::Camera>());
  }
  std::vector<int> Indices(const Referencer& referencer) const {
    std::vector<int> indices;
    for (const auto& handle : referencer.handles) indices.push_back(handle->GetIndex());
    return indices;
  }

  TestSupport::FakeFactories factories;
  TestProject project;
  std::vector<Play::Camera*> cameras;
  // Both referencers are declared after the project and so are destroyed before it, while their
  // handles can still be taken out of its table.
  Referencer others;
  Referencer owner;
};

}  // namespace

TEST_F(HandleTableTest, RemovingAResourceMovesTheHandlesBehindIt) {
  for (int i : {1, 3, 5}) others.Hold(*cameras[i]);
  owner.Hold(*cameras[2]);
  EXPECT_TRUE(cameras[2]->Remove(true));
  EXPECT_EQ(owner.told, 1);
  // Camera 1 lies before the gap and stays; cameras 3 and 5 each move down by one, to 2 and 4.
  EXPECT_EQ(Indices(others), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(others.handles[1]->GetResource(), cameras[3]);
}

TEST_F(HandleTableTest, TakingAResourceOverGivesTheSamePositionsWithoutTellingAnyone) {
  for (int i : {1, 3, 5}) others.Hold(*cameras[i]);
  ResourceHandle& dropped = owner.Hold(*cameras[2]);
  std::unique_ptr<Resource> taken = project.RemoveResourceReference(*cameras[2]);
  ASSERT_EQ(taken.get(), cameras[2]);
  EXPECT_EQ(owner.told, 0);
  EXPECT_EQ(Indices(others), (std::vector<int>{1, 2, 4}));
  const auto handles = project.GetHandles(*cameras[3]);
  // Camera 3 now has position 2, the one the dropped handle was made for. A handle left in the
  // table under its old position would turn up here.
  EXPECT_TRUE(std::find(handles.begin(), handles.end(), &dropped) == handles.end());
  dropped.SetProject(nullptr);  // it left the table without being detached
  taken->Clear();
}

TEST_F(HandleTableTest, ReferencedResourceIsKeptWithoutRemoveReferencers) {
  owner.Hold(*cameras[2]);
  EXPECT_FALSE(project.RemoveResource(*cameras[2], false));
  EXPECT_EQ(cameras[2]->GetProject(), &project);
  EXPECT_EQ(project.GetIndexOfResource(*cameras[2]), 2);
  EXPECT_EQ(owner.told, 0);
}

TEST_F(HandleTableTest, HandlesLeftOnARemovedResourceNameNothing) {
  owner.keep = true;
  ResourceHandle& left = owner.Hold(*cameras[2]);
  ResourceHandle& behind = others.Hold(*cameras[4]);
  LogCapture log;
  EXPECT_TRUE(cameras[2]->Remove(true));
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Project.RemoveResource: There still exists referencers.", LogType::Error));
  // Camera 3 has moved to position 2, so a handle that kept its old index would silently name the
  // wrong camera.
  EXPECT_EQ(left.GetIndex(), ResourceHandle::invalidIndex);
  EXPECT_EQ(left.GetResource(), nullptr) << "it must not name the camera that moved into the gap";
  EXPECT_EQ(behind.GetResource(), cameras[4]);
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Project.GetResource(handle): Invalid handle.", LogType::Log));
}

TEST_F(HandleTableTest, RemovingAnAttachedResourceThroughTheProjectGoesThroughTheResource) {
  // False does not mean the camera was kept: nothing refers to it, it is cleared, and the count
  // falls from six to five.
  EXPECT_FALSE(project.RemoveResource(*cameras[0], false));
  EXPECT_TRUE(cameras[0]->IsCleared());
  EXPECT_EQ(project.GetNumberOfResources<Play::Camera>(), 5);
}

TEST_F(HandleTableTest, RefusalsAreLoggedAndChangeNothing) {
  std::unique_ptr<Resource> again = Resource::Construct<Play::Camera>(project);
  again->SetProject(&project);
  LogCapture log;
  // The project set above already marks the camera as added. After the refusal the test still owns
  // it and clears it itself.
  EXPECT_FALSE(project.AddResource(again));
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Project.AddResource: Resources can not be added to a project more than once.",
                           LogType::Log));
  EXPECT_EQ(project.GetNumberOfResources<Play::Camera>(), 6);
  again->Clear();

  EXPECT_THROW(ResourceHandle(nullptr, &owner), std::invalid_argument);
  ResourceHandle& handle = owner.Hold(*cameras[0]);
  EXPECT_FALSE(project.AddHandle(handle));
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Project.AddHandle: Handles can not be added to a project more than once.",
                           LogType::Log));
}

TEST_F(HandleTableTest, AHandleReleasedWhileAttachedIsReportedAndLeavesTheTable) {
  LogCapture log;
  {
    // Leaves the block without Remove being called. The destructor reports that, with the owner's
    // class name, and still takes the handle out, so the table keeps no pointer to a dead object.
    ResourceHandle handle(cameras[1], &owner);
    EXPECT_EQ(project.GetHandles(*cameras[1]).size(), 1u);
  }
  EXPECT_TRUE(log.Contains("TambleEngine.Play.ResourceHandle.~Finalizer: Handle(TambleEngine.Play.Camera) owned by "
                           "Referencer was not removed.",
                           LogType::Error));
  EXPECT_TRUE(project.GetHandles(*cameras[1]).empty());
}

TEST_F(HandleTableTest, LookupsFilterByTagAndSelectionType) {
  cameras[0]->SetTag(TAG::Trap);
  cameras[1]->SetSelectionType(Selection::Creature);
  cameras[2]->SetSelectionType(Selection::Decoration_Food);
  EXPECT_EQ(project.GetResourcesByTag<Play::Camera>().size(), 6u);
  const TAG traps[] = {TAG::Trap};
  // Only camera 0 was tagged Trap; the other five match through their default tag. That default
  // does not cover Ground, so the next look-up finds none.
  EXPECT_EQ(project.GetResourcesByTag<Play::Camera>(traps).size(), 6u) << "ALL contains every ordinary flag";
  const TAG ground[] = {TAG::Ground};
  EXPECT_TRUE(project.GetResourcesByTag<Play::Camera>(ground).empty());
  // An empty list of types matches nothing, whereas leaving out the tags above matches all six.
  EXPECT_TRUE(project.GetResourcesByType<Play::Camera>({}).empty());
  const Selection wanted[] = {Selection::Creature | Selection::Trap};
  EXPECT_EQ(project.GetResourcesByType<Play::Camera>(wanted), std::vector<Play::Camera*>{cameras[1]});
  EXPECT_EQ(project.FindResourceByName<Play::Camera>("TambleEngine.Play.Camera"), cameras[0]);
  EXPECT_EQ(project.GetResource(5u), cameras[5]);
  LogCapture log;
  EXPECT_EQ(project.GetResource(99u), nullptr);
  EXPECT_TRUE(log.Contains("99 is not a valid resource number!", LogType::Error));
  // Six is the first index past the end. This look-up by type logs a plain message, while the one
  // by resource number above logs an error.
  EXPECT_EQ(project.GetResource<Play::Camera>(6), nullptr);
  EXPECT_TRUE(log.Contains("TambleEngine.Play.Project.GetResource(type, index): Index(6) out of range. Count = 6",
                           LogType::Log));
}

TEST_F(HandleTableTest, DependenciesFollowOwnedHandlesAndStopOnCycles) {
  Play::Blueprint& a = project.Create<Play::Blueprint>(false, std::vector<Resource::Key>{});
  Play::Blueprint& b = project.Create<Play::Blueprint>(false, std::vector<Resource::Key>{});
  a.SetIdleAnimation(&b);
  b.SetIdleAnimation(&a);
  LogCapture log;
  const std::vector<Resource*> found = project.GetDependenciesRecursive(a);
  // The walk reaches b from a, then a again from b. The start is listed only because the cycle
  // leads back to it, and nothing is visited a second time.
  EXPECT_EQ(found, (std::vector<Resource*>{&b, &a}));
  EXPECT_EQ(log.Count(LogType::Error), 0u);
}
