/*
 * Gives every progression test its own small world: fixture tables in a temporary folder, an
 * in-memory store, a clock that the test moves, and the services that connect them to the code
 * under test. The constructor writes the tables, installs the services and clears the caches, and
 * the destructor undoes this in reverse. Progression classes keep static state, so
 * ResetProgressionCaches is what keeps one test's data out of the next. Tests then use
 * SetGameLevel, Own and WriteTable to arrange their case.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/ValueControl.h"
#include "engine/AssetLocator.h"
#include "engine/EncryptedValues.h"
#include "engine/Messenger.h"
#include "engine/Services.h"
#include "engine/SettingsStore.h"
#include "engine/WallClock.h"
#include "progression/BuildingConfig.h"
#include "progression/HeroConfig.h"
#include "progression/HeroManager.h"
#include "progression/HeroSlotManager.h"
#include "progression/MilitaryManager.h"
#include "progression/SkillConfig.h"
#include "progression/SoldierConfig.h"
#include "progression/UpGradeStarConfig.h"

namespace siege::progression::testing {

// Copying the bytes into a u8string makes the path read them as UTF-8, whatever the platform's
// narrow encoding is. The table names are Chinese, so this matters.
inline std::filesystem::path U8(const std::string& s) {
  return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

// Also called from WriteTable before the constructor has installed any services, so a reset added
// here has to work without them.
inline void ResetProgressionCaches() {
  SoldierConfig::ResetForTests();
  BuildingConfig::ResetForTests();
  UpGradeStarConfig::ResetForTests();
  HeroConfig::ResetForTests();
  SkillConfig::ResetForTests();
  HeroManager::ResetForTests();
  HeroSlotManager::ResetForTests();
  MilitaryManager::ResetForTests();
  core::ValueControl::ResetForTests();
}

// Small tables that show the rules: heroes 101 (rare 1), 102 (rare 3, not
// enabled), 103 (rare 0), 302 (rare 2); stat rows 1, 2, 3, 5 (no 4); soldier
// and building levels 1-10 (the top, 10, is a gate level).
inline std::map<std::string, std::string> FixtureTables() {
  // The numbers are easy to check by hand. Infantry power is 100 + level, cavalry power 199 +
  // level, and the three building bonuses grow by 0.1, 0.2 and 0.3 for each level above 1. Levels
  // 5 and 10 cost 0, as no gold is paid at a gate or at the top. Changing a row changes the
  // numbers expected by the tests.
  return {
      {"武将说明.csv",
       "hero_id,hero_name,rare,rare_name,skill_id,hero_des,hero_icon,icon_battle,camp,sex,skill_time,enable\n"
       "desc,desc,desc,desc,desc,desc,desc,desc,desc,desc,desc,desc\n"
       "int,string,int,string,int,string,string,string,string,string,float,int\n"
       "101,司马懿,1,精良,1001,d,hero_101,b101,魏,男,1.2,1\n"
       "102,甄姬,3,史诗,1002,d,hero_102,b102,魏,女,1,0\n"
       "103,无名,0,无,1001,d,hero_103,b103,魏,男,1,1\n"
       "302,孙策,2,稀有,3002,d,hero_302,b302,吴,男,1,1\n"},
      {"武将升级.csv",
       "Level,101,102,103,302\nd,d,d,d,d\nint,string,string,string,string\n"
       "1,100|300|60|8,50|150|120|9,149|1|1|1,150|10|10|5\n"
       "2,3|5|7|8,5|6|7|9,150|1|1|1,300|20|20|5\n"
       "3,200|400|80|8,60|160|130|9,299|1|1|1,449|30|30|5\n"
       "5,300|400|200|7,70|170|140|8,300|1|1|1,450|40|40|4\n"},
      {"武将升星消耗.csv",
       "rare,grade,increase,cost_fragment\nd,d,d,d\n"
       "1,1,0,10\n1,2,0.5,20\n3,1,0,30\n3,2,0.2,40\n2,1,0,5\n2,2,0.5,8\n"},
      {"WJ武将升级表.csv",
       "rare,level,gold\nd,d,d\n"
       "1,2,20\n1,3,30\n1,4,40\n1,5,50\n1,6,0\n3,2,20\n3,3,30\n3,4,40\n3,5,50\n2,2,20\n2,3,30\n2,4,40\n2,5,"
       "50\n2,6,0\n"},
      {"技能说明.csv",
       "skill_id,skill_name,rare,skilltype,rare_name,skill_des,battle_icon\nd,d,d,d,d,d,d\n"
       "int,string,int,int,string,string,string\n"
       "1001,落雷,1,3,精良,造成{0}兵力伤害,s1001\n1002,怜香惜玉,0,2,无,护盾,s1002\n3002,无双一击,2,2,稀有,共{"
       "0}兵力,s3002\n"},
      {"Tavrik-技能升级.csv",
       "level,1001,1002,3002\nd,d,d,d\nint,string,string,string\n"
       "1,3|12.5,8,100|10\n3,4|11,7,1|2|3\n2,5|10,6,2|9\n"},
      {"士兵升级表.csv",
       "Level,bubing_Power,bubing_Cost,qibing_Power,qibing_Cost\nd,d,d,d,d\nint,int,int,int,int\n"
       "1,101,10,200,15\n2,102,20,201,25\n3,103,30,202,35\n4,104,40,203,45\n5,105,0,204,0\n"
       "6,106,60,205,65\n7,107,70,206,75\n8,108,80,207,85\n9,109,90,208,95\n10,110,0,209,0\n"},
      {"建筑升级.csv",
       "Level,bubing_speed,bubing_Cost,qibing_speed,qibing_Cost,jianta_attack,jianta_Cost\nd,d,d,d,d,d,d\n"
       "int,float,int,float,int,float,int\n"
       "1,0,100,0,110,0,120\n2,0.1,200,0.2,210,0.3,220\n3,0.2,300,0.4,310,0.6,320\n4,0.3,400,0.6,410,0.9,"
       "420\n"
       "5,0.4,0,0.8,0,1.2,0\n6,0.5,600,1,610,1.5,620\n7,0.6,700,1.2,710,1.8,720\n8,0.7,800,1.4,810,2.1,820\n"
       "9,0.8,900,1.6,910,2.4,920\n10,0.9,0,1.8,0,2.7,0\n"},
      {"军事升星表.csv",
       "Level,bubing_skill,bubing_awaken_Level,bubing_awaken_Cost,qibing_skill,qibing_awaken_Level,qibing_"
       "awaken_Cost,"
       "bubingying_skill,bubingying_awaken_Level,bubingying_awaken_Cost,qibingying_skill,qibingying_awaken_"
       "Level,"
       "qibingying_awaken_Cost,jianta_skill,jianta_awaken_Level,jianta_awaken_Cost\n"
       "d,d,d,d,d,d,d,d,d,d,d,d,d,d,d,d\nint,float,int,int,float,int,int,float,int,int,float,int,int,float,"
       "int,int\n"
       "0,0,3,50,0,4,60,0,2,70,0,2,80,0,2,90\n"
       "1,5,6,100,6,7,110,7,4,120,8,4,130,2.5,4,140\n"
       "2,8,0,0,9,0,0,10,0,0,11,0,0,4,0,0\n"},
  };
}

// Services over an in-memory store, a fixed wall clock and a temp assets
// folder holding the fixture tables; every progression cache starts empty.
class ProgressionTest : public ::testing::Test {
 protected:
  ProgressionTest() {
    // The process id separates test programs running at the same time, and the counter separates
    // the tests inside one process.
    static int counter = 0;
    root_ = std::filesystem::temp_directory_path() /
            ("siege_progression_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
    // Process ids are reused, so a folder left by an earlier run that stopped early could
    // otherwise mix its files with these.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "tables");
    for (const auto& [name, text] : FixtureTables()) WriteTable(name, text);
    engine::EnsureSodium();
    // A fixed pattern keeps runs repeatable: the first bytes are 3, 8 and 13, and the cast keeps
    // the low 8 bits.
    for (size_t i = 0; i < key_.size(); ++i) key_[i] = static_cast<unsigned char>(i * 5 + 3);
    secure_ = std::make_unique<engine::EncryptedValues>(store, key_);
    assets_ = std::make_unique<engine::AssetLocator>(root_);
    // Services holds plain pointers, so the fixture keeps ownership and each object has to outlive
    // scope_.
    engine::Services s;
    s.store = &store;
    s.secure = secure_.get();
    s.wallClock = &clock;
    s.messenger = &messenger;
    s.assets = assets_.get();
    scope_ = std::make_unique<engine::ScopedServices>(s);
    clock.SetUnixSeconds(1'800'000'000);
    // Runs last so that tests start with empty caches while the services, tables and clock are
    // already in place.
    ResetProgressionCaches();
  }
  ~ProgressionTest() override {
    // The caches are cleared while the services are still installed. Only then is the scope
    // removed, and the folder is deleted last.
    ResetProgressionCaches();
    scope_.reset();
    // The error code overload reports a failed delete without throwing, since an exception leaving
    // a destructor would end the whole test run.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Fixtures go to tables/<name>; a copy at the root keeps them found by a
  // reader that still looks there.
  void WriteTable(const std::string& name, const std::string& text) {
    // Binary mode writes the text byte for byte, and truncation replaces the fixture's earlier
    // table of the same name.
    std::ofstream(root_ / "tables" / U8(name), std::ios::binary | std::ios::trunc) << text;
    std::ofstream(root_ / U8(name), std::ios::binary | std::ios::trunc) << text;
    // Makes the next query read the new text. It also resets the slot manager and ValueControl, so
    // write tables before setting a game level.
    ResetProgressionCaches();
  }

  void SetGameLevel(int level) { core::ValueControl::GMGameLevel(level); }
  // Writes the two store entries for a hero directly, without going through HeroManager; hero 101
  // gets HeroAO101 and HeroLevel101.
  void Own(int heroId, HeroLevel level) {
    store.SetInt("HeroAO" + std::to_string(heroId), 1);
    store.SetString("HeroLevel" + std::to_string(heroId), level.ToString());
  }

  // Declared before the private members and so destroyed after them, which keeps these objects
  // alive for everything that points to them.
  engine::MemorySettingsStore store;
  engine::FixedWallClock clock;
  engine::Messenger messenger;

 private:
  std::filesystem::path root_;
  engine::InstallKey key_{};
  std::unique_ptr<engine::EncryptedValues> secure_;
  std::unique_ptr<engine::AssetLocator> assets_;
  std::unique_ptr<engine::ScopedServices> scope_;
};

}  // namespace siege::progression::testing
