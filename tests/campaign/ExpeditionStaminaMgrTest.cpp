/*
 * Checks that stamina is kept in the settings store as decimal text, that a read fills in the
 * maximum when nothing is stored, and that text which is no number raises an error.
 */
#include <gtest/gtest.h>

#include "engine/InMemoryServices.h"

#include <optional>
#include <string>

#include "campaign/ExpeditionStaminaMgr.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"

namespace siege::campaign {
namespace {

class StaminaStoreTest : public ::testing::Test, protected engine::InMemoryServices {
 protected:
  StaminaStoreTest() : InMemoryServices(1) {}
};

TEST_F(StaminaStoreTest, ReadsTheStoredTextAndStoresTheMaximumWhenMissing) {
  struct Case {
    const char* name;
    std::optional<engine::StoredValue> stored;
    int read;
    std::string storedAfter;
  };
  // storedAfter shows that a read can also write: missing or empty text becomes "30". The values
  // 45, above that maximum, and -2 come back as stored, without clamping.
  for (const Case& c :
       {Case{"missing", std::nullopt, 30, "30"}, Case{"empty text", std::string(), 30, "30"},
        Case{"decimal text", std::string("45"), 45, "45"}, Case{"negative", std::string("-2"), -2, "-2"}}) {
    SCOPED_TRACE(c.name);
    store.DeleteAll();
    if (c.stored) store.Put(ExpeditionStaminaMgr::StaminaRecord, *c.stored);
    EXPECT_EQ(ExpeditionStaminaMgr::OnGetStamina(), c.read);
    EXPECT_EQ(store.GetString("StaminaRecord"), c.storedAfter);
  }
}

TEST_F(StaminaStoreTest, TextThatIsNotANumberIsAnErrorAndKept) {
  // The whole text has to be a number that fits an int: trailing letters, a leading space and
  // 99999999999 all throw, and the failed read leaves the text in place.
  for (const char* text : {"abc", "12x", " 5", "99999999999"}) {
    SCOPED_TRACE(text);
    store.SetString(ExpeditionStaminaMgr::StaminaRecord, text);
    EXPECT_THROW(ExpeditionStaminaMgr::OnGetStamina(), StaminaFormatError);
    EXPECT_EQ(store.GetString("StaminaRecord"), text);
  }
}

TEST_F(StaminaStoreTest, SetStoresDecimalTextWithoutUpperBound) {
  ExpeditionStaminaMgr::SetStamina(35);
  EXPECT_EQ(store.GetString("StaminaRecord"), "35");
  EXPECT_EQ(ExpeditionStaminaMgr::OnGetStamina(), 35);
}

}  // namespace
}  // namespace siege::campaign
