// The static UI helpers: geometry, the scene-object tree and component
// searches, number parsing, comparisons and the list helpers.
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "platform/engine/World.h"
#include "platform/ui/Image.h"
#include "shell/utility/IProjectMetaDataRecord.h"
#include "shell/utility/Utility.h"
#include "shell/support/ShellFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using namespace Platform::Engine;
using TambleEngine::Debug;

// Marker sits on a, a1 and late. OtherMarker is on nothing after SetUp, so a search for it shows
// the not-found result.
struct Marker : Component {};
struct OtherMarker : Component {};

// Test record for the unique-text search. Just name can be searched, because count is not a string
// and is left out of the TextFields listing below.
struct Record {
  std::string name;
  int count = 0;
};
// Has no text member and no TextFields listing, which leads IsStringValueUnique into its error for
// classes without text variables.
struct NoTextFields {
  int value = 0;
};

}  // namespace

// A specialization has to stand in a namespace that encloses the primary template, so the unnamed
// namespace is closed before it and opened again after it.
template <>
struct TambleEngine::GraphicalInterface::TextFields<Record> {
  // Pairs the name a caller passes with the member to read. A name that is absent here, such as
  // "title", counts as an unknown variable.
  static std::vector<std::pair<std::string_view, std::string Record::*>> List() { return {{"name", &Record::name}}; }
};

