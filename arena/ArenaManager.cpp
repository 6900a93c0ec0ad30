/*
 * Keeps the arena's leaderboard, player name, taken dan rewards and daily match allowance in
 * Store. The board is one JSON text: methods load it through GetRankDatasEntity, which seeds or
 * rebuilds it when needed, change their copy and write it back with SetRankDatasEntity.
 * CheckUpdateRecord starts the timed drift of scores in UpgradeDanDatas. The player is not part of
 * the saved board; GetShownRows builds that row fresh and places it by score.
 */
#include "arena/ArenaManager.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "arena/ArenaChangeNameManager.h"
#include "arena/detail/ArenaServices.h"
#include "battle/data/ExpeditionConfig.h"
#include "battle/data/records/RankDanData.h"
#include "battle/data/records/RankData.h"
#include "core/NumberParse.h"
#include "core/TimeManger.h"
#include "economy/PlayerAssetsManager.h"
#include "engine/Log.h"
#include "progression/HeroManager.h"
#include "progression/MilitaryManager.h"

namespace siege::arena {

using detail::Between;
using detail::Store;
using Json = nlohmann::ordered_json;

namespace {

// Scores and counts may be hand-edited up to the int range: they stop there.
int AddClamped(int value, int delta) {
  // Adding in 64 bits keeps the sum from overflowing: 2147483647 plus 7 clamps back to 2147483647.
  const int64_t sum = static_cast<int64_t>(value) + delta;
  return static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<int> JsonInt(const Json& j) {
  if (!j.is_number_integer()) return std::nullopt;
  const int64_t v = j.get<int64_t>();
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(v);
}

// The dans of an "OwendRewardRankDans" array, each once; nothing when the
// array is not one of dan numbers.
std::optional<std::vector<battle::RankDan>> ReadOwned(const Json& j) {
  if (!j.is_array()) return std::nullopt;
  std::vector<battle::RankDan> dans;
  for (const Json& d : j) {
    const std::optional<int> v = JsonInt(d);
    // One bad element rejects the whole array, while a repeat is just skipped: [0, 0] gives a
    // single dan.
    if (!v || *v < 0 || *v >= battle::kRankDanCount) return std::nullopt;
    const auto dan = static_cast<battle::RankDan>(*v);
    if (std::find(dans.begin(), dans.end(), dan) == dans.end()) dans.push_back(dan);
  }
  return dans;
}

bool Fail(std::string* why, std::string text) {
  if (why) *why = std::move(text);
  return false;
}

std::optional<battle::RankDan> DanOf(int score) {
  const battle::RankDanData* row = battle::ExpeditionConfig::GetDanData(score);
  if (!row) return std::nullopt;
  return row->RankDan;
}

RankDatasEntity SeedBoard() { return RankDatasEntity::FromSeed(battle::ExpeditionConfig::GetRankDatas()); }

}  // namespace

RankDatasEntity RankDatasEntity::FromSeed(const std::vector<battle::RankData>& seed) {
  RankDatasEntity board;
  board.RankItemDataEntities.reserve(seed.size());
  for (const battle::RankData& row : seed)
    board.RankItemDataEntities.emplace_back(row.name, row.score, row.power);
  return board;
}

std::string RankDatasEntity::ToJson() const {
  Json entries = Json::array();
  for (const RankItemDataEntity& e : RankItemDataEntities) {
    entries.push_back({{"PlayerName", e.PlayerName},
                       {"Score", e.Score},
                       {"Power", e.Power},
                       {"IsPlayer", e.IsPlayer},
                       {"Placling", e.Placling}});
  }
  Json owned = Json::array();
  for (battle::RankDan dan : OwendRewardRankDans) owned.push_back(static_cast<int>(dan));
  Json j;
  j["RankItemDataEntities"] = std::move(entries);
  j["OwendRewardRankDans"] = std::move(owned);
  // Names typed by the player may hold any text; never throw on a bad byte.
  return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<RankDatasEntity> RankDatasEntity::FromJson(std::string_view text, std::string* why) {
  // With exceptions off, bad text comes back as a discarded value, so a damaged save is an
  // ordinary result here and not a throw.
  const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Fail(why, "not a JSON object");
    return std::nullopt;
  }
  auto entries = j.find("RankItemDataEntities");
  if (entries == j.end() || !entries->is_array()) {
    Fail(why, "no RankItemDataEntities array");
    return std::nullopt;
  }
  RankDatasEntity board;
  for (const Json& e : *entries) {
    const size_t at = board.RankItemDataEntities.size();
    // Gives null for a missing key and for an entry that is no object, so the one test below
    // catches both. The pointers lead into j and hold while it lives.
    auto field = [&](const char* key) -> const Json* {
      if (!e.is_object()) return nullptr;
      auto it = e.find(key);
      return it == e.end() ? nullptr : &*it;
    };
    const Json* name = field("PlayerName");
    const Json* isPlayer = field("IsPlayer");
    const Json* score = field("Score");
    const Json* power = field("Power");
    const Json* placing = field("Placling");
    if (!name || !name->is_string() || !isPlayer || !isPlayer->is_boolean() || !score || !JsonInt(*score) ||
        !power || !JsonInt(*power) || !placing || !JsonInt(*placing)) {
      Fail(why, "entry " + std::to_string(at) + " is not a whole entry");
      return std::nullopt;
    }
    // The player's row is made fresh each time, never read back.
    if (isPlayer->get<bool>()) {
      Fail(why, "entry " + std::to_string(at) + " is a player row");
      return std::nullopt;
    }
    RankItemDataEntity row(name->get<std::string>(), *JsonInt(*score), *JsonInt(*power));
    row.Placling = *JsonInt(*placing);
    board.RankItemDataEntities.push_back(std::move(row));
  }
  // UpgradeDanDatas indexes entries by fixed position, so a shorter board must not get out of
  // here.
  if (board.RankItemDataEntities.size() < ArenaManager::kMinBoardEntries) {
    Fail(why, std::to_string(board.RankItemDataEntities.size()) + " entries, fewer than " +
                  std::to_string(ArenaManager::kMinBoardEntries));
    return std::nullopt;
  }
  auto owned = j.find("OwendRewardRankDans");
  std::optional<std::vector<battle::RankDan>> dans = owned == j.end() ? std::nullopt : ReadOwned(*owned);
  if (!dans) {
    Fail(why, "OwendRewardRankDans is not a list of dans");
    return std::nullopt;
  }
  board.OwendRewardRankDans = std::move(*dans);
  return board;
}

// Name.

std::string ArenaManager::GetPlayerName() {
  const std::string stored = Store().GetString(PlayerNameRecord);
  if (std::optional<std::string> name = ArenaChangeNameManager::NormaliseName(stored)) {
    // A name stored before the rules (or edited by hand) is kept in their form.
    if (*name != stored) Store().SetString(PlayerNameRecord, *name);
    return *name;
  }
  // Saved at once, so the guest keeps this name on later calls. Two characters and six digits fit
  // kMaxNameChars, so normalising leaves it as it is.
  std::string guest = "游客" + std::to_string(Between(100000, 999999));
  Store().SetString(PlayerNameRecord, guest);
  return guest;
}

bool ArenaManager::SetPlayerName(std::string_view name) {
  std::optional<std::string> normal = ArenaChangeNameManager::NormaliseName(name);
  if (!normal) return false;
  Store().SetString(PlayerNameRecord, *normal);
  return true;
}

// Leaderboard.

bool ArenaManager::是否第一次进入竞技场() { return Store().GetInt(IsFirstEnterArena, 0) == 0; }

RankDatasEntity ArenaManager::CreatRankDatas() {
  // Only the first four campaign heroes are copied, each to the slot of the same index.
  const std::vector<int> campaign = progression::HeroManager::GetUpHeros();
  for (size_t i = 0; i < campaign.size() && i < 4; ++i)
    progression::HeroManager::SetArenaUpHeroId(campaign[i], static_cast<int>(i));
  RankDatasEntity board = SeedBoard();
  SetRankDatasEntity(board);
  // Written after the board, so that the flag at 1 means a board has been stored and later reads
  // parse it.
  Store().SetInt(IsFirstEnterArena, 1);
  return board;
}

RankDatasEntity ArenaManager::GetRankDatasEntity() {
  if (是否第一次进入竞技场()) return CreatRankDatas();
  const std::string text = Store().GetString(RankDataEntityRecords);
  std::string why;
  if (std::optional<RankDatasEntity> board = RankDatasEntity::FromJson(text, &why)) return std::move(*board);
  // A short board would be read past its end by the drift; a broken one
  // cannot be read at all. The dan rewards already taken stay taken.
  engine::Log::Warning("排行榜数据无效，按初始排行榜重建：" + why);
  RankDatasEntity board = SeedBoard();
  // Parsed a second time because FromJson gives nothing at all for a bad board. If the dan list is
  // itself unreadable, the rebuilt board starts with no rewards taken.
  const Json j = Json::parse(text, nullptr, false);
  if (j.is_object()) {
    if (auto owned = j.find("OwendRewardRankDans"); owned != j.end()) {
      if (std::optional<std::vector<battle::RankDan>> dans = ReadOwned(*owned))
        board.OwendRewardRankDans = std::move(*dans);
    }
  }
  SetRankDatasEntity(board);
  return board;
}

void ArenaManager::SetRankDatasEntity(const RankDatasEntity& board) {
  Store().SetString(RankDataEntityRecords, board.ToJson());
}

bool ArenaManager::IsBoardWhole(std::string_view text, std::string* why) {
  return RankDatasEntity::FromJson(text, why).has_value();
}

int64_t ArenaManager::GetRankDataUpdateRecord() {
  const std::optional<int64_t> stored = core::NumberParse::Int64(Store().GetString(RankDatasUpdateRecord));
  if (stored) return *stored;
  // Missing (or not a number): the first drift is due UpdateCdTime from now.
  const int64_t now = core::TimeManger::GetTimeStamp();
  Store().SetString(RankDatasUpdateRecord, std::to_string(now));
  return now;
}

bool ArenaManager::CheckUpdateRecord() {
  // At the exact due time nothing happens yet. However long the gap, one call makes at most one
  // drift.
  if (GetRankDataUpdateRecord() + UpdateCdTime >= core::TimeManger::GetTimeStamp()) return false;
  UpgradeDanDatas();
  return true;
}

std::vector<RankItemDataEntity> ArenaManager::OnRandomList(const std::vector<RankItemDataEntity>& its,
                                                           int num) {
  // Draws from a copy and removes each pick, so no element comes up twice and its stays untouched.
  // A num at or below 0 gives an empty list, one above the size gives them all in random order.
  std::vector<RankItemDataEntity> pool = its;
  std::vector<RankItemDataEntity> picked;
  const size_t want = num <= 0 ? 0 : std::min(pool.size(), static_cast<size_t>(num));
  while (picked.size() < want) {
    const size_t at = static_cast<size_t>(detail::Rng().Range(0, static_cast<int32_t>(pool.size())));
    picked.push_back(std::move(pool[at]));
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
  }
  return picked;
}

int ArenaManager::GetChangedPower(const RankItemDataEntity& entity) {
  const battle::RankDanData* dan = battle::ExpeditionConfig::GetDanData(entity.Score);
  // Power doesn't drop here: without a dan, or already above the dan's highestWarpower, it stays;
  // otherwise it is redrawn between its current value and that cap.
  if (!dan || entity.Power > dan->highestWarpower) return entity.Power;
  return Between(entity.Power, dan->highestWarpower);
}

void ArenaManager::UpgradeDanDatas() {
  // The positions used below rely on the saved board being in descending score order, which the
  // sort at the end restores after each drift.
  RankDatasEntity board = GetRankDatasEntity();
  std::vector<RankItemDataEntity>& entries = board.RankItemDataEntities;
  const int64_t next = core::TimeManger::GetTimeStamp() + UpdateCdTime;
  if (entries.size() < kMinBoardEntries) {
    // Only a seed table that is itself short gets here; the validator names it.
    engine::Log::Error("竞技场排行榜不足" + std::to_string(kMinBoardEntries) + "条，不更新");
    // The time moves on without a drift too, so the error isn't logged again at the next check.
    Store().SetString(RankDatasUpdateRecord, std::to_string(next));
    return;
  }
  // The 50th entry sets the pace for the whole board: from 王者1 up the steps are smaller. A score
  // without a dan counts as below that.
  const std::optional<battle::RankDan> dan50 = DanOf(entries[49].Score);
  const bool royal = dan50 && *dan50 >= battle::RankDan::王者1;
  const int up = royal ? 4 : 7, down = royal ? 2 : 4;
  // The leader gains without a draw; the bands start at index 1 and leave it out.
  entries[0].Score = AddClamped(entries[0].Score, up);

  // first and last are both included, so {1, 9} covers nine rows. The highest index read is 148,
  // which means kMinBoardEntries must be at least 149.
  struct Band {
    size_t first, last;
    int ups, downs;
  };
  static constexpr Band kBands[] = {{1, 9, 2, 4}, {10, 49, 10, 20}, {50, 99, 10, 20}, {99, 148, 10, 20}};
  // Makes 2 + 10 + 10 + 10 = 32 picks upward or 4 + 20 + 20 + 20 = 64 downward, as copies of the
  // rows.
  auto draw = [&](bool upward) {
    std::vector<RankItemDataEntity> picks;
    for (const Band& b : kBands) {
      std::vector<RankItemDataEntity> band(entries.begin() + static_cast<std::ptrdiff_t>(b.first),
                                           entries.begin() + static_cast<std::ptrdiff_t>(b.last + 1));
      for (RankItemDataEntity& e : OnRandomList(band, upward ? b.ups : b.downs))
        picks.push_back(std::move(e));
    }
    return picks;
  };
  // The two draws are independent, so one row can be in both and then moves by up minus down: 7 -
  // 4 = 3, or 4 - 2 = 2 in the royal case.
  const std::vector<RankItemDataEntity> ups = draw(true);
  const std::vector<RankItemDataEntity> downs = draw(false);
  auto shift = [&](const std::vector<RankItemDataEntity>& picks, int delta) {
    for (const RankItemDataEntity& pick : picks) {
      // Picks are copies, so the live row is looked up by PlayerName; where a name repeats, the
      // first such row takes the shift.
      auto it = std::find_if(entries.begin(), entries.end(),
                             [&](const RankItemDataEntity& e) { return e.PlayerName == pick.PlayerName; });
      if (it != entries.end()) it->Score = AddClamped(it->Score, delta);
    }
  };
  shift(ups, up);
  shift(downs, -down);
  for (RankItemDataEntity& e : entries) {
    // A row shifted down still rises overall: outside the royal case, -4 plus 10 to 16 gives 6 to
    // 12. The score has to change before the power, since GetChangedPower takes the dan from it.
    e.Score = AddClamped(e.Score, royal ? Between(7, 9) : Between(10, 16));
    e.Power = GetChangedPower(e);
  }
  // Stable, so a seeded drift gives one order.
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const RankItemDataEntity& a, const RankItemDataEntity& b) { return a.Score > b.Score; });
  SetRankDatasEntity(board);
  Store().SetString(RankDatasUpdateRecord, std::to_string(next));
}

