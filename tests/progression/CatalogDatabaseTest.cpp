// The item catalog: loading archives in slices, lookups by key and tags, the
// typed items it builds (also in idle time, where a record that cannot be
// built is dropped), the start-up from the cache and the download that only
// replaces a good catalog by a whole good one.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/ErrorExceptionInterface.h"
#include "foundation/MD5.h"
#include "foundation/support/LogCapture.h"
#include "progression/Items/InventoryItemClasses.h"
#include "progression/Items/TransactionItem.h"
#include "progression/ProgressionInstall.h"
#include "progression/support/CatalogFixture.h"
#include "shell/services/ProgressionServices.h"

namespace ProgressionTest {
namespace {

using TambleEngine::Debug;
using TambleEngine::PlayerPrefs;
using TambleEngine::ErrorHandler::ErrorExceptionInterface;
using TambleEngine::Utility::FUtility;
namespace Items = TambleEngine::Items;
using Coroutine = TambleEngine::GraphicalInterface::Utility::Coroutine;

class CatalogDatabaseTest : public CatalogFixture {};

// Counts errors of any text and leaves out warnings, so a test can show that nothing beyond the
// expected errors was logged.
std::size_t Errors(const TestSupport::LogCapture& log) {
  return static_cast<std::size_t>(std::count_if(log.Entries().begin(), log.Entries().end(),
                                                [](const auto& e) { return e.type == Debug::LogType::Error; }));
}

// Three entries are records and two are not. The ending is matched with its case, so
// "ignored.JSON" is skipped like the text file. If it were read, its broken content would stop the
// load.
Entries ThreeInFolders() {
  return {{"avatars/one.json", Inventory("AVATAR_ONE", {"Avatar"}, "Test/Avatar1")},
          {"README.txt", "not a record"},
          {"deep/er/avatars/two.json", Inventory("AVATAR_TWO", {"Avatar", "Rare"}, "Test/Avatar2")},
          {"currency/gold.json", Record("GOLD", {"Currency"}, "CURRENCY",
                                        {{"Initial", 100}, {"Max", 999999}, {"CustomData", {{"asset", "Test/Gold"}}}})},
          {"notes/ignored.JSON", "{not even json"}};
}

TEST_F(CatalogDatabaseTest, LoadsEveryJsonEntryInAnyFolderAndFindsItemsByTags) {
  // Load returns the exception that ended it, so a null pointer, tested with ASSERT_FALSE, means
  // success.
  ASSERT_FALSE(Load(ThreeInFolders()));
  EXPECT_EQ(CatalogDatabase::Keys(), (std::vector<std::string>{"AVATAR_ONE", "AVATAR_TWO", "GOLD"}));
  // Tags the catalog does not know are ignored, and an item must carry all the others. "Avatar"
  // with "Nope" therefore finds both avatars, while "Avatar" with "Rare" finds only the second.
  // With no known tag left the result is empty, not the whole catalog.
  const auto avatars = CatalogDatabase::GetItemsWithTags({"Avatar", "Nope"});
  ASSERT_EQ(avatars.size(), 2u);
  EXPECT_EQ(avatars[0]->key, "AVATAR_ONE");
  EXPECT_EQ(avatars[1]->tags, (std::vector<std::string>{"Avatar", "Rare"}));
  EXPECT_EQ(CatalogDatabase::GetItemsWithTags({"Avatar", "Rare"}).size(), 1u);
  EXPECT_TRUE(CatalogDatabase::GetItemsWithTags({"Nope"}).empty());
  EXPECT_TRUE(CatalogDatabase::GetItemsWithTags({}).empty());

  TestSupport::LogCapture log;
  EXPECT_EQ(CatalogDatabase::GetItemByKey("NOPE"), nullptr);
  EXPECT_TRUE(
      log.Contains("Tried to retrieve item: NOPE. No such item in Catalog. Returning null.", Debug::LogType::Warning));
}

TEST_F(CatalogDatabaseTest, CurrencyAndInventoryRecordsCompleteTheirSharedAsset) {
  // The two record types name their starting amount differently: a currency uses "Initial" and an
  // inventory item "InitialAllocation". Both must end up in initialAmount.
  ASSERT_FALSE(Load({{"a.json", Record("GOLD", {"Currency"}, "CURRENCY",
                                       {{"Initial", 100}, {"Max", 999999}, {"CustomData", {{"asset", "Test/Gold"}}}})},
                     {"b.json", Record("HEAD", {"Skin", "Head"}, "INVENTORYITEM",
                                       {{"InitialAllocation", 1},
                                        {"Max", 5},
                                        {"CustomData", {{"asset", "Test/Head"}, {"desc", "A head"}}}})}}));
  auto gold = std::dynamic_pointer_cast<Items::InventoryItem>(CatalogDatabase::GetItemByKey("GOLD"));
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->initialAmount, 100);
  EXPECT_EQ(gold->maxAmount, 999999);
  EXPECT_TRUE(gold->Stackable());
  EXPECT_EQ(gold->itemDescription, "");
  auto head = std::dynamic_pointer_cast<Items::InventoryItem>(CatalogDatabase::GetItemByKey("HEAD"));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->initialAmount, 1);
  // The record's Max of 5 is not taken over for this inventory item, which keeps the largest int
  // as its limit. The currency above does take its Max.
  EXPECT_EQ(head->maxAmount, 2147483647);
  EXPECT_EQ(head->itemDescription, "A head");
  EXPECT_FALSE(head->Stackable());
  EXPECT_EQ(head->itemName, "No-Name-Item");
  EXPECT_EQ(head->amount, 1);
  EXPECT_TRUE(head->displayReward);
  EXPECT_EQ(head->CatalogData.at("Key"), "HEAD");
}

