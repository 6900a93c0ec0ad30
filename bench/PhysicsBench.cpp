#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/Engine.h"
#include "engine/PhysicsWorld.h"
#include "engine/SphereCollider.h"
#include "engine/Transform3D.h"

using namespace siege::engine;

namespace {

// A battle-sized world: soldiers spread over a 90 × 160 map and a few
// defence ranges, all on the ground plane.
struct Field {
  Engine engine;
  std::vector<Transform3D*> soldiers;
  uint32_t seed = 12345;

  float Next(float span) {
    seed = seed * 1664525u + 1013904223u;
    return (static_cast<float>(seed >> 8) / 16777216.0f - 0.5f) * span;
  }

  Field(int soldierCount, int rangeCount) {
    for (int i = 0; i < rangeCount; ++i) {
      GameObject* o = GameObject::Create("range");
      o->AddComponent<Transform3D>(Vec3{Next(90), 0, Next(160)});
      o->AddComponent<SphereCollider>(Vec3{}, 6.0f)->isTrigger = true;
    }
    for (int i = 0; i < soldierCount; ++i) {
      GameObject* o = GameObject::Create("soldier");
      soldiers.push_back(o->AddComponent<Transform3D>(Vec3{Next(90), 0, Next(160)}));
      o->AddComponent<BoxCollider>(Vec3{0, 0.5f, 0}, Vec3{1, 1, 1});
    }
    GameObject* ground = GameObject::Create("对象023");
    ground->AddComponent<BoxCollider>(Vec3{0, -0.5f, 0}, Vec3{90, 1, 160});
  }
};

// One physics step while every soldier marches a little.
void BM_PhysicsStepMarching(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)), 20);
  PhysicsWorld& world = PhysicsWorld::Of(field.engine);
  world.Step(0);
  for (auto _ : state) {
    for (Transform3D* t : field.soldiers) t->position.z += 0.1f;
    world.Step(1.0f / 60);
  }
  benchmark::DoNotOptimize(world.TriggerPairCount());
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStepMarching)->Arg(480);

// A tap on the map: the ray from a top-down camera to the first hit.
void BM_PhysicsPickScreen(benchmark::State& state) {
  Field field(static_cast<int>(state.range(0)), 20);
  PhysicsWorld& world = PhysicsWorld::Of(field.engine);
  Camera camera;
  camera.orthoSize = 80;
  float x = 0;
  for (auto _ : state) {
    x = x > 1080 ? 0 : x + 7;
    benchmark::DoNotOptimize(world.PickScreen(camera, {x, 960}));
  }
}
BENCHMARK(BM_PhysicsPickScreen)->Arg(480);

}  // namespace