// Player's row and placing.

RankItemDataEntity ArenaManager::GetPlayerRankData() {
  // Sums the arena heroes and the military power, clamped at each step. Placling is left to
  // GetShownRows, which has the board to compare with.
  int power = 0;
  for (int hero : progression::HeroManager::GetArenaUpHeros()) {
    progression::HeroLevel level, nextLevel;
    progression::HeroManager::GetLevel(hero, level, nextLevel);
    power = AddClamped(power, progression::HeroManager::GetPVPHeroPower(hero, level));
  }
  power = AddClamped(power, progression::MilitaryManager::GetPVPMilitaryPower());
  RankItemDataEntity row(GetPlayerName(), GetPlayerScore(), power);
  row.IsPlayer = true;
  return row;
}

int ArenaManager::GetPlayerScore() {
  return economy::PlayerAssetsManager::Instance().GetFinancial(economy::Currency::DanScore);
}

int ArenaManager::GetPlayerIndex() {
  const int score = GetPlayerScore();
  const RankDatasEntity board = GetRankDatasEntity();
  const auto& entries = board.RankItemDataEntities;
  for (size_t i = 0; i < entries.size(); ++i) {
    // One-based, with ties going to the entries: for scores 900, 800, 700 a player at 800 stops at
    // index 2 and gets 3. The result 0 means no entry is lower.
    if (entries[i].Score < score) return static_cast<int>(i) + 1;
  }
  return 0;
}