TEST_F(CatalogDatabaseTest, OneObjectPerItemAlsoAcrossAReload) {
  ASSERT_FALSE(Load(ThreeInFolders()));
  const auto first = CatalogDatabase::GetItemByKey("AVATAR_ONE");
  ASSERT_TRUE(first);
  EXPECT_EQ(CatalogDatabase::GetItemByKey("AVATAR_ONE"), first);
  // The reload replaces the set of records but fills the existing item object again. A pointer
  // taken before it therefore shows the new description, while GOLD, absent from the new archive,
  // can no longer be found.
  ASSERT_FALSE(Load({{"x.json", Record("AVATAR_ONE", {"Avatar"}, "INVENTORYITEM",
                                       {{"CustomData", {{"asset", "Test/Avatar1"}, {"desc", "again"}}}})}}));
  const auto again = CatalogDatabase::GetItemByKey("AVATAR_ONE");
  EXPECT_EQ(again, first);
  EXPECT_EQ(std::dynamic_pointer_cast<Items::InventoryItem>(again)->itemDescription, "again");
  EXPECT_EQ(CatalogDatabase::GetItemByKey("GOLD"), nullptr);
}

TEST_F(CatalogDatabaseTest, ThePurchaseListsItemsBeforeCurrenciesAndMetadataKeepsItsCustomData) {
  // The currency cost is written first here, but the built item must list the ticket at index 0
  // and the gold at index 1. Code that reads costs by position depends on this order.
  Json purchase = {{"OneTimePurchase", true},
                   {"CustomData", {{"featured", true}}},
                   {"Costs",
                    {{"Currencies", {{{"Amount", 50}, {"Item", {{"Key", "GOLD"}}}}}},
                     {"Items", {{{"Amount", 2}, {"Item", {{"Key", "TICKET"}, {"CustomData", 7}}}}}}}},
                   {"Rewards", {{"Items", {{{"Amount", 1}, {"Item", {{"Key", "AVATAR_ONE"}}}}}}}}};
  ASSERT_FALSE(Load({{"p.json", Record("BUY_AVATAR_ONE", {"Purchase"}, "VIRTUALPURCHASE", purchase)},
                     {"m.json", Record("PROJECT_SLOTS_DATA", {}, "METADATA", {{"CustomData", {{"equation", "x*2"}}}})},
                     {"n.json", Record("BARE", {}, "METADATA")}}));
  auto buy = std::dynamic_pointer_cast<Items::TransactionItem>(CatalogDatabase::GetItemByKey("BUY_AVATAR_ONE"));
  ASSERT_TRUE(buy);
  ASSERT_EQ(buy->costs.size(), 2u);
  EXPECT_EQ(buy->costs[0].itemKey, "TICKET");
  EXPECT_EQ(buy->costs[0].amount, 2);
  EXPECT_EQ(buy->costs[0].customData, 7);
  EXPECT_EQ(buy->costs[1].itemKey, "GOLD");
  EXPECT_EQ(buy->costs[1].amount, 50);
  ASSERT_EQ(buy->rewards.size(), 1u);
  EXPECT_EQ(buy->rewards[0].itemKey, "AVATAR_ONE");
  EXPECT_TRUE(buy->IsOneTimePurchase);
  EXPECT_EQ(buy->customData.at("featured"), true);
  auto slots = std::dynamic_pointer_cast<Items::MetadataItem>(CatalogDatabase::GetItemByKey("PROJECT_SLOTS_DATA"));
  ASSERT_TRUE(slots);
  EXPECT_EQ(slots->CustomData().at("equation"), "x*2");
  // A metadata record without custom data still builds, and gives a null JSON value that callers
  // have to check before looking up a member.
  EXPECT_TRUE(
      std::dynamic_pointer_cast<Items::MetadataItem>(CatalogDatabase::GetItemByKey("BARE"))->CustomData().is_null());
}

