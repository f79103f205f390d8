/*
 * Checks the small containers and helpers: a growing array, lists stored by key, a pool of
 * records, dictionaries keyed by type, hash combining and a stored action. Much of it is about
 * reuse, as Clear and Reset forget the content but keep the storage for the next round. Each test
 * builds its own objects; only the counter of live Counted instances is static, and it has to be
 * back at zero when its test ends.
 */
#include "foundation/ArgsAction.h"
#include "foundation/DataPool.h"
#include "foundation/DUtility.h"
#include "foundation/DynamicContainer.h"
#include "foundation/HashCode.h"
#include "foundation/KeyListContainer.h"

#include "support/CapturedLog.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <typeindex>

using namespace TambleEngine::Utility;

TEST(DynamicContainer, GrowsByTheGoldenRatioFromEmpty) {
  DynamicContainer<int> container(0);
  std::vector<int> capacities;
  for (int i = 0; i < 233; ++i) {
    const int before = container.Capacity();
    container.Append(i);
    if (container.Capacity() != before) capacities.push_back(container.Capacity());
  }
  // Each size is the one before times about 1.618, to the nearest whole number, so 5 gives 8.09
  // and becomes 8. The 233 appends exactly fill the last size, so no further growth follows.
  EXPECT_EQ(capacities, (std::vector<int>{1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233}));
  for (int i = 0; i < 233; ++i) ASSERT_EQ(container[i], i);
}

TEST(DynamicContainer, ReadsAndWritesOnlyWithinItsCount) {
  TestSupport::CapturedLog log;
  DynamicContainer<int> container(1);
  for (int v : {10, 20, 30}) container.Append(v);
  EXPECT_EQ(container.Capacity(), 3);
  container.Set(3, 40);  // at the count: appends
  EXPECT_EQ(container.Count(), 4);
  container.Set(1, 21);
  container.Set(6, 99);  // beyond: refused
  EXPECT_EQ(container.Count(), 4);
  EXPECT_EQ(container.Get(1), 21);
  // A read outside the count, on either side, gives the default value of the element type.
  EXPECT_EQ(container.Get(-1), 0);
  EXPECT_EQ(container.Get(4), 0);
  EXPECT_TRUE(container.Contains(40));
  EXPECT_FALSE(container.Contains(99));
  // The whole list of errors is compared, so this also shows that the failed reads above logged
  // nothing.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{
                              "TambleEngine.Utility.DynamicContainer<int>: Unable to set element at index: 6"});

  // Clearing keeps the storage and forgets the elements.
  const int capacity = container.Capacity();
  container.Clear();
  EXPECT_EQ(container.Count(), 0);
  EXPECT_EQ(container.Capacity(), capacity);
  // The search must stop at the count, because the kept storage may still hold old values.
  EXPECT_FALSE(container.Contains(10));
}

TEST(DynamicContainer, AppendsARunOfAnArray) {
  DynamicContainer<int> container(2);
  container.Append(1);
  const std::vector<int> source = {5, 6, 7, 8, 9};
  // The numbers are the start index and the length, so this takes 6, 7 and 8.
  container.Append(source, 1, 3);
  EXPECT_EQ(container.Count(), 4);
  // The array includes spare capacity, so only the first four elements, the count, are compared.
  EXPECT_EQ(std::vector<int>(container.Array().begin(), container.Array().begin() + 4), (std::vector<int>{1, 6, 7, 8}));
  // 3 + 3 runs past the five elements. The count checked below shows that a refused run adds
  // nothing, not even the part that would fit.
  EXPECT_THROW(container.Append(source, 3, 3), std::out_of_range);
  EXPECT_EQ(container.Count(), 4);
}