ArenaManager::ShownBoard ArenaManager::GetShownRows(size_t count) {
  ShownBoard shown;
  // The board first: its first read copies the campaign line-up into the
  // arena slots, which the player's power counts.
  std::vector<RankItemDataEntity> all = GetRankDatasEntity().RankItemDataEntities;
  shown.player = GetPlayerRankData();
  auto below = std::find_if(all.begin(), all.end(),
                            [&](const RankItemDataEntity& e) { return e.Score < shown.player.Score; });
  // Ranked wherever an entry is below, also past the rows shown (the own row
  // reads 121 for the 121st); below every entry or level with the last, not.
  shown.player.Placling =
      below == all.end() ? RankItemDataEntity::kUnranked : static_cast<int>(below - all.begin());
  if (below != all.end()) all.insert(below, shown.player);
  // The own row may be cut off here; shown.player still carries its placing.
  if (all.size() > count) all.resize(count);
  // Numbered afresh, since the inserted row moves those under it down by one and the saved
  // Placling values don't follow the drift's sort.
  for (size_t i = 0; i < all.size(); ++i) all[i].Placling = static_cast<int>(i);
  shown.rows = std::move(all);
  return shown;
}

// Dan rewards.

std::vector<const battle::RankDanData*> ArenaManager::CheckDanUpgradeReward() {
  // Only reports what is owed: while the score still reaches a dan, it comes back on each call
  // until RecordDanReward stores it.
  const RankDatasEntity board = GetRankDatasEntity();
  std::vector<const battle::RankDanData*> owed;
  for (const battle::RankDanData* row : battle::ExpeditionConfig::GetArrivedDanDatas(GetPlayerScore())) {
    const auto& taken = board.OwendRewardRankDans;
    if (std::find(taken.begin(), taken.end(), row->RankDan) != taken.end()) continue;
    // A dan listed twice in the table is owed once.
    if (std::any_of(owed.begin(), owed.end(),
                    [&](const battle::RankDanData* o) { return o->RankDan == row->RankDan; }))
      continue;
    owed.push_back(row);
  }
  return owed;
}

