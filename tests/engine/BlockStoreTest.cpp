#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/BlockStore.h"
#include "engine/Engine.h"
#include "support/AllocationCount.h"

using namespace siege::engine;

namespace {

struct ReuseCase {
  const char* name;
  std::size_t freed;
  std::size_t asked;
  bool reused;
};

class BlockStoreReuse : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(BlockStoreReuse, HandsBackOnlyABlockOfTheAskedClass) {
  const ReuseCase& c = GetParam();
  BlockStore store;
  store.Free(store.Allocate(c.freed), c.freed);
  const bool kept = c.freed <= BlockStore::kGrain * BlockStore::kClasses;
  EXPECT_EQ(store.Held(c.freed), kept ? 1u : 0u);
  void* block = store.Allocate(c.asked);
  EXPECT_EQ(store.Held(c.freed), kept && !c.reused ? 1u : 0u);
  store.Free(block, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BlockStoreReuse,
    ::testing::Values(ReuseCase{"SameSize", 200, 200, true}, ReuseCase{"SmallerOfTheSameClass", 32, 17, true},
                      ReuseCase{"OneByteOverTheClass", 32, 33, false}, ReuseCase{"SmallerClass", 200, 60, false},
                      ReuseCase{"LargestClass", 2048, 2033, true},
                      ReuseCase{"AboveTheLargestClassIsNeverKept", 2049, 2049, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockStore, ReservedRoomIsHeldUpFrontKeptWhileReservedAndFreedAfter) {
  std::vector<void*> blocks;
  BlockStore store;
  constexpr std::size_t kRoom = 3 * BlockStore::kKeepPerClass;
  store.Reserve(300, kRoom);
  EXPECT_EQ(store.Held(300), kRoom) << "made ready at once";
  EXPECT_EQ(store.Held(100), 0u) << "other classes untouched";
  for (std::size_t i = 0; i < kRoom; ++i) blocks.push_back(store.Allocate(300));
  EXPECT_EQ(store.Misses(), 0u) << "the reserved room served them";
  for (std::size_t i = 0; i < 10; ++i) blocks.push_back(store.Allocate(300));
  EXPECT_EQ(store.Misses(), 10u) << "beyond it, the heap";
  EXPECT_EQ(store.Held(300), 0u);
  for (void* b : blocks) store.Free(b, 300);
  EXPECT_EQ(store.Held(300), kRoom + 10) << "all kept: within the reserved room plus the common bound";
  store.Unreserve(300, kRoom);
  EXPECT_EQ(store.Held(300), BlockStore::kKeepPerClass) << "back to the common bound";
  for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i] = store.Allocate(300);
  for (void* b : blocks) store.Free(b, 300);
  EXPECT_EQ(store.Held(300), BlockStore::kKeepPerClass);
  // The leak checker of sanitized builds fails the run if the store kept its blocks when it died.
}

TEST(BlockStore, ReservationGivesItsRoomBackWhenItGoes) {
  BlockStore& store = *BlockStore::Local();
  const std::size_t keeps = store.Keeps(1000);
  {
    BlockStore::Reservation room;
    room.Add(1000, 50);
    room.Add(1000, 20);
    EXPECT_EQ(store.Keeps(1000), keeps + 70);
    EXPECT_GE(store.Held(1000), 70u) << "both made ready";
  }
  EXPECT_EQ(store.Keeps(1000), keeps);
  EXPECT_LE(store.Held(1000), keeps);
}

// A component of a size no other test uses, so its class in the store is its own.
struct Sized : Component {
  char payload[1500]{};
};
struct Base : Component {};
struct Derived : Base {
  char extra[700]{};
};

TEST(BlockStore, ObjectsAndComponentsTakeTheirMemoryFromItAndGiveItBackOnDelete) {
  Engine engine;
  BlockStore& store = *BlockStore::Local();
  const std::size_t before = store.Held(sizeof(Sized));
  GameObject* object = GameObject::Create("holder");
  Sized* sized = object->AddComponent<Sized>();
  ASSERT_NE(sized, nullptr);
  Destroy(object);
  engine.RunFrames(1, 0.1);
  EXPECT_EQ(store.Held(sizeof(Sized)), before + 1) << "its block went back to the store";
  // Deleted through its base: the sized delete gets the derived size.
  const std::size_t derivedBefore = store.Held(sizeof(Derived));
  std::unique_ptr<Component> viaBase = std::make_unique<Derived>();
  viaBase.reset();
  EXPECT_EQ(store.Held(sizeof(Derived)), derivedBefore + 1);
}

#if defined(SIEGE_COUNTS_ALLOCATIONS)
TEST(BlockStore, ObjectsMadeWithinReservedRoomCallNoHeap) {
  using siege::testing::AllocationCount;
  ASSERT_TRUE(AllocationCount::Installed());
  Engine engine;
  BlockStore::Reservation room;
  room.Add(sizeof(Derived), 8);
  room.Add(Tracked::TokenBytes(), 8);
  std::vector<std::unique_ptr<Component>> made;
  made.reserve(8);
  AllocationCount::Start();
  for (int i = 0; i < 8; ++i) made.push_back(std::make_unique<Derived>());
  EXPECT_EQ(AllocationCount::Stop(), 0);
}
#endif

}  // namespace