TEST_F(CatalogDatabaseTest, AnUnsupportedTypeIsLoggedOnceAtItsFirstBuildAndThenGone) {
  // The load succeeds because it does not build items. The type is looked at only when the item is
  // first asked for.
  ASSERT_FALSE(Load({{"odd.json", Record("ODD", {"Thing"}, "SOMETHING")}}));
  TestSupport::LogCapture log;
  EXPECT_EQ(CatalogDatabase::GetItemByKey("ODD"), nullptr);
  EXPECT_EQ(log.Count("TambleEngine.Database.CatalogDatabase.ItemDataContainer.LoadItem: Unsupported item type."), 1u);
  // The failed build removed the record, so this second lookup takes the path of an unknown key
  // and logs a warning instead of repeating the error. The tag index must lose the record as well,
  // hence the count of 0.
  EXPECT_EQ(CatalogDatabase::GetItemByKey("ODD"), nullptr);
  EXPECT_TRUE(
      log.Contains("Tried to retrieve item: ODD. No such item in Catalog. Returning null.", Debug::LogType::Warning));
  EXPECT_EQ(CatalogDatabase::CountWithTag("Thing"), 0u);
}

TEST_F(CatalogDatabaseTest, ARecordWithoutAUsableAssetThrowsWhenAskedFor) {
  // Loading does not check the asset, so the problem surfaces at the first lookup, and as an
  // exception instead of a null result.
  ASSERT_FALSE(Load({{"e.json", Inventory("EMPTY", {"Avatar"}, "")}}));
  try {
    CatalogDatabase::GetItemByKey("EMPTY");
    // FAIL records the failure and returns from the test, so the handler below is reached only by
    // an exception from the lookup.
    FAIL() << "no exception";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "TambleEngine.Items.InventoryItem.GetItemDataPath: Unable to create inventory item.");
  }
}

TEST_F(CatalogDatabaseTest, IdleTimeBuildsEveryItemAndDropsWhatCannotBeBuiltWithOneErrorEach) {
  TestSupport::LogCapture log;
  ASSERT_FALSE(Load({{"a.json", Inventory("AVATAR_ONE", {"Avatar"}, "Test/Avatar1")},
                     {"b.json", Inventory("EMPTY_ASSET", {"Avatar"}, "")},
                     {"c.json", Inventory("MISSING_ASSET", {"Avatar"}, "Test/Nowhere")},
                     {"d.json", Inventory("OTHER_CLASS", {"Avatar"}, "Test/NotAnItem")},
                     {"e.json", Record("NO_CUSTOM", {"Avatar"}, "INVENTORYITEM")}}));
  // Idle time builds the items nobody has asked for yet. What would throw in a direct lookup is
  // caught here, logged and dropped, so one unusable record neither stops the others nor counts as
  // a fatal error.
  Idle();
  EXPECT_EQ(CatalogDatabase::Keys(), (std::vector<std::string>{"AVATAR_ONE"}));
  EXPECT_EQ(CatalogDatabase::CountWithTag("Avatar"), 1u);
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
  for (const std::string key : {"EMPTY_ASSET", "MISSING_ASSET", "OTHER_CLASS", "NO_CUSTOM"}) {
    // The messages are searched by key, and no key in the list is part of another. Together with
    // the total of four errors below, this shows one error for each dropped record and none
    // besides.
    const auto naming = std::count_if(log.Entries().begin(), log.Entries().end(), [&key](const auto& e) {
      return e.type == Debug::LogType::Error && e.message.find(key) != std::string::npos;
    });
    EXPECT_EQ(naming, 1) << key;
  }
  EXPECT_EQ(Errors(log), 4u);
}

