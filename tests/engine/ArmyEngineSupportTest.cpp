// What the engine gives the army mode: tags, the box cast that reports
// them, contact reports, the animator, tinted materials and haptics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/Haptics.h"
#include "engine/IContactListener.h"
#include "engine/ITriggerListener.h"
#include "engine/Log.h"
#include "engine/Materials.h"
#include "engine/PhysicsWorld.h"
#include "engine/Transform3D.h"

using namespace siege::engine;

namespace {

// Places a box centred on the given point, with size as full edge lengths. The object goes into
// the current engine, so a test has to declare its Engine first.
BoxCollider* Box(const char* name, Vec3 at, Vec3 size, const char* tag = nullptr) {
  GameObject* o = GameObject::Create(name);
  if (tag) o->SetTag(tag);
  o->AddComponent<Transform3D>(at);
  return o->AddComponent<BoxCollider>(Vec3{}, size);
}

// Needs an object that already has a Transform3D, as those made by Box do.
void MoveTo(Collider* c, Vec3 at) { c->GetGameObject()->GetComponent<Transform3D>()->position = at; }

// Writes what it hears as "self:what:other". With one on both partners and a shared log, the
// entries also show which side was told first.
class ContactLog : public Component, public IContactListener, public ITriggerListener {
 public:
  explicit ContactLog(std::vector<std::string>& log) : log_(log) {}
  void OnContactBegin(Collider* other) override { log_.push_back(Name() + ":begin:" + other->Name()); }
  void OnContactEnd(Collider* other) override { log_.push_back(Name() + ":end:" + other->Name()); }
  void OnTriggerEnter(Collider* other) override { log_.push_back(Name() + ":enter:" + other->Name()); }
  void OnTriggerExit(Collider* other) override { log_.push_back(Name() + ":exit:" + other->Name()); }

 private:
  std::vector<std::string>& log_;
};

using Strings = std::vector<std::string>;

// Hands over the entries and leaves the log empty, so a check sees just what was added since the
// one before.
Strings Take(Strings& log) {
  Strings out;
  out.swap(log);
  return out;
}

}  // namespace

TEST(ArmyEngineSupport, TagsStartUntaggedAndCompare) {
  Engine engine;
  GameObject* o = GameObject::Create("wall");
  EXPECT_EQ(o->Tag(), "Untagged");
  o->SetTag("Respawn");
  EXPECT_TRUE(o->CompareTag("Respawn"));
  EXPECT_FALSE(o->CompareTag("GameController"));
}

TEST(ArmyEngineSupport, BoxCastFindsTheNearestOnTheMaskAndReportsItsTag) {
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  Box("far wall", {0, 0, 10}, {4, 2, 1}, "Respawn");
  BoxCollider* buff = Box("buff", {0, 0, 6}, {1, 1, 1}, "GameController");
  BoxCollider* other = Box("other layer", {0, 0, 3}, {4, 4, 1});
  other->SetLayer(5);
  // A thin box passes beside a block the ray alone would also miss, but a fat one hits it.
  Box("side", {0.8f, 0, 8}, {1, 1, 1}, "Side");
  // Half extents, unlike the full sizes given to Box.
  const Vec3 h{0.005f, 0.005f, 0.005f};

  // The mask 1u has only the bit of layer 0, so the nearer box on layer 5 is passed over. The
  // distance is how far the cast box travels before touching: the buff's near face is at 6 - 0.5 =
  // 5.5, less the half extent of 0.005.
  auto hit = world.BoxCast({0, 0, 0}, h, {0, 0, 1}, 20, 1u);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, buff);
  EXPECT_EQ(hit->tag, "GameController");
  EXPECT_NEAR(hit->distance, 5.5f - 0.005f, 1e-4);
  EXPECT_FLOAT_EQ(hit->normal.z, -1);

  auto all = world.BoxCast({0, 0, 0}, h, {0, 0, 1}, 20, PhysicsWorld::kAllLayers);
  ASSERT_TRUE(all);
  EXPECT_EQ(all->collider, other) << "layer 5 is in every layer's mask";

  // An inactive object no longer blocks the cast, so the same cast now reaches the wall behind it.
  buff->GetGameObject()->SetActive(false);
  auto wall = world.BoxCast({0, 0, 0}, h, {0, 0, 1}, 20, 1u);
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->tag, "Respawn");
  // The side box spans 0.3 to 1.3 in x. A half width of 0.5 reaches it where 0.005 does not, and
  // the contact comes at 8 - 0.5 - 0.5 = 7.
  auto fat = world.BoxCast({0, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 1}, 20, 1u);
  ASSERT_TRUE(fat);
  EXPECT_EQ(fat->tag, "Side");
  EXPECT_NEAR(fat->distance, 7, 1e-4);

  // The wall's near face is at 9.5, beyond a cast of length 9.
  EXPECT_FALSE(world.BoxCast({0, 0, 0}, h, {0, 0, 1}, 9, 1u)) << "too short to reach the wall";
  EXPECT_FALSE(world.BoxCast({0, 0, 0}, h, {0, 0, -1}, 20, 1u)) << "nothing behind";
  EXPECT_FALSE(world.BoxCast({0, 0, 0}, h, {0, 0, 0}, 20, 1u)) << "no direction";
  EXPECT_FALSE(world.BoxCast({0, 0, 10}, h, {0, 0, 1}, 20, 1u)) << "starting inside the wall";
}

