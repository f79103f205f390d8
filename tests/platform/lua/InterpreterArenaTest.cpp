// The arena of an interpreter's small blocks, and interpreters whose memory
// churns through it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "platform/lua/detail/InterpreterArena.h"
#include "platform/lua/support/LuaFixture.h"

namespace {

using Platform::Lua::detail::InterpreterArena;

struct Block {
  void* address;
  std::size_t size;
};

TEST(InterpreterArena, BlocksAreAlignedDisjointAndReusedBySizeClass) {
  InterpreterArena arena;
  std::vector<Block> blocks;
  for (std::size_t size : {1, 8, 16, 17, 40, 100, 1024, 1025, 2000, 4096}) {
    void* block = arena.Allocate(size);
    if (block == nullptr) GTEST_SKIP() << "no arena region on this machine";
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u) << size;
    EXPECT_TRUE(InterpreterArena::Owns(block));
    std::memset(block, static_cast<int>(size & 0xFF), size);
    blocks.push_back({block, size});
  }
  // Each block keeps what was written into it: none overlaps another.
  for (const Block& block : blocks) {
    const auto* bytes = static_cast<const unsigned char*>(block.address);
    for (std::size_t i = 0; i < block.size; ++i) ASSERT_EQ(bytes[i], block.size & 0xFF) << block.size;
  }
  // A freed block comes back for a size of its class, not for another.
  arena.Free(blocks[4].address, 40);
  void* other = arena.Allocate(100);
  EXPECT_NE(other, blocks[4].address);
  EXPECT_EQ(arena.Allocate(33), blocks[4].address);
  EXPECT_TRUE(InterpreterArena::SameClass(33, 48));
  EXPECT_FALSE(InterpreterArena::SameClass(48, 49));
  EXPECT_FALSE(InterpreterArena::SameClass(100, InterpreterArena::kLargest + 1));
}

TEST(InterpreterArena, LeavesLargeBlocksAndBlocksPastItsShareToTheCaller) {
  InterpreterArena arena;
  EXPECT_EQ(arena.Allocate(InterpreterArena::kLargest + 1), nullptr);
  EXPECT_EQ(arena.Allocate(0), nullptr);
  void* plain = std::malloc(64);
  EXPECT_FALSE(InterpreterArena::Owns(plain));
  std::free(plain);
  // However a script frees and asks, the arena's share stays bounded.
  std::set<void*> seen;
  std::size_t served = 0;
  for (int i = 0; i < 100000; ++i) {
    void* block = arena.Allocate(4096);
    if (block == nullptr) break;
    seen.insert(block);
    ++served;
  }
  EXPECT_EQ(seen.size(), served);
  EXPECT_LT(served * 4096, std::size_t{1} << 20);
}

// Blocks change size classes, move between the arena and the C library,
// and are given back when the interpreter closes: what the script built
// stays intact throughout, and a second interpreter made on the chunks of
// the first works alike.
TEST(InterpreterArena, InterpretersKeepTheirDataThroughChurn) {
  constexpr const char* kChurn = R"(
    local kept = {}
    for round = 1, 40 do
      local t = {}
      for i = 1, round * 20 do t[i] = string.rep(string.char(65 + i % 26), i % 300) end
      kept[round] = t
      if round % 3 == 0 then kept[round - 1] = nil end
    end
    local total = 0
    for round, t in pairs(kept) do
      for i = 1, #t do
        assert(#t[i] == i % 300 and (i % 300 == 0 or t[i]:sub(1, 1) == string.char(65 + i % 26)))
        total = total + #t[i]
      end
    end
    result = total
  )";
  double first = 0;
  for (int pass = 0; pass < 2; ++pass) {
    auto lua = LuaTest::MakeInterpreter();
    LuaTest::RunOk(*lua, kChurn);
    Platform::Lua::Value result;
    ASSERT_TRUE(lua->GetGlobal("result", result));
    ASSERT_EQ(result.GetType(), Platform::Lua::Value::Type::Number);
    if (pass == 0) first = result.AsNumber();
    EXPECT_EQ(result.AsNumber(), first);
    EXPECT_GT(result.AsNumber(), 0);
  }
}

}  // namespace
