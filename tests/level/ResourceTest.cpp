/*
 * Tests what resources share whatever their kind: numbering, stored keys, change listeners,
 * removal, copying and filing by type. Each test builds its resources in a fresh project and
 * checks them through getters, the stored JSON or the project's tables. Camera and AudioSource
 * serve as plain examples, and Blueprint as the holder of a reference.
 */
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "level/AudioSource.h"
#include "level/Blueprint.h"
#include "level/Camera.h"
#include "level/Dummy.h"
#include "support/TestProject.h"

using namespace LevelTest;
using Play::Resource;
using TestSupport::LogCapture;
using LogType = Debug::LogType;

namespace {

class ResourceTest : public ::testing::Test {
protected:
  // Declared before the project, so it is constructed first and destroyed last: the project is
  // torn down while the fakes still exist.
  TestSupport::FakeFactories factories;
  TestProject project;
};

struct Listener {
  int calls = 0;
  std::vector<Resource::Key> keys;
  void Changed(Resource::Key key) {
    ++calls;
    keys.push_back(key);
  }
};

}  // namespace

TEST_F(ResourceTest, NewResourceTakesTheNextNumberAndItsClassName) {
  // The counter holds the next free number: set to 7, it gives the camera 7 and moves on to 8.
  project.SetResourceNrCounter(7);
  Play::Camera& camera = project.Create<Play::Camera>();
  EXPECT_EQ(camera.GetResourceNumber(), 7u);
  EXPECT_EQ(project.GetResourceNrCounter(), 8u);
  EXPECT_EQ(camera.GetName(), "TambleEngine.Play.Camera");
  EXPECT_EQ(camera.GetProject(), &project);
  EXPECT_EQ(project.GetAllResources<Play::Camera>(), std::vector<Play::Camera*>{&camera});
  EXPECT_EQ(camera.GetDisplayName(), camera.GetName());
  camera.SetDisplayName("Eye");
  EXPECT_EQ(camera.GetDisplayName(), "Eye");
}

TEST_F(ResourceTest, EditOnlyKeysStandBetweenNumberAndSortPriority) {
  Play::AudioSource& source = project.Create<Play::AudioSource>();
  EXPECT_EQ(Keys(Stored(source, Flag::Play)),
            (std::vector<std::string>{"tag", "selectionType", "name", "resourceNumber", "sortPrioIndex"}));
  EXPECT_EQ(Keys(Stored(source, Flag::Edit)), (std::vector<std::string>{"tag", "selectionType", "name", "resourceNumber",
                                                                        "description", "displayName", "sortPrioIndex"}));
  // The dummy form drops tag and selectionType as well as the edit-only keys, and ends with a
  // dummy key. The temporary collection lives until the end of the full expression, which covers
  // the call.
  EXPECT_EQ(Keys(source.SerializeToDummy(*std::make_unique<BinaryCollectionArray>())),
            (std::vector<std::string>{"name", "resourceNumber", "sortPrioIndex", "dummy"}));
}

TEST_F(ResourceTest, ReadingKeepsMissingKeysAndMarksTheResourceUninitialised) {
  Play::AudioSource& source = project.Create<Play::AudioSource>();
  source.SortPrioIndex(4);
  source.SetTag(Play::TagItem::TAG::Ground);
  BinaryCollectionArray collection;
  // The text has only a name and a selection type, so the sort index 4 and the Ground tag set
  // above have to survive the read.
  source.Deserialize(Json::parse(R"({"name": "Horn", "selectionType": 4})"), collection, Flag::Edit);
  EXPECT_EQ(source.SortPrioIndex(), 4);
  EXPECT_EQ(source.GetName(), "Horn");
  EXPECT_EQ(source.GetSelectionType(), Play::TagItem::SelectionType::Creature);
  EXPECT_EQ(source.GetTag(), Play::TagItem::TAG::Ground);
  EXPECT_FALSE(source.IsInitialized());
  // Bit 31 alone, read as a signed 32-bit number: 0x80000000 becomes -2147483648.
  EXPECT_EQ(Stored(source)["tag"], -2147483648ll) << "a tag holding Ground is written negative";
  source.Initialize();
  EXPECT_TRUE(source.IsInitialized());
}

