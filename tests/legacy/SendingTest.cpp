/*
 * Steps the field frame by frame to see how soldiers leave a reserve and walk a lane onto the
 * field. A SoldierBufferPool holds two separate things: a count that grows over time and decides
 * when a release is granted, and soldiersPool, the real soldiers that can be sent. A sender on the
 * pool's object draws on both, heeds walls on its LineMonitoring lane and reports the ids it sends
 * to the fixture. Tests wire the sender first, then call the pool's Init, then StartSend, then run
 * frames.
 */
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "legacy/ArmyFieldFixture.h"
#include "legacy/sending/LineMonitoring.h"
#include "legacy/sending/SendSoldier.h"
#include "legacy/sending/SoldierBufferPool.h"
#include "legacy/sending/SoldierSending.h"

namespace siege::legacy {
namespace {

using testing::ArmyField;
using H = CountryType;

class SendingTest : public ArmyField {
 protected:
  void TearDown() override {
    // WarWill is static, so a test that turns it on would otherwise change how walls act in the
    // next one.
    SoldierSending::WarWill = false;
    ArmyField::TearDown();
  }
  SoldierBufferPool* Pool(H side, int soldiers) {
    auto* pool = engine.CreateObject("Pool")->AddComponent<SoldierBufferPool>();
    pool->countryType = side;
    // These soldiers are separate from the count given to Init, so a pool can have a count but
    // nobody to send. The super soldier test depends on the 50 and 5 set here.
    for (int i = 0; i < soldiers; ++i) pool->soldiersPool.emplace_back(Reserve(side, {0, 0, -20}, 50, 5));
    return pool;
  }
  LineMonitoring* Lane(engine::Vec3 from, engine::Vec3 to) {
    auto* lane = engine.CreateObject("Lane")->AddComponent<LineMonitoring>();
    lane->TransformFrom = from;
    lane->TransformTo = to;
    lane->TransformWall = (from + to) * 0.5f;
    return lane;
  }
  engine::GameObject* Wall(engine::Vec3 at) {
    engine::GameObject* o = engine.CreateObject("Wall");
    o->SetTag(LineMonitoring::WallTag);
    o->AddComponent<engine::Transform3D>(at);
    o->AddComponent<engine::BoxCollider>(engine::Vec3{}, engine::Vec3{4, 2, 1});
    return o;
  }
  // Puts the sender on the pool's own object and hooks up onSend before the sender's Init. The
  // pool's Init and StartSend are left to the test, which can still set further lanes in between.
  template <class Sender>
  Sender* Sending(SoldierBufferPool* pool, LineMonitoring* lane) {
    auto* s = pool->GetGameObject()->AddComponent<Sender>();
    s->m_SoldierBufferPool = pool;
    s->m_LineMonitoring = lane;
    s->onSend = [this](const Soldier& soldier) { sent.push_back(soldier.Id); };
    s->Init();
    return s;
  }
  std::vector<int> sent;
};

// Init takes the starting count, the growth per second, the cap and the least gap between
// releases. At 60 frames a second, 60 frames give 4; 600 more would add 40 but stop at 30. Four
// frames last about 0.067 s, enough to pass the 0.06 s gap. The UI figure is the count over the
// cap.
TEST_F(SendingTest, TheReserveGrowsToItsCapAndSpacesReleases) {
  SoldierBufferPool* pool = Pool(H::Human, 0);
  Frames(30);
  EXPECT_EQ(pool->SoldierCount(), 0) << "nothing grows before Init";
  pool->Init(0, 4, 30, 0.06f);
  Frames(60);
  EXPECT_NEAR(pool->SoldierCount(), 4, 0.01);
  Frames(600);
  EXPECT_NEAR(pool->SoldierCount(), 30, 0.1);
  EXPECT_NEAR(pool->SoldierCountUi(), 1, 0.01);
  EXPECT_TRUE(pool->CanSendSoldier());
  EXPECT_FALSE(pool->CanSendSoldier()) << "a second release within 0.06 s";
  Frames(4);
  EXPECT_TRUE(pool->CanSendSoldier());
  EXPECT_NEAR(pool->SoldierCountUi(), 28.0f / 30, 0.01);
}

TEST_F(SendingTest, ReleasesNeverRunMoreThanOneAheadOfTheGrownSoldiers) {
  SoldierBufferPool* pool = Pool(H::Deity, 0);
  pool->Init(10, 0, 30, 0);  // ten in reserve, none grown, no growth
  int granted = 0;
  for (int i = 0; i < 5; ++i) {
    // A granted call also takes one from the count, so asking is not free. The gap is 0 here, so
    // spacing is not what refuses the last three requests.
    granted += pool->CanSendSoldier();
    Frames(1);
  }
  EXPECT_EQ(granted, 2);
  EXPECT_EQ(pool->SoldierCount(), 8) << "the rest waits for soldiers to grow";
}

TEST_F(SendingTest, AnEmptyPoolSendsNothing) {
  LineMonitoring* lane = Lane({0, 0, -20}, {0, 0, -5});
  SoldierBufferPool* playerPool = Pool(H::Human, 0);
  SoldierBufferPool* aiPool = Pool(H::Deity, 0);
  auto* player = Sending<SendSoldierPlayer>(playerPool, lane);
  auto* ai = Sending<SendSoldierAI>(aiPool, lane);
  // Both counts start at 5 while soldiersPool stays empty, so a missing soldier is the one thing
  // that holds the senders back.
  for (SoldierBufferPool* p : {playerPool, aiPool}) p->Init(5, 4, 30, 0.06f);
  player->StartSend();
  ai->StartSend();
  player->pointerHeld = true;
  Frames(120);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(player->SentCount(), 0);
  EXPECT_EQ(ai->SentCount(), 0);
  EXPECT_GT(playerPool->SoldierCount(), 5) << "the reserve is kept, not spent on nothing";
}

TEST_F(SendingTest, SoldiersWalkThroughTheWallLineOntoTheField) {
  LineMonitoring* lane = Lane({0, 0, -20}, {0, 0, -5});
  SoldierBufferPool* pool = Pool(H::Deity, 3);
  auto* ai = Sending<SendSoldierAI>(pool, lane);
  pool->Init(0, 4, 30, 0.06f);
  ai->StartSend();
  // Two seconds grow the count by 8, more than the 3 real soldiers, so sending ends for want of
  // soldiers.
  Frames(120);
  ASSERT_EQ(sent.size(), 3u) << "every pool soldier once, none again";
  EXPECT_EQ(ai->SentCount(), 3);
  ASSERT_EQ(list->GetSoldierMatchingList(1)->size(), 3u) << "through the line and registered";
  for (const auto& s : *list->GetSoldierMatchingList(1)) {
    EXPECT_EQ(s->GetComponent<SoldierSending>(), nullptr) << "the walk is over";
    EXPECT_TRUE(s->Collider()->Enabled());
    EXPECT_NEAR(s->Position().z, -5, 0.6);
  }
}

TEST_F(SendingTest, AStandingWallStopsTheLane) {
  LineMonitoring* lane = Lane({0, 0, -20}, {0, 0, -5});
  Wall({0, 0, -12});
  EXPECT_EQ(lane->LiveOrDead(), LineMonitoring::WallTag);
  // The box is 1 deep around z -12, so a ray from z -20 meets its near face at -12.5.
  EXPECT_NEAR(lane->RayCastCheckDeadPoint().z, -12.5f, 0.01);

  // A computer side holds its soldiers back.
  SoldierBufferPool* aiPool = Pool(H::Deity, 3);
  auto* ai = Sending<SendSoldierAI>(aiPool, lane);
  aiPool->Init(3, 4, 30, 0.06f);
  ai->StartSend();
  Frames(30);
  EXPECT_TRUE(sent.empty());

  // The player's soldier crashes into it, unless war will carries it through.
  SoldierBufferPool* pool = Pool(H::Human, 2);
  auto* player = Sending<SendSoldierPlayer>(pool, lane);
  pool->Init(2, 0, 30, 0.06f);
  player->StartSend();
  // Two held frames last about 0.033 s, less than the 0.06 s gap, so one soldier goes and the
  // second is left for the war will part below.
  player->pointerHeld = true;
  // The haptic pulse is seen through its log text, so capturing has to start before the frames in
  // which the crash happens.
  engine::LogCapture capture;
  Frames(2);
  player->pointerHeld = false;
  Frames(30);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_FALSE(pool->PoolSoldier(0)) << "crashed and gone";
  EXPECT_FALSE(list->IsSoldierLive(H::Human));
  bool pulsed = false;
  for (const auto& r : capture.Records()) pulsed |= r.text == "Haptic: heavy";
  EXPECT_TRUE(pulsed);

  SoldierSending::WarWill = true;
  player->pointerHeld = true;
  Frames(2);
  player->pointerHeld = false;
  Frames(30);
  EXPECT_TRUE(list->IsSoldierLive(H::Human));
}

TEST_F(SendingTest, AWallOnAnUpperLaneMakesASuperSoldier) {
  LineMonitoring* lane = Lane({0, 0, -20}, {0, 0, -5});
  LineMonitoring* upA = Lane({-20, 0, 20}, {-5, 0, 5});
  LineMonitoring* upB = Lane({20, 0, 20}, {5, 0, 5});
  // This point lies on the diagonal from (20, 0, 20) to (5, 0, 5), so it blocks upB and leaves upA
  // and the player's own lane clear. One blocked upper lane is enough.
  Wall({12, 0, 12});
  EXPECT_EQ(upB->LiveOrDead(), LineMonitoring::WallTag);
  SoldierBufferPool* pool = Pool(H::Human, 1);
  auto* player = Sending<SendSoldierPlayer>(pool, lane);
  player->LineMonitoring_UpA = upA;
  player->LineMonitoring_UpB = upB;
  pool->Init(1, 0, 30, 0.06f);
  player->StartSend();
  player->pointerHeld = true;
  Frames(30);
  Soldier* s = pool->PoolSoldier(0);
  ASSERT_TRUE(s);
  // Blood and attack are double the 50 and 5 given in Pool, and the side's total below holds the
  // doubled blood as well.
  EXPECT_EQ(s->Blood, Unit::FromInt(100));
  EXPECT_EQ(s->Attack, Unit::FromInt(10));
  EXPECT_EQ(list->HumanBlood(), Unit::FromInt(100));
}

}  // namespace
}  // namespace siege::legacy