TEST_F(CatalogDatabaseTest, ASynchronousLookupWinsOverTheIdleTimeBuild) {
  ASSERT_FALSE(Load(ThreeInFolders()));
  // This lookup builds the item before idle time gets to it. The idle build must then leave it
  // alone, or two objects would stand for one key.
  const auto item = CatalogDatabase::GetItemByKey("AVATAR_TWO");
  Idle();
  EXPECT_EQ(CatalogDatabase::GetItemByKey("AVATAR_TWO"), item);
  EXPECT_EQ(CatalogDatabase::Keys().size(), 3u);
}

TEST_F(CatalogDatabaseTest, ALoadIsSlicedToAFifteenthOfASecondAndLookupsSeeTheRecordsReadSoFar) {
  Entries entries;
  for (int i = 0; i < 600; ++i) {
    const std::string key = "ITEM_" + std::to_string(i);
    entries.emplace_back("items/" + key + ".json", Record(key, {"Meta"}, "METADATA"));
  }
  WriteFile(dataDir / "big.zip", ZipBytes(entries));
  // Each look at the clock finds 10 ms more: a slice holds at most 7 entries.
  double now = 0.0;
  // A slice lasts 1/15 s, about 66.7 ms. Six clock steps give 60 ms and the seventh gives 70 ms,
  // which is past the limit, so no slice can read more than 7 entries. The clock is set before the
  // load starts so that the first slice is measured by it too.
  CatalogDatabase::SetRealtimeSource([&now] { return now += 0.01; });
  bool done = false;
  Coroutine::SafeStartCoroutine(CatalogDatabase::SetDatabaseFromFileIE((dataDir / "big.zip").string(),
                                                                       [&done](std::exception_ptr) { done = true; }),
                                true);
  std::vector<std::size_t> perFrame;
  // This first sample takes in whatever was read when the coroutine started, before any frame ran.
  // The later samples are differences from one frame to the next.
  std::size_t before = CatalogDatabase::Keys().size();
  perFrame.push_back(before);
  bool sawPartial = false;
  // The bound of 1000 frames makes a load that never ends fail the test instead of hanging it.
  for (int frame = 0; frame < 1000 && !done; ++frame) {
    Frames(1, 1.0 / 60.0);
    const std::size_t count = CatalogDatabase::Keys().size();
    perFrame.push_back(count - before);
    // More than 10 records means ITEM_3 has been read, and fewer than 600 means the load is still
    // under way, so the lookups run against a partly filled catalog.
    if (!done && count > 10 && count < 600) {
      sawPartial = sawPartial ||
                   (CatalogDatabase::GetItemByKey("ITEM_3") && !CatalogDatabase::GetItemsWithTags({"Meta"}).empty());
    }
    before = count;
  }
  ASSERT_TRUE(done);
  EXPECT_TRUE(sawPartial);
  EXPECT_EQ(CatalogDatabase::Keys().size(), 600u);
  EXPECT_TRUE(std::all_of(perFrame.begin(), perFrame.end(), [](std::size_t n) { return n <= 7; }));
  // The division is between integers, so 600 / 7 is 85: at 7 entries or fewer in a slice, the load
  // cannot take fewer samples than that.
  EXPECT_GE(perFrame.size(), 600u / 7);
}