TEST_F(ResourceTest, ListenersAreCalledPerSubscriptionWithTheStorageKey) {
  Play::Camera& camera = project.Create<Play::Camera>();
  Listener listener;
  const auto delegate = Resource::OnChangeDelegate::Of<&Listener::Changed>(listener);
  camera.AddSubscriber(delegate);
  camera.AddSubscriber(delegate);
  camera.SetSize(3);
  EXPECT_EQ(listener.calls, 2);
  // One removal takes away one subscription. SetSize made two calls, SetTag makes one more, hence
  // 3.
  camera.RemoveSubscriber(delegate);
  camera.SetTag(Play::TagItem::TAG::Trap);
  EXPECT_EQ(listener.calls, 3);
  EXPECT_EQ(listener.keys.back(), Resource::Key(typeid(Play::Camera)));
  // The listener is local while the camera lives on in the fixture's project, so the last
  // subscription has to go before the test returns.
  camera.RemoveSubscriber(delegate);
}

TEST_F(ResourceTest, RemoveIsRefusedWhileReferencedAndIdleOnceCleared) {
  Play::Camera& camera = project.Create<Play::Camera>();
  Play::Blueprint& blueprint = project.Create<Play::Blueprint>(false, std::vector<Resource::Key>{});
  blueprint.SetIdleAnimation(&camera);  // any resource: a held handle is what counts
  // With false, Remove gives way to the reference held by the blueprint and leaves the camera in
  // its project.
  EXPECT_FALSE(camera.Remove(false));
  EXPECT_EQ(camera.GetProject(), &project);
  EXPECT_EQ(camera.GetReferenceCount(), 1);

  Play::AudioSource& free = project.Create<Play::AudioSource>();
  EXPECT_TRUE(free.Remove(false));
  EXPECT_TRUE(free.IsCleared());
  EXPECT_EQ(free.GetResourceNumber(), Resource::clearedResourceNumber);
  LogCapture log;
  // Removing a cleared resource again counts as success and logs nothing.
  EXPECT_TRUE(free.Remove(false));
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(ResourceTest, CopyIntoItsOwnProjectKeepsItsFreshNumber) {
  Play::Camera& camera = project.Create<Play::Camera>();
  camera.SetSize(4);
  camera.SetName("Eye");
  Resource* copy = camera.Copy();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy->GetResourceNumber(), camera.GetResourceNumber());
  // The camera was the project's first resource and took 0, so the copy gets 1.
  EXPECT_EQ(copy->GetResourceNumber(), 1u);
  EXPECT_EQ(copy->GetName(), "Eye");
  EXPECT_EQ(dynamic_cast<Play::Camera*>(copy)->GetSize(), 4);
  EXPECT_EQ(project.GetResourceFromResourceNr(1), copy);

  TestProject other;
  Resource* moved = camera.Copy(&other);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->GetResourceNumber(), camera.GetResourceNumber()) << "another project takes the source's number";
}

TEST_F(ResourceTest, PlaceholdersAreFiledUnderTheirTableButNeverTyped) {
  auto dummy = Resource::Construct<Play::Dummy>(project);
  Play::Dummy* placeholder = dummy.get();
  // The placeholder goes into the table of the type it stands for. It therefore counts as a Camera
  // and is found by index and type key, but the typed lookups give null or leave it out, since a
  // Dummy cannot be handed out as a Camera.
  EXPECT_TRUE(project.AddDummy(std::move(dummy), typeid(Play::Camera)));
  project.Create<Play::Camera>();
  EXPECT_EQ(project.GetNumberOfResources<Play::Camera>(), 2);
  EXPECT_EQ(project.GetResource(0, typeid(Play::Camera)), placeholder);
  EXPECT_EQ(project.GetResource<Play::Camera>(0), nullptr);
  EXPECT_EQ(project.GetResourcesByTag<Play::Camera>().size(), 1u);

  std::unique_ptr<Resource> refused = Resource::Construct<Play::Dummy>(project);
  EXPECT_FALSE(project.AddResource(refused));
  EXPECT_NE(refused, nullptr) << "a refused resource stays with the caller";
  // The project never took this one over, so the test clears it before the pointer destroys it.
  refused->Clear();
}
