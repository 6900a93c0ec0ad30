/*
 * Builds a three-sided battlefield in an engine, runs it in fixed steps and reports what happens
 * as JSON lines. Build sets up lanes, pools and senders, with side 0 the player and sides 1 and 2
 * the computer, and hooks callbacks that turn sends, hits, deaths and buffs into lines. Play opens
 * the sending phase, closes it after a set number of frames, and goes on until a result is written
 * or time runs out. Writing the result sets done_, which both ends the loop and silences later
 * lines. Play uses the objects Build creates, so Build must come first.
 */
#include "legacy/sim/ArmyField.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Messenger.h"
#include "engine/Transform3D.h"
#include "legacy/combat/CombatModels.h"
#include "legacy/effects/AttackEffect.h"
#include "legacy/obstacles/Obstacles.h"
#include "legacy/sending/LineMonitoring.h"
#include "legacy/sending/SendSoldier.h"
#include "legacy/sending/SoldierBufferPool.h"
#include "legacy/soldiers/SoldierKinds.h"
#include "legacy/soldiers/SoldierList.h"
#include "progression/HeroManager.h"

namespace siege::legacy {
namespace {

using engine::Vec3;
using nlohmann::json;

// Kept apart from the first layer, which the lane probes sweep, so that soldiers do not hide a
// wall or a buff box.
constexpr int kSoldierLayer = 8;
constexpr int kPlayerPool = 80;
constexpr float kPatrolRadius = 6;
constexpr int kPatrolPoints = 8;
// The player's pool repeats this order of five, so ten soldiers in a row hold four of type A.
const SoldierType kPlayerKinds[] = {SoldierType::SoldierTypeA, SoldierType::SoldierTypeB,
                                    SoldierType::SoldierTypeA, SoldierType::SoldierTypeC,
                                    SoldierType::SoldierTypeD};

// Heroes are measured by the kind they fight as, so Hero itself is not passed in here.
float Reach(SoldierType kind) {
  switch (kind) {
    case SoldierType::SoldierTypeB:
      return 6;
    case SoldierType::SoldierTypeD:
      return 5;
    default:
      return 1.5f;
  }
}

struct SideLayout {
  Vec3 base, laneFrom, laneTo, wall;
};

// Rows are indexed by side number, and sides 1 and 2 mirror each other across x = 0. In each row
// the wall lies between laneFrom and laneTo, which SoldierSending needs: it finds the wall line by
// the distance left to the lane's end.
const SideLayout kLayout[3] = {
    {{0, 0, -26}, {0, 0, -22}, {0, 0, -9}, {0, 0, -14}},
    {{-20, 0, 22}, {-17, 0, 19}, {-7, 0, 7}, {-11, 0, 11}},
    {{20, 0, 22}, {17, 0, 19}, {7, 0, 7}, {11, 0, 11}},
};

// Every seventh soldier of a pool is its kind's special soldier; seven shares
// no factor with the kind orders, so each kind of a side gets its specials.
constexpr int kSpecialEvery = 7;
// A hero fights as this many soldiers of its kind, more for each grade and level.
constexpr float kHeroFactor = 8;
// The player's battle slots a field reads heroes from.
constexpr int kHeroSlots = 3;

// The component class is what makes a soldier special; Send later recognises it by a cast, not by
// a flag.
Soldier* AddSoldier(engine::GameObject* o, SoldierType kind, bool special) {
  if (!special) return o->AddComponent<Soldier>();
  switch (kind) {
    case SoldierType::SoldierTypeB:
      return o->AddComponent<SoldierSuperTypeB>();
    case SoldierType::SoldierTypeC:
      return o->AddComponent<SoldierSuperTypeC>();
    case SoldierType::SoldierTypeD:
      return o->AddComponent<SoldierSuperTypeD>();
    default:
      return o->AddComponent<SoldierSuperTypeA>();
  }
}

// A hero id's last digit names the kind it fights as (1 warrior .. 4 mage).
SoldierType HeroKind(int heroId) { return static_cast<SoldierType>(((heroId % 10) + 3) % 4); }

// A grade or level below 1 counts as 1, so the factor never falls under 8. Grade 2 at level 6
// gives 8 * 2 * 1.5 = 24 soldiers' worth of blood and attack.
float HeroScale(const progression::HeroLevel& level) {
  const float grade = static_cast<float>(std::max(1, level.Grade));
  const float lv = static_cast<float>(std::max(1, level.Level));
  return kHeroFactor * grade * (1 + 0.1f * (lv - 1));
}

// Keeps logged numbers short: one step of 1/60 second is written as 0.017.
double Round3(double t) { return std::round(t * 1000.0) / 1000.0; }

// Relies on CountryType being numbered in the order of the layout rows.
CountryType Side(int side) { return static_cast<CountryType>(side); }

}  // namespace

// The names are looked up by the number of the kind, so they must stay in the order of
// SoldierType, and a kind must lie in 0 to 8.
const char* ArmyField::KindName(SoldierType kind) {
  static const char* const names[] = {"warrior", "archer", "cavalry", "mage", "hero", "boss", "E", "F", "G"};
  return names[static_cast<int>(kind)];
}

ArmyField::ArmyField(engine::Engine& engine, const ArmyTables& tables, const ArmyOptions& options,
                     std::ostream* out)
    : engine_(engine), tables_(tables), options_(options), out_(out) {}

// The buff hook is class-wide and its lambda holds this field, so it must not outlast it.
ArmyField::~ArmyField() { BuffControl::onBuff = nullptr; }

void ArmyField::Build() {
  const GameValue& level = CombatValue::CurrentGameValue;
  engine::GameObject* root = engine_.CreateObject("CombatMain");
  list_ = root->AddComponent<SoldierList>();
  models_ = root->AddComponent<CombatModels>();
  models_->TransformSoldierParent = engine_.CreateObject("Soldiers", root);
  for (int i = 0; i < kPatrolPoints; ++i) {
    // Spreads the patrol points evenly round the origin, 45 degrees apart: point 0 is (6, 0, 0)
    // and point 2 is about (0, 0, 6).
    const float a = 2 * 3.14159265f * static_cast<float>(i) / kPatrolPoints;
    models_->TransformsFind.push_back({kPatrolRadius * std::cos(a), 0, kPatrolRadius * std::sin(a)});
  }
  models_->PointBottom = kLayout[0].base;
  models_->PointTopLeft = kLayout[1].base;
  models_->PointTopRight = kLayout[2].base;
  // The obstacle map's buff box stands on the player's lane before its wall line.
  auto* obstacles = engine_.CreateObject("ObstacleControl", root)->AddComponent<ObstacleControl>();
  obstacles->BuffPoint = kLayout[0].wall + Vec3{0, 0, 2};
  models_->m_ObstacleControl = obstacles;
  BuffControl::onBuff = [this](Buff b, const Soldier& s) {
    Emit({{"event", "buff"}, {"name", BuffName(b)}, {"side", CountryName(s.m_CountryType)}, {"id", s.Id}});
  };
  LineMonitoring* lanes[3];
  // All lanes are made before any sender, because the player's sender also needs the lanes of
  // sides 1 and 2 as its upper lanes.
  for (int side = 0; side < 3; ++side) {
    engine::GameObject* lane =
        engine_.CreateObject(std::string("Lane_") + std::string(CountryName(Side(side))), root);
    lanes[side] = lane->AddComponent<LineMonitoring>();
    lanes[side]->TransformFrom = kLayout[side].laneFrom;
    lanes[side]->TransformTo = kLayout[side].laneTo;
    lanes[side]->TransformWall = kLayout[side].wall;
    // Walking soldiers are reparented to the lane's own object.
    lanes[side]->TransformSoldierSendWay = lane;
  }
  SendSoldier* senders[3];
  SoldierBufferPool* pools[3];
  for (int side = 0; side < 3; ++side) {
    engine::GameObject* o =
        engine_.CreateObject(std::string("Send_") + std::string(CountryName(Side(side))), root);
    pools[side] = o->AddComponent<SoldierBufferPool>();
    pools[side]->countryType = Side(side);
    if (side == 0) {
      auto* player = o->AddComponent<SendSoldierPlayer>();
      player->LineMonitoring_UpA = lanes[1];
      player->LineMonitoring_UpB = lanes[2];
      player_ = player;
      senders[side] = player;
    } else {
      senders[side] = o->AddComponent<SendSoldierAI>();
    }
    senders[side]->SelectedCountryType = Side(side);
    senders[side]->m_SoldierBufferPool = pools[side];
    senders[side]->m_LineMonitoring = lanes[side];
    senders[side]->onSend = [this](const Soldier& s) { Send(s); };
    FillPool(*pools[side], side, level);
  }
  models_->SendSoldierHero = senders[0];
  models_->SendSoldierFoeAI_A = senders[1];
  models_->SendSoldierFoeAI_B = senders[2];
  models_->PoolHero = pools[0];
  models_->PoolFoeA = pools[1];
  models_->PoolFoeB = pools[2];
  list_->onHit = [this](const Soldier& v, const Soldier* by, const Unit& damage) { Hit(v, by, damage); };
  list_->onDeath = [this](const Soldier& v, const Soldier* by) { Death(v, by); };
  models_->onMitigation = [this](float rating) {
    Emit({{"event", "buff"}, {"name", "MitigationRating"}, {"value", Round3(rating)}});
  };
  models_->onComplete = [this](bool won) { Result(won ? "win" : "lose"); };
  if (level.GameModel == 1 && level.BossModelId == 0) AddBoss(level);
}

void ArmyField::AddBoss(const GameValue& level) {
  // The number picks one of two object names: outside a challenge, level 10 gives 1 and so
  // SoldierBoss_2, while level 20 gives 2 and so SoldierBoss_1.
  const int n = CombatValue::IsChallengeScene ? level.Gamelevel : level.Gamelevel / 10;
  engine::GameObject* o =
      engine_.CreateObject("SoldierBoss_" + std::to_string(n % 2 + 1), models_->TransformSoldierParent);
  o->AddComponent<engine::Transform3D>(kLayout[1].laneTo);
  o->AddComponent<engine::BoxCollider>(Vec3{0, 0.5f, 0}, Vec3{1, 1, 1})->SetLayer(kSoldierLayer);
  auto* boss = o->AddComponent<SoldierBoss>();
  boss->Id = ++nextId_;
  boss->m_CountryType = CountryType::Deity;
  boss->m_SoldierType = SoldierType::Boss;
  boss->AttackDistanceHero = 2;
  boss->DieSoundName = "BossDie";
  boss->MilitaryStrength = {Unit::FromInt(level.BossHp), Unit::FromInt(level.BossAttack)};
  if (options_.attackEffects) boss->deliverBlow = AttackEffect::Launch;
  // The boss belongs to no pool and passes through no sender, so the steps of a release without a
  // lane are done here by hand in the same order, ending with the log line.
  boss->SendSoldierCombat();
  boss->SetCombatParent();
  Send(*boss);
}

// 0 after a result.
int ArmyField::Play() {
  // Initialising comes before starting, since a sender's Init sets IsPlaying to false.
  models_->InitSend();
  models_->StartSend();
  player_->pointerHeld = true;
  // Rounding keeps a division that lands just under a whole number from losing a frame. The
  // sending phase is 20 seconds, or 1200 frames; a limit of 600 seconds is 36000.
  const auto sendFrames = static_cast<long>(std::llround(ArmyBattle::kSendSeconds / ArmyBattle::kStep));
  const auto maxFrames = static_cast<long>(std::llround(options_.maxSeconds / ArmyBattle::kStep));
  for (frame_ = 0; frame_ < maxFrames && !done_; ++frame_) {
    // With a time limit of 20 seconds or less the loop ends before this point, and the battle
    // times out with sending still open.
    if (frame_ == sendFrames) {
      player_->pointerHeld = false;
      models_->StopSend();
      // Stopping can complete the battle at once through onComplete, and then no further frame
      // should run.
      if (done_) break;
    }
    // One frame per turn, so that frame_ stamps the lines of that frame correctly and done_ is
    // checked after each.
    engine_.RunFrames(1, ArmyBattle::kStep);
  }
  if (!done_) Result("timeout");
  // The field hears the outcome: the winners cheer.
  engine::Messenger::Current().Broadcast(CombatValue::GameOverBroadcast, models_->HumanWon());
  // One more frame lets the listeners act on the broadcast. Lines raised during it are dropped, as
  // done_ is already set.
  engine_.RunFrames(1, ArmyBattle::kStep);
  return 0;
}

// The player's level comes from the options, a computer side's from the level data.
int ArmyField::SoldierLevelOf(int side, const GameValue& level) const {
  return side == 0 ? options_.playerLevel : level.SoldierLevel(Side(side));
}

Soldier* ArmyField::Make(SoldierBufferPool& pool, int side, const std::string& name, const Vec3& at,
                         SoldierType kind, MilitaryStrength strength,
                         const std::function<Soldier*(engine::GameObject*)>& add) {
  engine::GameObject* o = engine_.CreateObject(name, pool.GetGameObject());
  o->AddComponent<engine::Transform3D>(at);
  o->AddComponent<engine::BoxCollider>(Vec3{0, 0.5f, 0}, Vec3{1, 1, 1})->SetLayer(kSoldierLayer);
  // The caller's function chooses the component class; the setup around it is the same for
  // soldiers and heroes.
  Soldier* s = add(o);
  s->Id = ++nextId_;
  s->m_CountryType = Side(side);
  s->m_SoldierType = kind;
  s->AttackDistance = Reach(kind);
  if (side == 0) {
    // Strength was passed by value, so the shared table row stays unchanged. Heroes arrive already
    // multiplied by their own factor, and the player's scale comes on top of it.
    strength.BloodDefault = strength.BloodDefault * CombatValue::Player_MilitaryStrength_Scale;
    strength.AttackDefault = strength.AttackDefault * CombatValue::Player_MilitaryStrength_Scale;
  }
  s->MilitaryStrength = strength;
  if (options_.attackEffects) s->deliverBlow = AttackEffect::Launch;
  return s;
}

void ArmyField::FillPool(SoldierBufferPool& pool, int side, const GameValue& level) {
  const bool player = side == 0;
  const SoldierValue& values = tables_.ValuesAt(SoldierLevelOf(side, level));
  std::vector<SoldierType> kinds(std::begin(kPlayerKinds), std::end(kPlayerKinds));
  // The level must name at least one kind for the side, because the loop below takes the index
  // modulo their number.
  if (!player) kinds = level.SoldierKinds(Side(side));
  const int size = player ? kPlayerPool : SendSoldierAI::MaxSoldiers;
  for (int i = 0; i < size; ++i) {
    const SoldierType kind = kinds[static_cast<std::size_t>(i) % kinds.size()];
    // Rows of ten, centred on the base in x and going towards lower z. Soldier i = 23 stands at
    // column 3, row 2, an offset of (-1.5, 0, -2); 80 soldiers fill eight rows.
    const Vec3 at =
        kLayout[side].base + Vec3{static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10) * -1.0f};
    // The first special is i = 6, and a pool of 80 has 11. In the player's order i = 6 is type B,
    // i = 13 type C and i = 20 type A.
    const bool special = (i + 1) % kSpecialEvery == 0;
    Soldier* s = Make(pool, side, std::string("Soldier_") + std::string(CountryName(Side(side))) + "_" + std::to_string(i + 1),
                      at, kind, values.StrengthOf(kind),
                      [&](engine::GameObject* o) { return AddSoldier(o, kind, special); });
    // Computer soldiers wait unseen until the reserve grows them.
    if (!player) s->GetGameObject()->SetActive(false);
    pool.soldiersPool.emplace_back(s);
    // Added in step with the pool, so that ShowGrown finds a soldier's own place under the same
    // index.
    if (!player) pool.TransformSoldierPoint.push_back(at);
  }
  FillHeroes(pool, side, level);
}