TEST_F(CatalogDatabaseTest, ALoadStopsAtAnUnreadableRecordAndKeepsWhatWasRead) {
  const struct {
    const char* name;
    std::string bad;
  } cases[] = {
      {"duplicate key", Record("A", {}, "METADATA")},
      {"invalid json", "{\"Key\": "},
      {"no key", R"({"Tags": [], "Type": "METADATA"})"},
      {"invalid tags", R"({"Key": "Z", "Tags": "Avatar", "Type": "METADATA"})"},
  };
  // The bad record sits between two good ones. A stays because it was read before the stop, and C
  // is missing because nothing after the bad record is read. Each load starts from an emptied
  // catalog, so the A of one case is not a duplicate in the next.
  for (const auto& c : cases) {
    const std::exception_ptr error =
        Load({{"a.json", Record("A", {}, "METADATA")}, {"b.json", c.bad}, {"c.json", Record("C", {}, "METADATA")}});
    EXPECT_TRUE(error) << c.name;
    EXPECT_EQ(CatalogDatabase::Keys(), (std::vector<std::string>{"A"})) << c.name;
  }
}

TEST_F(CatalogDatabaseTest, TheLoginsVersionCheckTrimsQuotesAndIgnoresCase) {
  CatalogDatabase::SetCachedVersion("0A1B2C3D4E5F60718293A4B5C6D7E8F9");
  // The announced version may come in quotes and in lower case. Both are evened out before
  // comparing, or the same catalog would be downloaded again at each login.
  EXPECT_TRUE(CatalogDatabase::IsCurrentVersion("\"0a1b2c3d4e5f60718293a4b5c6d7e8f9\""));
  EXPECT_TRUE(CatalogDatabase::IsCurrentVersion("0A1B2C3D4E5F60718293A4B5C6D7E8F9"));
  EXPECT_FALSE(CatalogDatabase::IsCurrentVersion("1"));
  // Quotes are stripped from both ends however many there are, so two in front and one behind
  // still leave ABC.
  EXPECT_EQ(CatalogDatabase::NormalizeVersion("\"\"abc\""), "ABC");
}

class CatalogStartUpTest : public CatalogFixture {
protected:
  void RunInit() {
    bool done = false;
    // The flag goes in as a parameter and not as a capture. The lambda object is a temporary that
    // is gone after this statement, and captures would go with it, while the coroutine frame keeps
    // its parameters. The flag itself must live until the coroutine ends, which the wait below
    // sees to.
    Coroutine::SafeStartCoroutine(
        [](bool& finished) -> Platform::Engine::Routine {
          co_await CatalogDatabase::InitIE();
          finished = true;
        }(done),
        true);
    ASSERT_TRUE(FramesUntil([&] { return done; }, 5000));
  }
};

TEST_F(CatalogStartUpTest, WithoutACachedCatalogTheVersionIsOne) {
  RunInit();
  // "1" stands for having no catalog. It is also written to the preferences and does not match an
  // announced MD5, so the login goes on to download.
  EXPECT_EQ(CatalogDatabase::CachedVersion(), "1");
  EXPECT_EQ(PlayerPrefs::GetLocalValue("CatalogVersion", ""), "1");
  EXPECT_TRUE(CatalogDatabase::Keys().empty());
}

TEST_F(CatalogStartUpTest, TheCachedCatalogLoadsUnderItsStoredVersionInTheShellsStartUp) {
  // The archive and its stored version belong together and both must be in place before the
  // start-up runs.
  WriteFile(CatalogDatabase::CatalogLocation(), ZipBytes(ThreeInFolders()));
  PlayerPrefs::SetLocalValue("CatalogVersion", "ABCDEF");
  // Installing puts the catalog behind the shell's service table, so the start-up below reaches it
  // through that table and not by a direct call.
  TambleEngine::Progression::Install();
  bool done = false;
  Coroutine::SafeStartCoroutine(
      [](bool& finished) -> Platform::Engine::Routine {
        co_await TambleEngine::GraphicalInterface::ProgressionServices::Current().CatalogInitIE();
        finished = true;
      }(done),
      true);
  ASSERT_TRUE(FramesUntil([&] { return done; }, 5000));
  EXPECT_EQ(CatalogDatabase::CachedVersion(), "ABCDEF");
  EXPECT_EQ(CatalogDatabase::Keys().size(), 3u);
}