TEST(KeyListContainer, KeysLiveWhileTheirListHoldsValues) {
  KeyListContainer<int, std::string> container(4);
  container.Add(1, "a");
  container.Add(1, "b");
  container.AddRange(2, std::vector<std::string>{"c", "d"});
  EXPECT_EQ(container.GetKeyList(), (std::vector<int>{1, 2}));
  EXPECT_EQ(container.GetValueList(), (std::vector<std::string>{"a", "b", "c", "d"}));

  EXPECT_TRUE(container.Remove(1, "a"));
  EXPECT_TRUE(container.ContainsKey(1));
  EXPECT_TRUE(container.Remove(1, "b"));
  // Removing the last value removes the key too. From then on its count is 0 and its list is null,
  // so callers must check the pointer.
  EXPECT_FALSE(container.ContainsKey(1));
  EXPECT_EQ(container.Count(1), 0);
  EXPECT_EQ(container.GetValueList(1), nullptr);
  EXPECT_FALSE(container.Remove(1, "b"));
  EXPECT_EQ(container.GetKeyList(), std::vector<int>{2});
  EXPECT_EQ(container.GetValueList(), (std::vector<std::string>{"c", "d"}));

  EXPECT_TRUE(container.ContainsValue("c"));
  EXPECT_TRUE(container.ContainsValue(2, "d"));
  EXPECT_FALSE(container.ContainsValue(1, "d"));
  int pairs = 0;
  for (const auto& [key, list] : container) pairs += key == 2 && list->size() == 2;
  EXPECT_EQ(pairs, 1);
}

TEST(KeyListContainer, ClearReusesThePooledLists) {
  KeyListContainer<int, int> container(2);
  for (int step = 0; step < 3; ++step) {
    // The value carries the round's number. A list reused with old content would show up as a
    // count above 1 or as a front value from an earlier round.
    for (int key = 0; key < 5; ++key) container.Add(key, key * 10 + step);
    EXPECT_EQ(container.Count(4), 1);
    EXPECT_EQ(container.GetValueList(4)->front(), 40 + step);
    container.Clear();
    EXPECT_TRUE(container.GetKeyList().empty());
    EXPECT_TRUE(container.GetValueList().empty());
    EXPECT_FALSE(container.ContainsKey(0));
  }
}

TEST(DataPool, HandsOutFreeRecordsFirstAndTakesAllBackOnReset) {
  DataPool<int> pool(2);
  int& a = pool.GetItem();
  int& b = pool.GetItem();
  int& c = pool.GetItem();  // none free: a new record
  a = 1;
  b = 2;
  c = 3;
  EXPECT_EQ(pool.FreeCount(), 0);
  EXPECT_EQ(pool.AllocatedCount(), 3);
  // Takes every record back at once without clearing it, so whoever gets one next must overwrite
  // what the last user left.
  pool.Reset();
  EXPECT_EQ(pool.FreeCount(), 3);
  EXPECT_EQ(pool.AllocatedCount(), 0);
  // Records come back as they were left: the last freed first.
  EXPECT_EQ(pool.GetItem(), 3);
}

namespace {

// Counts its live instances.
struct Counted {
  Counted() { ++alive; }
  ~Counted() { --alive; }
  // With copying deleted there is no implicit move either, so the pool cannot relocate a record
  // and the counter follows only construction and destruction.
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;
  int value = 0;
  static inline int alive = 0;
};

}  // namespace

TEST(DataPool, RecordsKeepTheirPlaceAsThePoolGrowsAndAreEachDestroyedOnce) {
  {
    DataPool<Counted> pool(3);
    std::vector<Counted*> first;
    for (int i = 0; i < 100; ++i) {
      Counted& record = pool.GetItem();
      record.value = i;
      first.push_back(&record);
    }
    // The different value makes it visible if a later record lands on one of the first hundred.
    for (int i = 0; i < 100; ++i) pool.GetItem().value = -1;  // grows past several chunks
    for (int i = 0; i < 100; ++i) {
      ASSERT_EQ(first[static_cast<std::size_t>(i)]->value, i) << "a record moved or was overwritten";
    }
    // Exactly 200 are alive although the pool grows in chunks, so records are constructed only
    // when they are handed out.
    EXPECT_EQ(Counted::alive, 200);
    pool.Reset();
    // A steady step takes back the same records and makes no new ones.
    for (int i = 0; i < 200; ++i) pool.GetItem();
    EXPECT_EQ(Counted::alive, 200);
    EXPECT_EQ(pool.FreeCount(), 0);

    DataPool<Counted> moved(std::move(pool));
    EXPECT_EQ(moved.AllocatedCount(), 200);
    EXPECT_EQ(first[0]->value, 0) << "moving the pool keeps its records where they are";
  }
  // The emptied pool and the one it was moved into have both been destroyed by now; a record
  // destroyed twice would push the count below zero.
  EXPECT_EQ(Counted::alive, 0);
}

