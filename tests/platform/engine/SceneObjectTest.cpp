/*
 * Tests scene objects and their components: sibling order and reparenting, activation through
 * ancestors, lookup by type, hook order within a frame, destruction, handles and templates.
 * Recorder components write their hooks to the fixture's journal, and the tests compare it with
 * the exact sequence expected after objects are created, toggled, destroyed or stepped. The marker
 * components have no behaviour and serve where only type or lifetime matters. Some hooks run
 * inside the call that causes them, while Start, the update hooks and deferred destruction need a
 * frame, so where a test calls Frames is part of what it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Templates.h"
#include "support/EngineFixture.h"

using namespace Platform::Engine;

namespace {

// Records its lifecycle into a shared journal as "<name>.<hook>".
class Recorder : public Component {
public:
  // The label comes from the test, not from the scene object, so a short tag such as "r" can stand
  // for an object named "object".
  Recorder(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}

protected:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

private:
  void Note(const char* hook) { journal_.push_back(name_ + "." + hook); }
  std::vector<std::string>& journal_;
  std::string name_;
};

class Marker : public Component {};
// Derives from Marker so that lookups can be tried both ways: asking for the base finds this type,
// asking for this type must not find a plain Marker.
class SpecialMarker : public Marker {};

// Reads the children by index, so the result shows sibling order and not just membership.
std::vector<std::string> ChildNames(const SceneObject& parent) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) names.push_back(parent.Child(i)->Name());
  return names;
}

class SceneObjectTest : public EngineFixture {
protected:
  // Outlives the objects, which the fixture destroys after each test.
  std::vector<std::string> journal;
};

}  // namespace

TEST_F(SceneObjectTest, ChildrenKeepTheirOrderAndSiblingIndexMovesThem) {
  SceneObject* root = SceneObject::Create("root");
  for (const char* name : {"a", "b", "c", "d"}) SceneObject::Create(name, root);
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"a", "b", "c", "d"}));

  SceneObject* d = root->FindChild("d");
  // The index counts places after d has been taken out: a, b, c with d put in at 1 gives a, d, b,
  // c.
  d->SetSiblingIndex(1);
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"a", "d", "b", "c"}));
  EXPECT_EQ(d->SiblingIndex(), 1);
  // Moving a to the end gives d, b, c, a; index 99 then clamps to the last place, 3, which gives
  // b, c, a, d.
  root->FindChild("a")->SetAsLastSibling();
  d->SetSiblingIndex(99);  // clamped
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"b", "c", "a", "d"}));

  SceneObject* grandChild = SceneObject::Create("x", root->FindChild("c"));
  // A slash steps down one level, so the path is followed from child to child; a missing last part
  // yields null.
  EXPECT_EQ(root->FindChild("c/x"), grandChild);
  EXPECT_EQ(root->FindChild("c/y"), nullptr);
  EXPECT_TRUE(grandChild->IsChildOf(*root));
  EXPECT_EQ(&grandChild->Root(), root);

  // A move under one's own descendant is refused; a move elsewhere appends.
  EXPECT_FALSE(root->SetParent(grandChild));
  EXPECT_TRUE(grandChild->SetParent(root));
  EXPECT_EQ(ChildNames(*root), (std::vector<std::string>{"b", "c", "a", "d", "x"}));
  EXPECT_TRUE(grandChild->SetParent(nullptr));
  EXPECT_EQ(grandChild->Parent(), nullptr);
  EXPECT_EQ(World::FindRoot("x"), grandChild);
}

TEST_F(SceneObjectTest, ActiveInHierarchyFollowsEveryAncestorAndNotifiesComponents) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* child = SceneObject::Create("child", root);
  child->AddComponent<Recorder>(journal, "c");
  // On an active object AddComponent runs Awake and OnEnable before it returns. Start is absent
  // because no frame has run.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));

  journal.clear();
  root->SetActive(false);
  EXPECT_TRUE(child->ActiveSelf());
  EXPECT_FALSE(child->ActiveInHierarchy());
  // Changes nothing the component can notice, since the inactive root already switched it off.
  // Hooks follow the effective state, so these four SetActive calls produce just one OnDisable and
  // one OnEnable.
  child->SetActive(false);
  root->SetActive(true);  // the child stays inactive by itself
  EXPECT_FALSE(child->ActiveInHierarchy());
  child->SetActive(true);
  EXPECT_TRUE(child->ActiveInHierarchy());
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));

  // Added under an inactive parent: Awake waits for the first activation.
  journal.clear();
  root->SetActive(false);
  SceneObject* late = SceneObject::Create("late", root);
  late->AddComponent<Recorder>(journal, "l");
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
  // c woke earlier and gets only OnEnable, while l gets its postponed Awake first. Awake thus runs
  // once in a component's life, OnEnable at each activation.
  root->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "l.Awake", "l.OnEnable"}));
}

TEST_F(SceneObjectTest, ComponentsAreFoundBySelfDescendantsAndAncestors) {
  SceneObject* root = SceneObject::Create("root");
  SceneObject* middle = SceneObject::Create("middle", root);
  SceneObject* leaf = SceneObject::Create("leaf", middle);
  auto& rootMarker = root->AddComponent<Marker>();
  auto& special = leaf->AddComponent<SpecialMarker>();

  EXPECT_EQ(root->GetComponent<Marker>(), &rootMarker);
  EXPECT_EQ(root->GetComponent<SpecialMarker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(), &special);
  EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);  // a subclass counts
  // The upward search begins at the object itself, so the leaf finds its own component; middle has
  // none and finds the root's.
  EXPECT_EQ(leaf->GetComponentInParent<SpecialMarker>(), &special);
  EXPECT_EQ(middle->GetComponentInParent<Marker>(), &rootMarker);
  // Asking a component searches the object it sits on, and here the component itself matches as a
  // subclass.
  EXPECT_EQ(special.GetComponent<Marker>(), &special);

  // Makes the leaf inactive too. Searches then skip its marker unless passed true, so the
  // world-wide count drops to 1, the root's own, and returns to 2 when inactive objects are
  // included.
  middle->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<SpecialMarker>(true), &special);
  EXPECT_EQ(World::FindComponents<Marker>().size(), 1u);
  EXPECT_EQ(World::FindComponents<Marker>(true).size(), 2u);
}

TEST_F(SceneObjectTest, LifecycleRunsInFrameOrderAndDestroyIsDeferredToTheFrameEnd) {
  SceneObject* object = SceneObject::Create("object");
  auto& recorder = object->AddComponent<Recorder>(journal, "r");
  // Taken while the object lives: after destruction the raw pointers must not be used, but the
  // handles can still be asked.
  const Handle<SceneObject> objectHandle = object->GetHandle();
  const Handle<Recorder> recorderHandle(&recorder);
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.FixedUpdate",
                                               "r.LateUpdate"}));

  journal.clear();
  // Only schedules the destruction. The object goes through the whole next frame, so its three
  // update hooks come before OnDisable and OnDestroy; Start is not repeated.
  Destroy(object);
  EXPECT_FALSE(objectHandle.IsDestroyed());  // still there until the frame ends
  Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.FixedUpdate", "r.LateUpdate", "r.OnDisable",
                                               "r.OnDestroy"}));
  EXPECT_TRUE(objectHandle.IsDestroyed());
  EXPECT_TRUE(recorderHandle.IsDestroyed());
  EXPECT_EQ(objectHandle.Get(), nullptr);
  EXPECT_EQ(World::FindRoot("object"), nullptr);
}

TEST_F(SceneObjectTest, AStaleHandleStaysDestroyedWhenItsPlaceGoesToANewObject) {
  SceneObject* first = SceneObject::Create("first");
  auto& marker = first->AddComponent<Marker>();
  const Handle<SceneObject> stale = first->GetHandle();
  const Handle<Marker> staleMarker(&marker);
  // Read now because first may not be touched once it is destroyed.
  const std::uint32_t place = first->SlotIndex();
  DestroyImmediate(first);
  ASSERT_TRUE(stale.IsDestroyed());
  ASSERT_TRUE(staleMarker.IsDestroyed());

  // The newest freed place is handed out first: the next object takes it.
  SceneObject* second = SceneObject::Create("second");
  // An assertion that stops the test, because the checks below prove nothing about reuse unless
  // the new object really has the old place.
  ASSERT_EQ(second->SlotIndex(), place);
  EXPECT_TRUE(stale.IsDestroyed());
  EXPECT_EQ(stale.Get(), nullptr);
  // Sharing a place is not enough to be equal; otherwise an old handle would silently refer to an
  // object it was never made for.
  EXPECT_FALSE(stale == second->GetHandle());
  const Handle<SceneObject> fresh = second->GetHandle();
  EXPECT_EQ(fresh.Get(), second);
  // Copies read the same as the handle they were made from.
  const Handle<SceneObject> copy = fresh;
  DestroyImmediate(second);
  EXPECT_TRUE(copy.IsDestroyed());
  // A handle that never referred to anything also reads as destroyed, so one check covers both
  // cases.
  EXPECT_TRUE(Handle<SceneObject>().IsDestroyed());
}

TEST_F(SceneObjectTest, DestroyingAComponentLeavesItsObject) {
  SceneObject* object = SceneObject::Create("object");
  auto& recorder = object->AddComponent<Recorder>(journal, "r");
  object->AddComponent<Marker>();
  // Runs OnDisable and OnDestroy before it returns, with no frame needed. The Marker stays, so one
  // component remains.
  DestroyImmediate(&recorder);
  EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(object->ComponentCount(), 1u);
  EXPECT_EQ(object->GetComponent<Recorder>(), nullptr);
}

TEST_F(SceneObjectTest, TemplateInstancesWakeOnlyWhenWhollyBuilt) {
  Templates::Register("Cards/Card", [&](SceneObject& root) {
    root.AddComponent<Recorder>(journal, "root");
    // While building, the instance is not awake: a lookup from Awake would
    // otherwise see half a template.
    journal.push_back(root.ActiveInHierarchy() ? "active" : "building");
    SceneObject* label = SceneObject::Create("Label", &root);
    label->AddComponent<Recorder>(journal, "label");
  });
  SceneObject* parent = SceneObject::Create("shelf");
  SceneObject* card = Templates::Instantiate("Cards/Card", parent);
  ASSERT_NE(card, nullptr);
  // The instance is named after the last part of its key: "Cards/Card" gives "Card".
  EXPECT_EQ(card->Name(), "Card");
  EXPECT_EQ(card->Parent(), parent);
  // "building" comes before the hooks although the root's Recorder was added first, so waking
  // waited for the builder to return. The root then finishes Awake and OnEnable before its child
  // begins.
  EXPECT_EQ(journal, (std::vector<std::string>{"building", "root.Awake", "root.OnEnable", "label.Awake",
                                               "label.OnEnable"}));
  EXPECT_EQ(Templates::Instantiate("Cards/Missing"), nullptr);

  // Fails after a child already exists, so the test also covers a partly built instance: the
  // caller gets null and no root of that name is left in the world.
  Templates::Register("Broken", [](SceneObject& root) {
    SceneObject::Create("part", &root);
    throw std::runtime_error("no sprite");
  });
  Log::SetConsoleEcho(false);
  EXPECT_EQ(Templates::Instantiate("Broken"), nullptr);
  Log::SetConsoleEcho(true);
  EXPECT_EQ(World::FindRoot("Broken"), nullptr);
  // The builder refers to this test's journal, so it must not stay registered after the test ends.
  Templates::Unregister("Cards/Card");
  Templates::Unregister("Broken");
}

TEST_F(SceneObjectTest, AnExceptionInOneHookDoesNotStopTheOthers) {
  struct Thrower : Component {
    void Update() override { throw std::runtime_error("boom"); }
  };
  std::vector<std::string> logged;
  // Refers to the local vector, so it is removed below before that vector goes away.
  const int id = Log::AddCallback([&](std::string_view message, std::string_view, Log::Type type) {
    if (type == Log::Type::Exception) logged.emplace_back(message);
  });
  SceneObject::Create("a")->AddComponent<Thrower>();
  SceneObject::Create("b")->AddComponent<Recorder>(journal, "b");
  Log::SetConsoleEcho(false);
  Frames(1);
  Log::SetConsoleEcho(true);
  Log::RemoveCallback(id);
  // One frame runs one Update and thus logs one entry, made of the exception's type and its text.
  EXPECT_EQ(logged, (std::vector<std::string>{"std::runtime_error: boom"}));
  // Only b.Update is looked for, because the journal also holds b's other hooks.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "b.Update"), journal.end());
}