std::vector<GameValue::HeroInfo> ArmyField::HeroesOf(int side, const GameValue& level) {
  std::vector<GameValue::HeroInfo> heroes;
  if (side != 0) {
    // A boss game's boss stands in for side A's heroes.
    if (side == 1 && level.GameModel == 1) return heroes;
    // The list ends at the first index without an entry; an entry with id 0 is passed over without
    // ending it.
    for (int i = 0; auto h = level.GetHeroInfo(Side(side), i); ++i)
      if (h->HeroId != 0) heroes.push_back(*h);
    return heroes;
  }
  for (int slot = 0; slot < kHeroSlots; ++slot) {
    const int id = progression::HeroManager::GetUpHeroId(slot);
    // An id of 0 is an empty slot; later slots are still read.
    if (id == 0) continue;
    progression::HeroLevel at, next;
    try {
      progression::HeroManager::GetLevel(id, at, next);
    } catch (const std::invalid_argument&) {
      at = progression::HeroLevel::One;  // a damaged stored level fights as a fresh hero
    }
    heroes.push_back({id, at});
  }
  return heroes;
}

void ArmyField::FillHeroes(SoldierBufferPool& pool, int side, const GameValue& level) {
  const SoldierValue& values = tables_.ValuesAt(SoldierLevelOf(side, level));
  int n = 0;
  for (const GameValue::HeroInfo& info : HeroesOf(side, level)) {
    // For id 12 the last digit is 2, and (2 + 3) % 4 gives kind number 1.
    const SoldierType kind = HeroKind(info.HeroId);
    MilitaryStrength strength = values.StrengthOf(kind);
    const float scale = HeroScale(info.Level);
    strength.BloodDefault = strength.BloodDefault * scale;
    strength.AttackDefault = strength.AttackDefault * scale;
    // Heroes stand 1.5 units from the base towards higher z, side by side: the first three at x
    // offsets -1.5, 0 and 1.5.
    const Vec3 at = kLayout[side].base + Vec3{static_cast<float>(n++) * 1.5f - 1.5f, 0, 1.5f};
    SoldierHero* hero = nullptr;
    // Make returns a plain Soldier, so the lambda also keeps the typed pointer for the hero fields
    // set below.
    Make(pool, side, std::string("SoldierHero_") + std::string(CountryName(Side(side))) + "_" + std::to_string(info.HeroId),
         at, kind, strength, [&](engine::GameObject* o) { return hero = o->AddComponent<SoldierHero>(); });
    hero->HeroId = info.HeroId;
    // Must follow Make, which stored the fighting kind here. SoldierSending lets a soldier of type
    // Hero through a standing wall, and Send adds the hero id for it.
    hero->m_SoldierType = SoldierType::Hero;
    hero->AttackDistanceHero = Reach(kind);
    hero->soldierLevel = info.Level;
    // Heroes wait unseen: a release shows them, ahead of the soldiers.
    hero->GetGameObject()->SetActive(false);
    // Heroes queue apart from the pool, so they do not count towards PoolSize or use up its index.
    pool.heros.emplace_back(hero);
  }
}