namespace {

struct Resource {
  // The virtual destructor makes the type polymorphic, which lets typeid find an item's own type
  // through a Resource pointer.
  virtual ~Resource() = default;
};
struct Sound : Resource {};
struct Dummy : Resource {};

}  // namespace

TEST(DUtility, ListsAreKeyedByTheItemsOwnTypeUnlessAKeyIsGiven) {
  std::map<std::type_index, std::vector<Resource*>> dictionary;
  Sound first, second;
  Dummy placeholder;
  EXPECT_TRUE(DUtility::Add(dictionary, static_cast<Resource*>(&first)));
  EXPECT_TRUE(DUtility::Add(dictionary, static_cast<Resource*>(&second)));
  // The explicit key files this item under Sound although its own type is Dummy.
  EXPECT_TRUE(DUtility::Add(dictionary, static_cast<Resource*>(&placeholder), std::type_index(typeid(Sound))));
  const std::type_index sounds(typeid(Sound));

  EXPECT_EQ(DUtility::GetList(dictionary, sounds).size(), 3u);
  EXPECT_EQ(DUtility::GetListWithDummyCheck<Dummy>(dictionary, sounds), (std::vector<Resource*>{&first, &second}));
  EXPECT_EQ(DUtility::IndexOf(dictionary, static_cast<Resource*>(&second)), 1);
  EXPECT_EQ(DUtility::IndexOf(dictionary, static_cast<Resource*>(&placeholder)), -1);  // filed under Sound

  // Without a key the search goes by the item's own type, so it misses the entry under Sound and
  // changes nothing.
  EXPECT_EQ(DUtility::Remove(dictionary, static_cast<Resource*>(&placeholder)), -1);
  EXPECT_EQ(DUtility::GetList(dictionary, sounds).size(), 3u);
  EXPECT_EQ(DUtility::Remove(dictionary, static_cast<Resource*>(&first)), 0);
  EXPECT_FALSE(DUtility::RemoveAt(dictionary, sounds, -1));
  // Removing the first item has moved the others down to indices 0 and 1, so 2 is just past the
  // end, and index 1 below is the placeholder.
  EXPECT_FALSE(DUtility::RemoveAt(dictionary, sounds, 2));
  EXPECT_TRUE(DUtility::RemoveAt(dictionary, sounds, 1));
  EXPECT_TRUE(DUtility::GetList(dictionary, std::type_index(typeid(Dummy))).empty());

  EXPECT_FALSE(DUtility::Empty(dictionary));
  EXPECT_TRUE(DUtility::Remove(dictionary, static_cast<Resource*>(&second)) == 0);
  EXPECT_TRUE(DUtility::Empty(dictionary));
  DUtility::Clear(dictionary);
  EXPECT_TRUE(dictionary.empty());
}

TEST(HashCode, CombinesFromSeventeenTimesTwentyThree) {
  EXPECT_EQ(HashCode::InitialValue, 17);
  // 17 * 23 + 5 = 396.
  EXPECT_EQ(HashCode::Add(17, 5), 396);
  // Wraps around in 32 bits instead of overflowing.
  EXPECT_EQ(HashCode::Add(0x7fffffff, 0), static_cast<int>(0x7fffffffu * 23u));
}

TEST(ArgsAction, RunsTheActionWithItsArgument) {
  std::string seen;
  // The argument is stored with the action, so Invoke takes none. The lambda writes to seen by
  // reference, which must therefore outlive the action.
  const ArgsAction<std::string> action([&seen](const std::string& text) { seen = text; }, "achievements");
  action.Invoke();
  EXPECT_EQ(seen, "achievements");
}
