/*
 * Times drawing on a headless 540 by 960 renderer in three cases: text already rasterised, a mixed
 * frame of sprites and text, and text that is new on every draw. The first and last bracket what a
 * label costs, while the middle one shows a whole frame. Paint and rasterisation counters are
 * reported beside the times to show how much was made afresh.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/sdl/Renderer.h"

namespace {

using namespace siege::engine;

// Drawing labels that are already rasterised: the per-frame cost of static text.
void BM_RenderTextCached(benchmark::State& state) {
  auto r = Renderer::CreateHeadless(540, 960);
  TextStyle style;
  style.outline = Color::Rgb(0x2B2238);
  std::vector<std::string> labels;
  for (int i = 0; i < 50; ++i)
    labels.push_back("<color=#FFD700>金币</color> <b>攻城</b> " + std::to_string(i));
  r->BeginFrame();
  // Draws each label once untimed, so the loop below measures repeat draws with the same text,
  // style and box size.
  for (auto& l : labels) r->DrawText(l, style, {0, 0, 600, 60});
  for (auto _ : state) {
    for (size_t i = 0; i < labels.size(); ++i) r->DrawText(labels[i], style, {20, 30.0f * i, 600, 60});
  }
  state.SetItemsProcessed(state.iterations() * int64_t(labels.size()));
  state.counters["rasterised"] = double(r->Texts().Rasterizations());
}
BENCHMARK(BM_RenderTextCached)->Unit(benchmark::kMicrosecond);

// A battle-sized frame: ~200 sprites and ~50 labels, headless software rendering.
void BM_RenderBattleFrame(benchmark::State& state) {
  auto r = Renderer::CreateHeadless(540, 960);
  const char* sprites[] = {"P_L_1", "P_H_2", "E_T_1", "N_O_1", "Y_H_3", "P_B", "E_B", "icon_gold"};
  TextStyle style;
  style.fontSize = 32;
  style.outline = Color::Rgb(0x2B2238);
  for (auto _ : state) {
    r->BeginFrame();
    r->DrawSprite("bg_battle", {0, 0, 1080, 1920});
    for (int i = 0; i < 200; ++i) {
      // Fixed strides scatter the sprites the same way every frame: i = 11 lands at x 67, y 1441.
      float x = float((i * 97) % 1000), y = float((i * 131) % 1800);
      DrawParams p;
      p.rotation = float(i % 4) * 15;
      // Indexes 5 to 7 of the list are drawn as flat 90 by 22 strips, the rest as 120 squares.
      r->DrawSprite(sprites[i % 8], {x, y, i % 8 >= 5 ? 90.0f : 120.0f, i % 8 >= 5 ? 22.0f : 120.0f}, p);
    }
    for (int i = 0; i < 50; ++i)
      r->DrawText(std::to_string(i * 3), style, {float(i % 10) * 100, float(i / 10) * 300 + 100, 80, 40});
  }
  state.counters["sprite_paints"] = double(r->Sprites().Paints());
}
BENCHMARK(BM_RenderBattleFrame)->Unit(benchmark::kMillisecond);

// Rasterising a new label (cache miss): what a changing number costs.
void BM_RenderTextUncached(benchmark::State& state) {
  auto r = Renderer::CreateHeadless(540, 960);
  TextStyle style;
  int n = 0;
  r->BeginFrame();
  // The counter never repeats a number within a run, so no draw can reuse an earlier label.
  for (auto _ : state) r->DrawText("兵力 " + std::to_string(n++), style, {0, 0, 400, 60});
}
BENCHMARK(BM_RenderTextUncached)->Unit(benchmark::kMicrosecond);

}  // namespace