void ArenaManager::RecordDanReward(battle::RankDan dan) {
  // Loads and saves the whole board, so a caller must not write back a copy it read earlier, or
  // this reward would be owed again.
  RankDatasEntity board = GetRankDatasEntity();
  auto& taken = board.OwendRewardRankDans;
  if (std::find(taken.begin(), taken.end(), dan) != taken.end()) return;
  taken.push_back(dan);
  SetRankDatasEntity(board);
}

bool ArenaManager::IsDanRewardTaken(battle::RankDan dan) {
  const RankDatasEntity board = GetRankDatasEntity();
  const auto& taken = board.OwendRewardRankDans;
  return std::find(taken.begin(), taken.end(), dan) != taken.end();
}

// Daily allowance.

int ArenaManager::GetCurrentTime() { return std::max(0, Store().GetInt(ArenaCurrentTime, arenaMaxTime)); }

int64_t ArenaManager::GetLastSignInDayTwentyFourClock() {
  // A missing value reads as 0, long past, so the first UpdateMatchTime fills the allowance.
  return Store().GetInt(ArenaMatchTimeTwentyFourClock, 0);
}

bool ArenaManager::UpdateMatchTime() {
  const int64_t gameNow = core::TimeManger::OnAtGameTime();
  // In the last 300 s of a day the game clock is already past the device's
  // next midnight: the boundary after that one, or every refresh until
  // midnight would renew again.
  int64_t next = core::TimeManger::OnGetTwoentyFourTime();
  if (next <= gameNow) next += core::TimeManger::DaySeconds;
  const int64_t stored = GetLastSignInDayTwentyFourClock();
  const auto store = [](int64_t boundary) {
    // The value is stored as a 32-bit int, so a later boundary is held at 2147483647.
    Store().SetInt(ArenaMatchTimeTwentyFourClock,
                   static_cast<int32_t>(std::min<int64_t>(boundary, std::numeric_limits<int32_t>::max())));
  };
  // stored is the boundary up to which the present allowance holds; standing exactly on it isn't
  // yet past. The refill sets arenaMaxTime and doesn't add to what is left, so unused ad matches
  // go too.
  if (gameNow > stored) {
    store(next);
    Store().SetInt(ArenaCurrentTime, arenaMaxTime);
    return true;
  }
  // A boundary more than a day ahead (a clock set back, a hand edit) would
  // hold the allowance for days: bring it back to the next one, no refill.
  if (stored > next) store(next);
  return false;
}

bool ArenaManager::UseMatch() {
  const int left = GetCurrentTime();
  if (left <= 0) return false;
  Store().SetInt(ArenaCurrentTime, left - 1);
  return true;
}

void ArenaManager::AddAdMatches() {
  // Can go above arenaMaxTime; the extra lasts until it is used or the next refill comes.
  Store().SetInt(ArenaCurrentTime, AddClamped(GetCurrentTime(), kAdMatches));
}

}  // namespace siege::arena