// Follows one pair of boxes through touching, becoming a trigger, parting and destruction.
// Overlaps are looked at once per frame, so a change shows in the log only after a frame has run.
TEST(ArmyEngineSupport, SolidPairsReportContactBeginAndEndOnlyWhenAsked) {
  Engine engine;
  Strings log;
  BoxCollider* a = Box("a", {0, 0, 0}, {1, 1, 1});
  BoxCollider* b = Box("b", {5, 0, 0}, {1, 1, 1});
  a->GetGameObject()->AddComponent<ContactLog>(log);
  b->GetGameObject()->AddComponent<ContactLog>(log);

  MoveTo(b, {0.5f, 0, 0});
  engine.RunFrames(1);
  EXPECT_TRUE(Take(log).empty()) << "plain boxes are not compared";

  // One partner asking is enough: the pair is then compared and both sides are told.
  a->reportContacts = true;
  engine.RunFrames(1);
  EXPECT_EQ(Take(log), (Strings{"a:begin:b", "b:begin:a"}));
  engine.RunFrames(3);
  EXPECT_TRUE(Take(log).empty()) << "a lasting touch is told once";

  // Turning one into a trigger ends the contact and begins a trigger pair.
  b->isTrigger = true;
  engine.RunFrames(1);
  // The old kind of pair is closed before the new one opens, so a listener does not hold both at
  // once. Switching back keeps the same order.
  EXPECT_EQ(Take(log), (Strings{"a:end:b", "b:end:a", "a:enter:b", "b:enter:a"}));
  b->isTrigger = false;
  engine.RunFrames(1);
  EXPECT_EQ(Take(log), (Strings{"a:exit:b", "b:exit:a", "a:begin:b", "b:begin:a"}));

  MoveTo(b, {5, 0, 0});
  engine.RunFrames(1);
  EXPECT_EQ(Take(log), (Strings{"a:end:b", "b:end:a"}));

  MoveTo(b, {0.5f, 0, 0});
  engine.RunFrames(1);
  // Discards the begin entries of the renewed touch, leaving the log empty for the destruction
  // below.
  Take(log);
  engine.Destroy(b->GetGameObject());
  engine.RunFrames(1);
  EXPECT_EQ(Take(log), (Strings{"a:end:b"})) << "a destroyed partner ends the contact";
}