namespace {

// Builds a fresh tree for each test. The order of creation matters, because the expected lists
// below follow it among siblings. Two objects share the name "target": deep, which has no Marker,
// and late, which has one.
class UtilityHelpersTest : public ShellTest::ShellFixture {
protected:
  // root
  //   a (Marker)
  //     a1 (Marker)   target
  //   b (inactive)
  //     target (Marker)
  void SetUp() override {
    ShellFixture::SetUp();
    root = SceneObject::Create("root");
    a = SceneObject::Create("a", root);
    a1 = SceneObject::Create("a1", a);
    b = SceneObject::Create("b", root);
    deep = SceneObject::Create("target", a1);
    late = SceneObject::Create("target", b);
    // Only b itself is switched off; late is never touched directly and is inactive just through
    // its parent.
    b->SetActive(false);
    a->AddComponent<Marker>();
    a1->AddComponent<Marker>();
    late->AddComponent<Marker>();
  }
  SceneObject* root = nullptr;
  SceneObject* a = nullptr;
  SceneObject* a1 = nullptr;
  SceneObject* b = nullptr;
  SceneObject* deep = nullptr;
  SceneObject* late = nullptr;
};

TEST_F(UtilityHelpersTest, TreeWalksAndPaths) {
  // late is two levels below root and deep is three, so a level-by-level search would return late.
  // Getting deep shows that the whole branch under a is searched before b.
  EXPECT_EQ(Utility::FindGameObjectInChildren(*root, "target"), deep);  // a grandchild of the first child wins
  EXPECT_EQ(Utility::FindGameObjectInChildren(*root, "none"), nullptr);
  // The inactive b is listed as well, while a1 is left out because it is a grandchild.
  EXPECT_EQ(Utility::GetFirstLevelChildren(*root), (std::vector<SceneObject*>{a, b}));
  // The possible child comes first and the possible ancestor second. Any distance counts, here
  // three levels, but an object is not its own parent.
  EXPECT_TRUE(Utility::IsParentOf(*deep, *root));
  EXPECT_FALSE(Utility::IsParentOf(*root, *root));
  EXPECT_FALSE(Utility::IsParentOf(*a, *b));
  // The path runs from the object up to the root with a slash after each name. The flag decides
  // whether the object's own name starts it, so root without itself gives an empty path.
  EXPECT_EQ(Utility::GetStringParentPath(*deep, true), "target/a1/a/root/");
  EXPECT_EQ(Utility::GetStringParentPath(*deep, false), "a1/a/root/");
  EXPECT_EQ(Utility::GetStringParentPath(*root, false), "");
}

TEST_F(UtilityHelpersTest, ComponentSearchesIncludeInactiveObjects) {
  Marker* onA = a->GetComponent<Marker>();
  Marker* onA1 = a1->GetComponent<Marker>();
  Marker* onLate = late->GetComponent<Marker>();
  // The flag says whether the starting object's own component counts. With true, a yields its own
  // Marker and then a1's; with false, a1's alone.
  EXPECT_EQ(Utility::GetComponentsInChildren<Marker>(*a, true), (std::vector<Marker*>{onA, onA1}));
  EXPECT_EQ(Utility::GetComponentsInChildren<Marker>(*a, false), (std::vector<Marker*>{onA1}));
  // late is found although its parent b is inactive, and it comes last because a's branch is
  // walked first.
  EXPECT_EQ(Utility::GetComponentsInChildren<Marker>(*root, false), (std::vector<Marker*>{onA, onA1, onLate}));
  EXPECT_EQ(Utility::GetComponentInChildren<Marker>(*a, true), onA);
  EXPECT_EQ(Utility::GetComponentInChildren<Marker>(*a, false), onA1);
  // Below a1 there is just deep, which carries no Marker, so leaving out a1 itself leaves nothing
  // to find.
  EXPECT_EQ(Utility::GetComponentInChildren<Marker>(*a1, false), nullptr);
  // Looks one level down and no further: a has a Marker and b has none, while those on a1 and late
  // are too deep.
  EXPECT_EQ(Utility::GetComponentsInFirstLevelChildren<Marker>(*root), (std::vector<Marker*>{onA}));
  EXPECT_EQ(Utility::GetComponentInFirstLevelChildren<Marker>(*b), onLate);
  // The upward search returns the nearest match. Starting at a1 that is its own Marker, or a's
  // when the start is excluded.
  EXPECT_EQ(Utility::GetComponentInParents<Marker>(*a1, true), onA1);
  EXPECT_EQ(Utility::GetComponentInParents<Marker>(*a1, false), onA);
  EXPECT_EQ(Utility::GetComponentInParents<OtherMarker>(*a1, true), nullptr);
  EXPECT_EQ(Utility::GetObjectInScene<Marker>(), onA);
  EXPECT_FALSE(Utility::IsPrefab(*onLate));
  EXPECT_EQ(Utility::GetObjectInScene<OtherMarker>(), nullptr);
}

TEST_F(UtilityHelpersTest, AllObjectsInTheSceneAcrossRootsActiveOrNot) {
  // A second root beside the fixture's tree, inactive itself, so the search has to cross roots as
  // well as inactive objects.
  SceneObject* second = SceneObject::Create("second");
  second->SetActive(false);
  Marker& onSecond = second->AddComponent<Marker>();
  const std::vector<Marker*> expected{a->GetComponent<Marker>(), a1->GetComponent<Marker>(),
                                      late->GetComponent<Marker>(), &onSecond};
  // The order is part of the result: the earlier root's tree from top to bottom, then the second
  // root.
  EXPECT_EQ(Utility::GetAllObjectsInScene<Marker>(), expected);
  EXPECT_TRUE(Utility::GetAllObjectsInScene<OtherMarker>().empty());
  // A destroyed object is gone from the scene.
  World::DestroyImmediate(a);
  // Destroying a takes a1 and its Marker along, so two of the four remain. The fixture's pointers
  // a, a1 and deep must not be used from here on.
  EXPECT_EQ(Utility::GetAllObjectsInScene<Marker>(), (std::vector<Marker*>{late->GetComponent<Marker>(), &onSecond}));
  EXPECT_EQ(Utility::GetObjectInScene<Marker>(), late->GetComponent<Marker>());
}

TEST_F(UtilityHelpersTest, DestroyingChildrenAndComponentsBelowAParent) {
  const auto keep = a->GetComponent<Marker>();
  // With false the Marker on a itself survives, and the one on a1 below it goes.
  Utility::DestroyChildrenOfType<Marker>(*a, false);
  // The result is read after one frame has run; nothing is claimed about the state before that.
  Frames(1);
  EXPECT_EQ(a->GetComponent<Marker>(), keep);
  EXPECT_EQ(a1->GetComponent<Marker>(), nullptr);
  EXPECT_EQ(a1->ChildCount(), 1u);  // objects stay

  Utility::DestroyChildren(*root);
  Frames(1);
  EXPECT_EQ(root->ChildCount(), 0u);
}

TEST_F(UtilityHelpersTest, PointerHitsSwitchOnTheObjectAloneOrOnEverythingBelowIt) {
  SceneObject& top = *SceneObject::Create("Root");
  auto& own = top.AddComponent<Platform::UI::Image>();
  SceneObject& hidden = *SceneObject::Create("Hidden", &top);
  // The lower image sits on an inactive object, so the calls that reach below must not skip
  // inactive children.
  hidden.SetActive(false);
  auto& below = hidden.AddComponent<Platform::UI::Image>();
  // The second argument is the new state, and the third limits the change to the object alone. The
  // image below therefore stays a target here.
  Utility::ToggleUIRaycastInteractable(top, false, true);
  EXPECT_FALSE(own.RaycastTarget());
  EXPECT_TRUE(below.RaycastTarget());
  Utility::ToggleUIRaycastInteractable(top, false, false);
  EXPECT_FALSE(below.RaycastTarget());
  // Both images are off by now, so this call shows that switching on reaches below just as
  // switching off does.
  Utility::ToggleUIRaycastInteractable(top, true, false);
  EXPECT_TRUE(own.RaycastTarget());
  EXPECT_TRUE(below.RaycastTarget());
}

TEST_F(UtilityHelpersTest, ParsingInTheInvariantForm) {
  // Outer blanks, a leading plus, an exponent and a missing leading zero are accepted. A decimal
  // comma, trailing letters, "inf" and empty text give the fallback. No accepted row has the value
  // -1, so -1 can only mean failure.
  const struct {
    const char* text;
    float value;
  } floats[] = {{"1.5", 1.5f}, {"  -2.25 ", -2.25f}, {"+3", 3.0f}, {"1e3", 1000.0f}, {".5", 0.5f},
                {"1,5", -1.0f}, {"", -1.0f}, {"abc", -1.0f}, {"inf", -1.0f}, {"1.5x", -1.0f}};
  for (const auto& c : floats) EXPECT_FLOAT_EQ(Utility::ParseFloat(c.text, false, -1.0f), c.value) << c.text;
  // "4.0" is refused although it is a whole number, and 99999999999 exceeds the range of int, so
  // it gives the fallback instead of a wrapped value.
  const struct {
    const char* text;
    int value;
  } ints[] = {{"42", 42}, {" -7 ", -7}, {"+8", 8}, {"4.0", -1}, {"99999999999", -1}, {"", -1}};
  for (const auto& c : ints) EXPECT_EQ(Utility::ParseInt(c.text, false, -1), c.value) << c.text;
}

TEST_F(UtilityHelpersTest, AFailedParseIsLoggedAndFatalWhenAsked) {
  TestSupport::LogCapture log;
  // The non-fatal call has to come first, because the check that no fatal error has occurred would
  // fail after the fatal one.
  EXPECT_EQ(Utility::ParseInt("seven", false, 3), 3);
  EXPECT_TRUE(log.Contains("Tried parsing int, but failed: seven.", Debug::LogType::Error));
  EXPECT_FALSE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  // Even a fatal failure returns the fallback to its caller, so code after the call still runs
  // with 2.
  EXPECT_FLOAT_EQ(Utility::ParseFloat("1,5", true, 2.0f), 2.0f);
  EXPECT_TRUE(TambleEngine::ErrorHandler::ErrorExceptionInterface::FatalExceptionOccurred());
  // The dialog leaves out the text that failed to parse, whereas the logged error above includes
  // it.
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), "Tried parsing float, but failed. Quitting application...");
}

