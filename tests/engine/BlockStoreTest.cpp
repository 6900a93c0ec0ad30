#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/BlockStore.h"
#include "engine/Engine.h"
#include "engine/RecorderComponent.h"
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
  const bool kept = c.freed <= BlockStore::kLargest;
  EXPECT_EQ(store.Held(c.freed), kept ? 1u : 0u);
  void* block = store.Allocate(c.asked);
  EXPECT_EQ(store.Held(c.freed), kept && !c.reused ? 1u : 0u);
  store.Free(block, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, BlockStoreReuse,
    ::testing::Values(ReuseCase{"SameSize", 200, 200, true}, ReuseCase{"SmallerOfTheSameClass", 32, 17, true},
                      ReuseCase{"OneByteOverTheClass", 32, 33, false}, ReuseCase{"SmallerClass", 200, 60, false},
                      ReuseCase{"LargestByTheGrain", 2048, 2033, true},
                      ReuseCase{"LargeOfTheSamePowerOfTwo", 5000, 8192, true},
                      ReuseCase{"LargeOneOverThePowerOfTwo", 4096, 4097, false},
                      ReuseCase{"LargestClass", BlockStore::kLargest, BlockStore::kLargest / 2 + 1, true},
                      ReuseCase{"AboveTheLargestClassIsNeverKept", BlockStore::kLargest + 1, BlockStore::kLargest + 1,
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BlockStore, KeepsAtMostItsBoundOfHeapBlocksPerClassAndFreesThemWhenItDies) {
  struct Case {
    std::size_t size;
    std::size_t bound;
  };
  // Small classes keep a crowd (a building hit by a crowd starts a short look per hit).
  for (const Case c : {Case{300, BlockStore::kKeepPerClass}, Case{16, BlockStore::kKeepBytes / 16},
                       Case{8192, BlockStore::kKeepLargeBytes / 8192}}) {
    BlockStore store;
    ASSERT_EQ(store.Keeps(c.size), c.bound);
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < c.bound + 5; ++i) blocks.push_back(store.Allocate(c.size));
    for (void* b : blocks) store.Free(b, c.size);
    EXPECT_EQ(store.Held(c.size), c.bound) << c.size;
    EXPECT_EQ(store.Held(c.size + BlockStore::kGrain), 0u) << "other classes untouched";
    EXPECT_EQ(store.Misses(), c.bound + 5) << "no room reserved: all from the heap";
  }
  // The leak checker of sanitized builds fails the run if a store kept its blocks when it died.
}

TEST(BlockStore, ReservedRoomIsCarvedOnlyAsBlocksAreFirstNeededAndKeptForGood) {
  BlockStore store;
  constexpr std::size_t kCount = 3 * BlockStore::kKeepPerClass;
  const std::size_t room = BlockStore::RoomFor(300, kCount);
  store.EnsureRoom(room);
  const std::size_t before = store.Room();
  EXPECT_GE(before, room);
  EXPECT_EQ(store.Held(300), 0u) << "nothing made up front";
  std::vector<void*> blocks;
  for (std::size_t i = 0; i < kCount; ++i) blocks.push_back(store.Allocate(300));
  EXPECT_EQ(store.Misses(), 0u) << "the reserved room served them";
  EXPECT_EQ(before - store.Room(), room) << "carved as they came";
  for (void* b : blocks) store.Free(b, 300);
  EXPECT_EQ(store.Held(300), kCount) << "carved blocks are kept whatever the class's bound";
  for (void*& b : blocks) b = store.Allocate(300);
  EXPECT_EQ(store.Room(), before - room) << "the next crowd took the carved blocks again";
  EXPECT_EQ(store.Misses(), 0u);
  for (void* b : blocks) store.Free(b, 300);
}

TEST(BlockStore, ASlabIsAddedOnlyWhenTheNewestIsShortAndPastTheLastTheHeapServes) {
  BlockStore store;
  store.EnsureRoom(1000);
  const std::size_t room = store.Room();
  ASSERT_EQ(room, BlockStore::kSlabBytes) << "small asks share one slab";
  store.EnsureRoom(3000);
  EXPECT_EQ(store.Room(), room);
  store.EnsureRoom(room + 4096);
  EXPECT_EQ(store.Room(), room + 4096) << "nothing was carved: a larger slab took its place";
  // A later battle finding the newest slab mostly carved gets a new one; the
  // blocks carved before still serve their class.
  std::vector<void*> blocks;
  const std::size_t each = BlockStore::RoomFor(2048, 1);
  while (store.Room() >= room / 2) blocks.push_back(store.Allocate(2048));
  for (void* b : blocks) store.Free(b, 2048);
  store.EnsureRoom(room);
  EXPECT_EQ(store.Room(), room);
  for (void*& b : blocks) b = store.Allocate(2048);
  EXPECT_EQ(store.Room(), room) << "the shelved blocks came back first";
  // Fill the newest and every slab left, then one more block: the heap.
  while (store.Room() >= each) blocks.push_back(store.Allocate(2048));
  for (std::size_t slabs = 2; slabs < BlockStore::kMaxSlabs; ++slabs) {
    store.EnsureRoom(room);
    while (store.Room() >= each) blocks.push_back(store.Allocate(2048));
  }
  EXPECT_EQ(store.Misses(), 0u);
  store.EnsureRoom(room);
  EXPECT_LT(store.Room(), each) << "no slab past the last";
  blocks.push_back(store.Allocate(2048));
  EXPECT_EQ(store.Misses(), 1u);
  for (void* b : blocks) store.Free(b, 2048);
}

// A battle adds its items one by one; what they ask for in all is left
// uncarved, though each alone would fit the slab the first one made.
TEST(BlockStore, AReservationLeavesWhatItsItemsAskForInAllUncarved) {
  std::thread([] {
    BlockStore& store = *BlockStore::Local();  // the new thread's own, empty
    const std::size_t half = BlockStore::kSlabBytes / 2;
    BlockStore::Reservation room;
    for (int i = 0; i < 3; ++i) room.AddBytes(half);
    EXPECT_EQ(room.Bytes(), 3 * half);
    EXPECT_GE(store.Room(), room.Bytes());
    room.Add(1000, 70);
    EXPECT_EQ(room.Bytes(), 3 * half + BlockStore::RoomFor(1000, 70));
    EXPECT_GE(store.Room(), room.Bytes());
  }).join();
}

// A thread's statics may free store blocks after its store has gone: slab
// blocks then go back to the slabs the store left, freed with the last one.
TEST(BlockStore, SlabsOutliveTheThreadsStoreUntilTheirLastBlockIsBack) {
  struct Holder {
    std::vector<std::pair<void*, std::size_t>> blocks;
    ~Holder() {
      for (auto [b, size] : blocks) BlockStore::FreeLocal(b, size);
    }
  };
  std::thread([] {
    // Made before the store, so torn down after it.
    thread_local Holder holder;
    holder.blocks.reserve(3);
    BlockStore::Local()->EnsureRoom(4096);
    holder.blocks.push_back({BlockStore::AllocateLocal(64), 64});     // a slab block
    holder.blocks.push_back({BlockStore::AllocateLocal(5000), 5000});  // a heap block
    holder.blocks.push_back({BlockStore::AllocateLocal(64), 64});
    for (auto [b, size] : holder.blocks) std::memset(b, 1, size);
  }).join();
  // The sanitized build's allocator fails on a slab freed early or twice, its leak checker on one never freed.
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

// Effect and range objects with names past the inline room are made anew
// mid-battle: each takes the name buffer one that went gave back.
TEST(BlockStore, ALongObjectNameTakesTheBufferOfOneThatWent) {
  Engine engine;
  engine.Reserve(0, 0);  // spare names, as a battle's start makes them
  std::vector<GameObject*> made;
  for (int i = 0; i < 3; ++i) made.push_back(engine.CreateObject("HeroDefenseRange"));
  for (GameObject* o : made) Destroy(o);
  engine.RunFrames(1, 0.1);
#if defined(SIEGE_COUNTS_ALLOCATIONS)
  using siege::testing::AllocationCount;
  ASSERT_TRUE(AllocationCount::Installed());
  AllocationCount::Start();
#endif
  GameObject* range = engine.CreateObject("HeroDefenseRange");
  GameObject* longer = engine.CreateObject("A name longer than any spare buffer kept, so it is new");
#if defined(SIEGE_COUNTS_ALLOCATIONS)
  EXPECT_EQ(AllocationCount::Stop(), 1) << "only the name no spare could hold";
#endif
  EXPECT_EQ(range->Name(), "HeroDefenseRange");
  EXPECT_EQ(longer->Name(), "A name longer than any spare buffer kept, so it is new");
  EXPECT_EQ(engine.CreateObject("short")->Name(), "short");
}

struct EndCounter {
  std::shared_ptr<int> ends;
  ~EndCounter() { ++*ends; }
};

Routine WaitLong(std::shared_ptr<int> ends, int& steps) {
  EndCounter local{std::move(ends)};
  while (true) {
    co_await WaitGameSeconds(1);
    ++steps;
  }
}

TEST(BlockStore, RoutineDestroyedMidWaitGivesItsFrameToTheNext) {
  using siege::engine::testing::RoutineBox;
  Engine engine;
  auto ends = std::make_shared<int>(0);
  int firstSteps = 0, secondSteps = 0;
  RoutineBox* first = GameObject::Create("first")->AddComponent<RoutineBox>();
  RoutineBox* second = GameObject::Create("second")->AddComponent<RoutineBox>();
  // Warm: the store has seen one such routine.
  second->StartRoutine(WaitLong(ends, secondSteps));
  second->StopAllRoutines();
  engine.RunFrames(1, 0.25);
  ASSERT_EQ(*ends, 1);

  first->StartRoutine(WaitLong(ends, firstSteps));
  engine.RunFrames(6, 0.25);
  EXPECT_EQ(firstSteps, 1);
  Destroy(first->GetGameObject());
  engine.RunFrames(2, 0.25);
  EXPECT_EQ(*ends, 2) << "the frame's locals ended with its owner";

#if defined(SIEGE_COUNTS_ALLOCATIONS)
  using siege::testing::AllocationCount;
  ASSERT_TRUE(AllocationCount::Installed());
  AllocationCount::Start();
#endif
  Routine made = WaitLong(ends, secondSteps);
#if defined(SIEGE_COUNTS_ALLOCATIONS)
  EXPECT_EQ(AllocationCount::Stop(), 0) << "frame and state came from the store";
#endif
  Routine again = second->StartRoutine(made);
  engine.RunFrames(8, 0.25);
  EXPECT_EQ(secondSteps, 2);
  EXPECT_EQ(firstSteps, 1) << "the destroyed routine never runs again";
  EXPECT_TRUE(again.IsRunning());
}

}  // namespace