TEST_F(CatalogStartUpTest, ACachedCatalogThatDoesNotLoadLeavesAnEmptyCatalogToDownloadAgain) {
  // The first archive has a good record before the broken one, the second is not a whole archive.
  // Unlike a plain load, which keeps what it had read, the start-up must throw away record A too.
  for (const auto& bytes : {ZipBytes({{"a.json", Record("A", {}, "METADATA")}, {"b.json", "{broken"}}),
                            std::vector<std::uint8_t>{'P', 'K', 3, 4, 0, 0}}) {
    CatalogDatabase::Reset();
    WriteFile(CatalogDatabase::CatalogLocation(), bytes);
    PlayerPrefs::SetLocalValue("CatalogVersion", "ABCDEF");
    RunInit();
    // Falling back to "1" in memory and in the preferences is what makes the next version check
    // fail and bring a new download. Keeping "ABCDEF" would pass off an empty catalog as current.
    EXPECT_EQ(CatalogDatabase::CachedVersion(), "1");
    EXPECT_EQ(PlayerPrefs::GetLocalValue("CatalogVersion", ""), "1");
    EXPECT_TRUE(CatalogDatabase::Keys().empty());
    EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
  }
}

class CatalogDownloadTest : public CatalogFixture {
protected:
  static std::string Md5(const std::vector<std::uint8_t>& bytes) { return FUtility::MD5::GenerateMD5Value(bytes); }
};

TEST_F(CatalogDownloadTest, AGoodDownloadIsCachedUnderItsMd5AndReplacesTheCatalog) {
  const auto bytes = ZipBytes(ThreeInFolders());
  // The version is announced in quotes, but the request, the cached version and the preference
  // must all hold the bare MD5.
  ASSERT_TRUE(Download(bytes, "\"" + Md5(bytes) + "\""));
  ASSERT_EQ(downloads.requests.size(), 1u);
  const auto& request = downloads.requests[0];
  EXPECT_EQ(request.remoteKey, "Configs/PROD/catalog.zip");
  EXPECT_EQ(request.expectedMd5, Md5(bytes));
  EXPECT_EQ(request.attempts, 3);
  EXPECT_TRUE(request.prioritise);
  EXPECT_EQ(CatalogDatabase::CachedVersion(), Md5(bytes));
  EXPECT_EQ(PlayerPrefs::GetLocalValue("CatalogVersion", ""), Md5(bytes));
  EXPECT_EQ(ReadFile(CatalogDatabase::CatalogLocation()), bytes);
  // The download arrives beside the real catalog under this extra ending, and the side file must
  // not be left behind.
  EXPECT_FALSE(fs::exists(CatalogDatabase::CatalogLocation() + ".download"));
  EXPECT_EQ(CatalogDatabase::Keys().size(), 3u);
  EXPECT_TRUE(CatalogDatabase::IsCurrentVersion(Md5(bytes)));
}