TEST(UtilityText, UnderscoresBeforeCapitals) {
  // No underscore is added before the first letter or where one already stands, so "Run_Tutorial"
  // stays as it is. Blank text shrinks to an empty string.
  const struct {
    const char* text;
    const char* result;
  } cases[] = {{"HasEditorTutorial", "Has_Editor_Tutorial"}, {"ABC", "A_B_C"}, {"Run_Tutorial", "Run_Tutorial"},
               {"plain", "plain"}, {"   ", ""}, {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(Utility::AddLowLineBeforeUppercase(c.text), c.result) << c.text;
}

TEST(UtilityGeometry, ClampShiftsAndTolerantComparison) {
  using Bounds = Utility::Bounds;
  const Bounds target{{0, 0, 0}, {10, 10, 0}};
  // The box sticks out 2 to the left, so x moves by +2. Its top is at 12 against a limit of 10, so
  // y moves by -2. Depth is ignored, although 5 to 9 lies outside.
  EXPECT_EQ(Utility::CalculateClampDistanceToBound({{-2, 3, 5}, {1, 12, 9}}, target), (Platform::UI::Vector3{2, -2, 0}));
  // A box larger than the target cannot fit. The lower edge wins: -1 moves to 0 by +1, and the
  // upper edge ends at 12.
  EXPECT_EQ(Utility::CalculateClampDistanceToBound({{-1, -1, 0}, {11, 11, 0}}, target), (Platform::UI::Vector3{1, 1, 0}));
  EXPECT_EQ(Utility::CalculateClampDistanceToBound({{2, 2, 0}, {3, 3, 0}}, target), (Platform::UI::Vector3{0, 0, 0}));
  // The tolerance itself is excluded: a difference of exactly 0.5 is not equal, 0.49 is. Both 1.0
  // and 1.5 are exact as floats, so rounding does not blur this edge.
  EXPECT_FALSE(Utility::FloatEquals(1.0f, 1.5f, 0.5f));
  EXPECT_TRUE(Utility::FloatEquals(1.0f, 1.49f, 0.5f));
  EXPECT_EQ(Utility::SetColorAlpha({0.1f, 0.2f, 0.3f, 1.0f}, 0.5f), (Platform::UI::Color{0.1f, 0.2f, 0.3f, 0.5f}));
}

TEST_F(UtilityHelpersTest, ListHelpers) {
  std::vector<std::string> letters{"A", "B", "A", "C", "B"};
  // The last occurrence is the one that stays. Keeping the first would give A, B, C instead.
  Utility::RemoveAllDuplicates(letters);
  EXPECT_EQ(letters, (std::vector<std::string>{"A", "C", "B"}));

  TestSupport::LogCapture log;
  std::vector<int> numbers{1, 2, 3};
  Utility::RemoveElementFromArray(numbers, 1);
  EXPECT_EQ(numbers, (std::vector<int>{1, 3}));
  // After the removal above the list has two elements, so index 2 is the first one past the end.
  // It and -1 are logged and change nothing.
  Utility::RemoveElementFromArray(numbers, 2);
  Utility::RemoveElementFromArray(numbers, -1);
  EXPECT_EQ(numbers, (std::vector<int>{1, 3}));
  EXPECT_TRUE(log.Contains("Tried removing element out of bounds.", Debug::LogType::Error));

  // Stable: equal keys keep their order.
  std::vector<std::pair<int, char>> items{{2, 'a'}, {1, 'b'}, {2, 'c'}, {0, 'd'}, {1, 'e'}};
  // The comparison returns a negative, zero or positive number, not a bool. The letters tell equal
  // keys apart in the result.
  Utility::InsertionSort(items, [](const auto& x, const auto& y) { return x.first - y.first; });
  EXPECT_EQ(items, (std::vector<std::pair<int, char>>{{0, 'd'}, {1, 'b'}, {1, 'e'}, {2, 'a'}, {2, 'c'}}));

  // A local type is enough, since the comparison needs nothing but a sortingIndex member.
  struct Item {
    int sortingIndex;
  };
  EXPECT_EQ(Utility::SortingModeInventory(Item{1}, Item{2}), -1);
  EXPECT_EQ(Utility::SortingModeInventory(Item{2}, Item{2}), 0);
  EXPECT_EQ(Utility::SortingModeInventory(Item{3}, Item{2}), 1);
}

// An in-memory project whose year and month are fixed, so day, hour and minute decide the order.
// The date is public so that a test can replace it.
class ProjectRecord final : public Utility::IProjectMetaDataRecord {
public:
  ProjectRecord(std::string projectName, int day, int hour, int minute) : name(std::move(projectName)) {
    edited.year = 2021;
    edited.month = 3;
    edited.day = day;
    edited.hour = hour;
    edited.minute = minute;
  }
  std::string ProjectName() const override { return name; }
  Utility::Date ProjectLastEditedDate() const override { return edited; }

  std::string name;
  Utility::Date edited;
};

TEST_F(UtilityHelpersTest, ProjectListsNewestFirstAndByName) {
  ProjectRecord monday("Monday", 1, 9, 30), mondayLater("Monday later", 1, 9, 31), friday("Friday", 5, 0, 0),
      sameMinute("Same minute", 5, 0, 0), never("Never saved", 0, 0, 0);
  // Replaces the zeros from the constructor with the default date, which stands for a project
  // without a stored one.
  never.edited = Utility::Date();
  // A negative result puts the first argument earlier in the list, so the newer date gives -1.
  EXPECT_EQ(Utility::SortProjectMetaDataLastEditedDate(friday, monday), -1);
  EXPECT_EQ(Utility::SortProjectMetaDataLastEditedDate(monday, friday), 1);
  EXPECT_EQ(Utility::SortProjectMetaDataLastEditedDate(friday, sameMinute), 0);

  // The null entry must neither fail nor disturb the rest; it ends up last. Between the two Monday
  // records one minute decides, 9:31 before 9:30.
  std::vector<ProjectRecord*> list{&monday, nullptr, &friday, &mondayLater};
  std::vector<ProjectRecord*>& sorted = Utility::GetSortedProjectMetaDataList(list);
  // The list is sorted in place and returned by reference, so the caller's own vector changes.
  EXPECT_EQ(&sorted, &list);
  EXPECT_EQ(list, (std::vector<ProjectRecord*>{&friday, &mondayLater, &monday, nullptr}));
  std::vector<Utility::IProjectMetaDataRecord*> records{&monday, &never};
  Utility::GetSortedProjectMetaDataList(records);
  EXPECT_EQ(records.front(), &never);  // the unset date reads as the latest, and does not fail

  // Letters are compared without case first, so "apple" precedes "Banana"; if that ties, the small
  // letter goes first. Digits are compared one by one, which puts "Level 10" before "Level 2". A
  // name that begins another one precedes it.
  const struct {
    const char* a;
    const char* b;
    int expected;
  } names[] = {{"apple", "Banana", -1},    {"Banana", "apple", 1},   {"banana", "Banana", -1}, {"Level", "level", 1},
               {"Level 2", "Level 10", 1}, {"Level", "Level 1", -1}, {"Same", "Same", 0},      {"", "a", -1}};
  for (const auto& c : names) {
    EXPECT_EQ(Utility::SortProjectMetaDataByName(ProjectRecord(c.a, 1, 0, 0), ProjectRecord(c.b, 1, 0, 0)), c.expected)
        << c.a << " vs " << c.b;
  }
}

TEST_F(UtilityHelpersTest, CastsAndEngineObjectIdentity) {
  Component* marker = a->GetComponent<Marker>();
  const std::vector<Component*> components{marker, nullptr};
  // The list is passed by pointer and the result is optional: a null list gives no value, while a
  // null element stays null in the result.
  const auto cast = Utility::TypecastList<Marker>(&components);
  ASSERT_TRUE(cast.has_value());
  EXPECT_EQ(*cast, (std::vector<Marker*>{static_cast<Marker*>(marker), nullptr}));
  EXPECT_FALSE(Utility::TypecastList<Marker>(static_cast<const std::vector<Component*>*>(nullptr)).has_value());
  // An element of another component type makes the cast throw instead of turning into null.
  const std::vector<Component*> wrong{&a->AddComponent<OtherMarker>()};
  EXPECT_THROW(Utility::TypecastArray<Marker>(&wrong), std::bad_cast);

  // The handle is taken while late still exists, since the check after its destruction needs a
  // handle that outlived its object.
  const Handle<SceneObject> gone = late->GetHandle();
  const std::vector<Handle<SceneObject>> list{a->GetHandle(), gone};
  EXPECT_TRUE(Utility::ExistsInList(Handle<SceneObject>(a), list));
  World::DestroyImmediate(late);
  // No handle in the list was empty when it was built; the match comes from gone.
  EXPECT_TRUE(Utility::ExistsInList(Handle<SceneObject>(), list));  // a destroyed object equals none
  EXPECT_FALSE(Utility::ExistsInList(Handle<SceneObject>(b), list));
}

TEST_F(UtilityHelpersTest, UniqueTextValues) {
  TestSupport::LogCapture log;
  const std::vector<Record> records{{"B1", 1}, {"B2", 2}};
  EXPECT_TRUE(Utility::IsStringValueUnique("name", "B3", &records));
  EXPECT_FALSE(Utility::IsStringValueUnique("name", "B2", &records));
  EXPECT_TRUE(Utility::IsStringValueUnique("name", "b2", &records));  // ordinal comparison
  const std::vector<Record> none;
  EXPECT_TRUE(Utility::IsStringValueUnique("name", "B1", &none));  // nothing there, so unique
  // Finding a duplicate is an ordinary answer, so nothing has been logged up to here.
  EXPECT_EQ(log.Count(Debug::LogType::Error), 0u);

  EXPECT_FALSE(Utility::IsStringValueUnique("title", "B1", &records));
  EXPECT_TRUE(log.Contains("Tried finding an unique variable value, but the variable didn't exist in the passed class",
                           Debug::LogType::Error));
  // A null list is not unique, unlike the empty one above. The type is spelled out because it
  // cannot be deduced from nullptr.
  EXPECT_FALSE(Utility::IsStringValueUnique<Record>("name", "B1", nullptr));
  const std::vector<NoTextFields> plain{{1}};
  EXPECT_FALSE(Utility::IsStringValueUnique("value", "1", &plain));
  EXPECT_TRUE(log.Contains("Tried finding an unique variable value, but there where no variables in the passed class object",
                           Debug::LogType::Error));
}

}  // namespace
