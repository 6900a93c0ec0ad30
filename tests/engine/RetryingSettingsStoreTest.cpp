/*
 * Runs a settings store over an inner one whose disk can be switched to full, and checks that
 * failed changes are held back, seen by reads and saved later. While full is set, changes show
 * only through the outer store, and inner.disk tells what is really saved. Once it is cleared, the
 * next write or a Flush carries the waiting changes down.
 */
#include <gtest/gtest.h>

#include "engine/FullDiskStore.h"
#include "engine/Log.h"
#include "engine/RetryingSettingsStore.h"

using namespace siege::engine;
using siege::engine::testing::FullDiskStore;

namespace {

std::vector<std::string> Keys(const std::vector<StoredEntry>& entries) {
  std::vector<std::string> keys;
  for (const StoredEntry& e : entries) keys.push_back(e.key);
  return keys;
}

}  // namespace

TEST(RetryingSettingsStore, AFailedWriteIsReadBackKeptOffTheDiskAndSavedByTheNextWrite) {
  FullDiskStore inner;
  RetryingSettingsStore store(inner);
  store.SetInt("gold", 100);
  inner.full = true;
  LogCapture log;
  EXPECT_NO_THROW(store.SetInt("gold", 250));
  EXPECT_NO_THROW(store.SetString("name", "曹操"));
  EXPECT_EQ(store.Failures(), 2u);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "database or disk is full"));
  EXPECT_EQ(store.GetInt("gold"), 250) << "the game reads what it wrote";
  EXPECT_EQ(store.GetString("name"), "曹操");
  EXPECT_EQ(inner.disk.GetInt("gold"), 100) << "what was saved is untouched";
  EXPECT_FALSE(inner.disk.HasKey("name"));
  EXPECT_EQ(store.PendingKeys(), (std::vector<std::string>{"gold", "name"}));
  EXPECT_EQ(Keys(store.List()), (std::vector<std::string>{"gold", "name"}));

  inner.full = false;
  // This write succeeds and takes the two waiting keys with it, without a call to Flush.
  store.SetInt("diamond", 5);
  EXPECT_FALSE(store.HasPending());
  EXPECT_EQ(store.Failures(), 2u);
  EXPECT_EQ(inner.disk.GetInt("gold"), 250);
  EXPECT_EQ(inner.disk.GetString("name"), "曹操");
  EXPECT_EQ(inner.disk.GetInt("diamond"), 5);
}

TEST(RetryingSettingsStore, DeletesWaitLikeWritesAndAClearAllGoesFirst) {
  FullDiskStore inner;
  RetryingSettingsStore store(inner);
  store.SetInt("a", 1);
  store.SetInt("b", 2);
  inner.full = true;
  store.DeleteKey("a");
  EXPECT_FALSE(store.HasKey("a"));
  EXPECT_EQ(store.GetInt("a", -1), -1);
  EXPECT_EQ(Keys(store.List()), std::vector<std::string>{"b"});
  EXPECT_TRUE(inner.disk.HasKey("a"));

  store.DeleteAll();
  // Written after the clear, so it must outlive it: saved in the other order, the clear would wipe
  // c as well.
  store.SetInt("c", 3);
  EXPECT_FALSE(store.HasKey("b")) << "the clear hides what the disk still holds";
  EXPECT_EQ(Keys(store.List()), std::vector<std::string>{"c"});
  EXPECT_FALSE(store.Flush());
  EXPECT_EQ(Keys(inner.disk.List()), (std::vector<std::string>{"a", "b"}));

  inner.full = false;
  EXPECT_TRUE(store.Flush());
  EXPECT_EQ(Keys(inner.disk.List()), std::vector<std::string>{"c"});
  // The delete of a, the clear and the write of c failed once each, which makes 3; the failed
  // Flush above adds none.
  EXPECT_EQ(store.Failures(), 3u) << "Flush itself counts nothing";
}