// Parameters may be addressed by name or by hash, and both reach the same value: Status is set by
// hash and read by name.
TEST(ArmyEngineSupport, AnimatorKeepsParametersTriggersAndStates) {
  Engine engine;
  Animator* anim = GameObject::Create("soldier")->AddComponent<Animator>();
  const int status = Animator::StringToHash("Status");
  EXPECT_EQ(status, Animator::StringToHash("Status"));
  EXPECT_NE(status, Animator::StringToHash("Attack"));

  EXPECT_FALSE(anim->GetBool("Run"));
  anim->SetBool("Run", true);
  EXPECT_TRUE(anim->GetBool("Run"));
  anim->SetInteger(status, 4);
  EXPECT_EQ(anim->GetInteger("Status"), 4);

  const int attack = Animator::StringToHash("Attack");
  anim->SetTrigger(attack);
  EXPECT_TRUE(anim->ConsumeTrigger(attack));
  EXPECT_FALSE(anim->ConsumeTrigger(attack)) << "a trigger is used once";
  anim->SetTrigger(attack);
  anim->ResetTrigger(attack);
  EXPECT_FALSE(anim->ConsumeTrigger(attack));
  // Counts how often the trigger was set; neither using it nor resetting it lowers the number.
  EXPECT_EQ(anim->TriggerCount(attack), 2);

  EXPECT_TRUE(anim->Play("Win", 1));
  EXPECT_EQ(anim->CurrentState(1), "Win");
  // Layers keep their own state, so playing on layer 1 leaves layer 0 with an empty name.
  EXPECT_EQ(anim->CurrentState(0), "");
  // Valid layers end one below kLayers, so this play is refused.
  EXPECT_FALSE(anim->Play("Win", Animator::kLayers));
  anim->Pause();
  EXPECT_FALSE(anim->Play("Idle", 0)) << "paused";
  anim->SetBool("Run", false);
  EXPECT_FALSE(anim->GetBool("Run")) << "parameters still change while paused";
  anim->Resume();
  EXPECT_TRUE(anim->Play("Idle", 0));
}

TEST(ArmyEngineSupport, MaterialsByNameAreTinted) {
  Engine engine;
  MaterialLibrary& lib = MaterialLibrary::Instance();
  // The library is one shared instance, so it is emptied before and after to keep materials from
  // passing between tests.
  lib.Clear();
  lib.Register("Human", Color(200, 100, 50));
  lib.Register("Ice");
  auto tinted = lib.Tinted("Human", Color(255, 128, 0));
  ASSERT_TRUE(tinted);
  EXPECT_EQ(tinted->name, "Human");
  // The tint multiplies channel by channel on a scale of 255: 200 stays 200, 100 * 128 / 255 gives
  // 50, and 50 * 0 gives 0.
  EXPECT_EQ(tinted->tint, Color(200, 50, 0));
  {
    LogCapture capture;
    EXPECT_FALSE(lib.Tinted("Nope", colors::White));
  }

  MaterialSet* set = GameObject::Create("model")->AddComponent<MaterialSet>();
  set->materials.resize(2);
  EXPECT_TRUE(set->SetAll("Ice", Color(100, 200, 255)));
  // Looks at the second slot to show that the change goes beyond the first.
  EXPECT_EQ(set->materials[1], (Material{"Ice", Color(100, 200, 255)}));
  {
    LogCapture capture;
    EXPECT_FALSE(set->SetAll("Nope"));
  }
  EXPECT_EQ(set->First()->name, "Ice") << "an unknown name keeps the look";
  lib.Clear();
}

TEST(ArmyEngineSupport, HapticsLogOnTheDesktopAndCanBeReplaced) {
  {
    LogCapture capture;
    IHaptics::Current().Pulse(HapticImpact::Heavy);
    ASSERT_EQ(capture.Records().size(), 1u);
    EXPECT_EQ(capture.Records()[0].text, "Haptic: heavy");
  }
  struct Count : IHaptics {
    int medium = 0;
    void Pulse(HapticImpact i) override { medium += i == HapticImpact::Medium; }
  } count;
  {
    // Puts the counter in place for this block alone. The counter is declared outside so that it
    // outlives the scope that refers to it.
    ScopedHaptics scope(count);
    IHaptics::Current().Pulse(HapticImpact::Medium);
  }
  EXPECT_EQ(count.medium, 1);
  // Opened after the replacement is gone, so its single record must come from the restored logging
  // version.
  LogCapture capture;
  IHaptics::Current().Pulse(HapticImpact::Light);
  EXPECT_EQ(capture.Records().size(), 1u) << "back to the log after the scope";
}
