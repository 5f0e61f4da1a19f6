// The audio manager under load: 1,000 sounds played and stopped in one frame. Once warm the
// voices' slots, the call log's storage and the handles are reused: no heap allocation.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/WarmMeasure.h"
#include "engine/audio/AudioManager.h"
#include "engine/scene/World.h"

namespace {

void BM_PlayAndStopSoundsInOneFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  eng::World world;
  auto& audio = eng::AudioManager::Of(world);
  audio.SetCatalog(eng::AudioCatalog({{{eng::AudioKind::Sound, 0}, "blip", 0.5f, 1.f, false, true},
                                      {{eng::AudioKind::Sound, 1}, "hum", 2.f, 1.f, true, true}}));
  eng::Ref<eng::SceneObject> ship = world.CreateObject("Ship");
  eng::Transform* at = ship->transform();
  std::vector<eng::AudioSource> sources(static_cast<size_t>(count));
  bench::MeasureWithoutAllocations(state, [&] {
    audio.ClearCalls();
    for (int i = 0; i < count; ++i)
      sources[static_cast<size_t>(i)] = i % 2 ? audio.PlaySoundLoop(1, at) : audio.PlaySound(0);
    for (auto& s : sources) s.Stop();
    world.Frame(0.02f);
  });
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PlayAndStopSoundsInOneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
