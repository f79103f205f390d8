/*
 * Checks the byte stores kept in memory and in a file, then the flag test and the conversion
 * between records and bytes. Append returns the offset at which a blob starts, and Get reads it
 * back from that offset and a length. The parameterised tests hold both stores to the same answers
 * and the same error text, while the stream's own tests cover the life of the file, existing
 * content, a failed opening and the largest offset.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BinaryCollectionArray.h"
#include "foundation/BinaryCollectionStream.h"
#include "foundation/BUtility.h"
#include "foundation/SerializeAttribute.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

using namespace TambleEngine;
using Bytes = std::vector<std::uint8_t>;
using Mode = BinaryCollectionStream::FileMode;
using Access = BinaryCollectionStream::FileAccess;

namespace {

// Both stores under one table of ranges: 3 + 5 bytes appended.
enum class StoreKind { Array, Stream };

class BinaryCollectionRanges : public ::testing::TestWithParam<StoreKind> {
protected:
  std::unique_ptr<BinaryCollection> MakeStore() {
    if (GetParam() == StoreKind::Array) return std::make_unique<BinaryCollectionArray>();
    return std::make_unique<BinaryCollectionStream>(folder.Path("store.bin"), true, Mode::Create, Access::ReadWrite);
  }
  // Belongs to the fixture, so it outlives the store that each test holds locally and the file can
  // be closed before its folder goes.
  TestSupport::TempFolder folder;
};

struct RangeCase {
  std::uint32_t start;
  std::uint32_t count;
  bool valid;
  // Compared only when the range is valid.
  Bytes expected;
};

// Both stores must log this exact text, which names their common base class and not the store in
// use.
std::string InvalidRangeMessage(std::uint32_t start, std::uint32_t count) {
  return "TambleEngine.BinaryCollection.Get: Invalid range (startIndex, byteCount): (" + std::to_string(start) +
         ", " + std::to_string(count) + ").";
}

}  // namespace

TEST_P(BinaryCollectionRanges, AppendReturnsStartOffsets) {
  auto store = MakeStore();
  EXPECT_EQ(store->Append(Bytes{1, 2, 3}), 0);
  EXPECT_EQ(store->Append(Bytes{4, 5, 6, 7, 8}), 3);
  // An empty blob gets the current length as its offset and does not move the end.
  EXPECT_EQ(store->Append(Bytes{}), 8);
  EXPECT_EQ(store->ToList(), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_P(BinaryCollectionRanges, GetRangesGiveTheSameAnswerInBothStores) {
  auto store = MakeStore();
  store->Append(Bytes{1, 2, 3});
  store->Append(Bytes{4, 5, 6, 7, 8});

  // The overflow rows catch a bounds check done in 32 bits: 1 + 0xFFFFFFFF wraps to 0 and
  // 0xFFFFFFFF + 2 wraps to 1, and both would seem to lie within the eight bytes.
  const std::vector<RangeCase> cases = {
      {3, 5, true, {4, 5, 6, 7, 8}},           // inside, reaching the end
      {0, 1, true, {1}},                       // inside
      {7, 0, true, {}},                        // empty, inside
      {8, 0, true, {}},                        // empty blob written last
      {3, 6, false, {}},                       // past the end
      {9, 0, false, {}},                       // starts past the end
      {1, 0xFFFFFFFFu, false, {}},             // start + count overflows 32 bits
      {0xFFFFFFFFu, 2, false, {}},             // start + count overflows 32 bits
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + ", " + std::to_string(c.count));
    // Made anew for each case, so an error logged by an earlier row cannot count for this one.
    TestSupport::LogCapture log;
    // The marker byte shows two things: a good read replaces the old content instead of adding to
    // it, and a failed one leaves it alone.
    Bytes out{42};
    EXPECT_EQ(store->Get(c.start, c.count, out), c.valid);
    if (c.valid) {
      EXPECT_EQ(out, c.expected);
      EXPECT_EQ(log.Count(Debug::LogType::Error), 0u);
    } else {
      EXPECT_EQ(out, Bytes{42}) << "a failed read leaves the bytes untouched";
      EXPECT_TRUE(log.Contains(InvalidRangeMessage(c.start, c.count), Debug::LogType::Error));
    }
  }
}

TEST_P(BinaryCollectionRanges, EmptyBlobInEmptyStoreReadsBack) {
  auto store = MakeStore();
  const int start = store->Append(Bytes{});
  // Starts non-empty, so finding it empty afterwards proves that the read cleared it.
  Bytes out{9};
  EXPECT_TRUE(store->Get(static_cast<std::uint32_t>(start), 0, out));
  EXPECT_TRUE(out.empty());
}

// The last argument names the instances Array and Stream in the test output, where GoogleTest
// would otherwise number them.
INSTANTIATE_TEST_SUITE_P(Stores, BinaryCollectionRanges, ::testing::Values(StoreKind::Array, StoreKind::Stream),
                         [](const auto& test) { return test.param == StoreKind::Array ? "Array" : "Stream"; });

TEST(BinaryCollectionArray, WrapsACopyAndHandsOutItsOwnList) {
  Bytes source{1, 2, 3};
  BinaryCollectionArray store(source);
  // Changing the source after the construction shows that the store holds its own bytes; List, in
  // contrast, gives access to the store's live content.
  source[0] = 9;
  EXPECT_EQ(store.GetBytes(), (Bytes{1, 2, 3}));
  store.List().push_back(4);
  EXPECT_EQ(store.ToList(), (Bytes{1, 2, 3, 4}));
}

TEST(BinaryCollectionStream, TemporaryFileGoesOnDestroyOnceAndOnRelease) {
  TestSupport::TempFolder folder;
  const std::string path = folder.Path("nested/raw.bin");
  {
    BinaryCollectionStream store(path, true, Mode::Create, Access::ReadWrite);
    EXPECT_TRUE(std::filesystem::exists(path)) << "the folder is made first";
    store.Append(Bytes{1});
    store.Destroy();
    EXPECT_FALSE(std::filesystem::exists(path));
    // A second Destroy finds the file already gone and must do nothing, and so must the destructor
    // at the end of this block.
    EXPECT_NO_THROW(store.Destroy());
  }
  {
    BinaryCollectionStream dropped(path, true, Mode::Create, Access::ReadWrite);
    dropped.Append(Bytes{1});
  }
  EXPECT_FALSE(std::filesystem::exists(path)) << "released without Destroy";

  {
    // With the temporary flag off the file stays. The block ends before the read below so that the
    // stream is closed and its bytes are on disk.
    BinaryCollectionStream kept(folder.Path("kept.bin"), false, Mode::Create, Access::Write);
    kept.Append(Bytes{7, 8});
  }
  EXPECT_EQ(TestSupport::TempFolder::ReadAll(folder.Path("kept.bin")), (Bytes{7, 8}));
}

TEST(BinaryCollectionStream, AppendsAfterWhatTheFileAlreadyHolds) {
  TestSupport::TempFolder folder;
  TestSupport::TempFolder::WriteAll(folder.Path("old.bin"), "abcd");
  BinaryCollectionStream store(folder.Path("old.bin"), false, Mode::Open, Access::ReadWrite);
  EXPECT_EQ(store.Append(Bytes{'e'}), 4);
  Bytes out;
  // The range spans old and new content: two bytes that were in the file and the one just
  // appended.
  ASSERT_TRUE(store.Get(2, 3, out));
  EXPECT_EQ(out, (Bytes{'c', 'd', 'e'}));
}

TEST(BinaryCollectionStream, MissingFileFailsInTheConstructorWithALoggedError) {
  TestSupport::TempFolder folder;
  TestSupport::LogCapture log;
  EXPECT_THROW(BinaryCollectionStream(folder.Path("missing.bin"), false, Mode::Open, Access::Read), std::system_error);
  ASSERT_EQ(log.Count(Debug::LogType::Error), 1u);
  // Only the start of the message is compared, which leaves the wording of the cause open.
  EXPECT_TRUE(log.Entries()[0].message.starts_with("TambleEngine.Utility.FUtility.CreateFileStream: "));
}

TEST(BinaryCollectionStream, RefusesToGrowPastThirtyTwoBitOffsets) {
  TestSupport::TempFolder folder;
  const std::string path = folder.Path("full.bin");
  {
    // Creates the empty file and closes it again, so that it can be resized by path.
    BinaryCollectionStream store(path, false, Mode::Create, Access::Write);
  }
  std::filesystem::resize_file(path, BinaryCollection::maxLength);  // sparse: costs no disk
  BinaryCollectionStream store(path, true, Mode::Open, Access::ReadWrite);
  TestSupport::LogCapture log;
  // At the limit an empty append still works, since its offset is the largest signed 32-bit value.
  // One more byte is refused, and the count below shows that only the refusal was logged.
  EXPECT_EQ(store.Append(Bytes{}), 2147483647);
  EXPECT_THROW(store.Append(Bytes{1}), std::length_error);
  EXPECT_EQ(log.Count(Debug::LogType::Error), 1u);
}

TEST(SerializeAttribute, ContainsNeedsEveryBit) {
  using SerializeAttribute::Flag;
  // The first argument is the set and the second the bits asked for. Edit includes the bits of
  // Play but not the reverse, so the order matters.
  EXPECT_TRUE(SerializeAttribute::Contains(Flag::Edit, Flag::Play));
  EXPECT_FALSE(SerializeAttribute::Contains(Flag::Play, Flag::Edit));
  const Flag store = Flag::Edit | Flag::NoStandardAssets;
  // 11 is 1011 in binary.
  EXPECT_EQ(static_cast<int>(store), 11);
  EXPECT_TRUE(SerializeAttribute::Contains(store, Flag::NoStandardAssets));
  EXPECT_FALSE(SerializeAttribute::Contains(store, Flag::OnlyUsed));
  // Asking for no bits is always satisfied.
  EXPECT_TRUE(SerializeAttribute::Contains(Flag::Play, static_cast<Flag>(0)));
}

TEST(BUtility, RecordBytesAreLittleEndianNativeLayout) {
  using Utility::BUtility;
  EXPECT_EQ(BUtility::StructToBinary(std::int32_t{1}), (Bytes{1, 0, 0, 0}));
  // The low byte comes first: 0x10 + 0x27 * 256 = 16 + 9984 = 10000.
  EXPECT_EQ(BUtility::BinaryToStruct<std::int32_t>(Bytes{0x10, 0x27, 0, 0}), 10000);
  EXPECT_THROW(BUtility::BinaryToStruct<std::int32_t>(Bytes{1, 2, 3}), std::out_of_range);

  const std::vector<float> samples{1.5f, -0.0f};
  const Bytes bytes = BUtility::StructArrayToBinary(samples);
  ASSERT_EQ(bytes.size(), 8u);
  // Little-endian order puts the sign in the last byte of the second float, index 7.
  EXPECT_EQ(bytes[7], 0x80) << "the sign bit of -0 survives";
  Bytes ten = bytes;
  // Ten bytes hold two whole floats and two bytes left over.
  ten.push_back(0);
  ten.push_back(0);
  const auto back = BUtility::BinaryToStructArray<float>(ten);
  ASSERT_EQ(back.size(), 2u) << "a remainder is ignored";
  EXPECT_EQ(back[0], 1.5f);
  // Tests the sign bit directly because -0 compares equal to 0.
  EXPECT_TRUE(std::signbit(back[1]));
}