void ArmyField::Emit(json line) {
  if (done_ || !out_) return;
  // Time is counted in frames, not read from a clock: frame 90 is always 1.5.
  line["t"] = Round3(static_cast<double>(frame_) * ArmyBattle::kStep);
  *out_ << line.dump() << '\n';
}

void ArmyField::Send(const Soldier& s) {
  json line = {{"event", "send"},
               {"side", CountryName(s.m_CountryType)},
               {"id", s.Id},
               {"kind", KindName(s.m_SoldierType)},
               {"blood", s.Blood.ToString()},
               {"attack", s.Attack.ToString()}};
  // The hero and special keys are present only when they apply, so a reader must allow for their
  // absence.
  if (s.m_SoldierType == SoldierType::Hero) line["hero"] = s.HeroId;
  if (dynamic_cast<const SoldierSuperKind*>(&s)) line["special"] = true;
  Emit(std::move(line));
}

void ArmyField::Hit(const Soldier& v, const Soldier* by, const Unit& damage) {
  // A hit without an attacker still has the "by" key, with null as its value.
  Emit({{"event", "hit"},
        {"side", CountryName(v.m_CountryType)},
        {"id", v.Id},
        {"by", by ? json(by->Id) : json()},
        {"damage", damage.ToString()},
        {"blood", v.Blood.ToString()}});
}