TEST_F(CatalogDownloadTest, ABadDownloadLeavesThePreviousCatalogInUseWithOneErrorAndTheLoginGoesOn) {
  const auto good = ZipBytes(ThreeInFolders());
  ASSERT_TRUE(Download(good, Md5(good)));
  const auto other = ZipBytes({{"a.json", Record("NEW", {}, "METADATA")}});
  auto truncated = ZipBytes({{"a.json", Record("NEW", {}, "METADATA")}, {"b.json", Record("NEWER", {}, "METADATA")}});
  // A zip keeps its directory at the end, so cutting the file in half loses it.
  truncated.resize(truncated.size() / 2);
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string announced;  // empty: the bytes' own MD5
  } cases[] = {
      {"truncated zip", truncated, ""},
      {"duplicate key",
       ZipBytes({{"a.json", Record("NEW", {}, "METADATA")}, {"b.json", Record("NEW", {}, "METADATA")}}), ""},
      {"invalid json", ZipBytes({{"a.json", Record("NEW", {}, "METADATA")}, {"b.json", "{oops"}}), ""},
      {"wrong md5", other, "00112233445566778899AABBCCDDEEFF"},
  };
  // The first three cases announce the MD5 of their own bytes, so they pass the checksum and can
  // only fail when the archive is read. The last one is a good archive that fails on the checksum
  // alone.
  for (const auto& c : cases) {
    TestSupport::LogCapture log;
    // Download reports whether the login went on, and that must hold for a bad catalog as long as
    // an older one is in use.
    EXPECT_TRUE(Download(c.bytes, c.announced.empty() ? Md5(c.bytes) : c.announced)) << c.name;
    EXPECT_EQ(CatalogDatabase::CachedVersion(), Md5(good)) << c.name;
    EXPECT_EQ(PlayerPrefs::GetLocalValue("CatalogVersion", ""), Md5(good)) << c.name;
    EXPECT_EQ(ReadFile(CatalogDatabase::CatalogLocation()), good) << c.name;
    // NEW was readable in some of these archives, yet it must not show up. The records in use are
    // exchanged only after the whole new archive has been read.
    EXPECT_EQ(CatalogDatabase::Keys(), (std::vector<std::string>{"AVATAR_ONE", "AVATAR_TWO", "GOLD"})) << c.name;
    EXPECT_EQ(Errors(log), 1u) << c.name;
    EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred()) << c.name;
    EXPECT_FALSE(fs::exists(CatalogDatabase::CatalogLocation() + ".download")) << c.name;
  }
}

TEST_F(CatalogDownloadTest, AFailedTransferKeepsACachedCatalogButIsFatalWithoutOne) {
  bool loginWentOn = false;
  CatalogDatabase::DownloadDatabase([&loginWentOn] { loginWentOn = true; }, "ABC");
  // There is no catalog to fall back on here, so the failure is fatal and the login's callback is
  // not run.
  downloads.Fail("offline");
  EXPECT_FALSE(loginWentOn);
  EXPECT_TRUE(ErrorExceptionInterface::FatalExceptionOccurred());

  // The fatal flag from the first half would otherwise still be set and spoil the check at the
  // end.
  ErrorExceptionInterface::ResetForTests();
  const auto good = ZipBytes(ThreeInFolders());
  ASSERT_TRUE(Download(good, Md5(good)));
  TestSupport::LogCapture log;
  CatalogDatabase::DownloadDatabase([&loginWentOn] { loginWentOn = true; }, "ABC");
  // The same failure now leaves the downloaded catalog in use, so it costs one logged error and
  // the login continues under the old version.
  downloads.Fail("offline");
  EXPECT_TRUE(loginWentOn);
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_EQ(Errors(log), 1u);
  EXPECT_EQ(CatalogDatabase::CachedVersion(), Md5(good));
}

// What the login does with the announced version: a fresh data folder
// downloads the catalog once; the next start finds it cached and current.
TEST_F(CatalogStartUpTest, AFreshDataFolderDownloadsOnceAndTheNextStartDownloadsNothing) {
  const auto bytes = ZipBytes(ThreeInFolders());
  const std::string announced = "\"" + FUtility::MD5::GenerateMD5Value(bytes) + "\"";
  // Reset stands in for a restart: the catalog in memory goes, but the file and the stored version
  // stay. The first round starts at version "1" and downloads, and the second loads the file under
  // the matching MD5 and skips the download.
  for (int start = 0; start < 2; ++start) {
    CatalogDatabase::Reset();
    // The downloader is set again after each Reset. Its requests gather in the fixture over both
    // rounds, so the count of one at the end covers both starts.
    CatalogDatabase::SetDownloader(
        [this](CatalogDatabase::DownloadRequest request) { downloads.requests.push_back(std::move(request)); });
    RunInit();
    if (!CatalogDatabase::IsCurrentVersion(announced)) {
      ASSERT_TRUE(Download(bytes, announced));
    }
    EXPECT_EQ(CatalogDatabase::Keys().size(), 3u) << start;
  }
  EXPECT_EQ(downloads.requests.size(), 1u);
}

}  // namespace
}  // namespace ProgressionTest