void ArmyField::Death(const Soldier& v, const Soldier* by) {
  Emit({{"event", "death"},
        {"side", CountryName(v.m_CountryType)},
        {"id", v.Id},
        {"by", by ? json(by->Id) : json()}});
}

void ArmyField::Result(const char* outcome) {
  json sent = json::object(), blood = json::object();
  // These counts are positions used up in the pools. Heroes are not in them, while a pool soldier
  // that was passed over is.
  sent["Human"] = CombatValue::SendSoldierCount;
  for (int side = 1; side < 3; ++side)
    sent[std::string(CountryName(Side(side)))] =
        static_cast<SendSoldierAI*>(side == 1 ? models_->SendSoldierFoeAI_A : models_->SendSoldierFoeAI_B)
            ->SentCount();
  blood["Human"] = list_->HumanBlood().ToString();
  blood["Deity"] = list_->DeityBlood().ToString();
  blood["Demon"] = list_->DemonBlood().ToString();
  Emit({{"event", "result"},
        {"outcome", outcome},
        {"level", CombatValue::CurrentGameValue.Gamelevel},
        {"foes", CombatValue::FoeCount},
        {"sent", sent},
        {"blood", blood}});
  // Set after Emit, which would otherwise drop the result line itself.
  done_ = true;
}

}  // namespace siege::legacy
