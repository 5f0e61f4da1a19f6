#pragma once
// UIPulsing: makes an element breathe while it is enabled: its x and y scale follow
// |sin(time × Speed)| between (1 − Amp) and (1 + Amp) times its x scale at creation, on game
// time (real time with `Unscaled`); the z written is that of `size`. Disabling or destroying it
// puts the scale at creation back. With `CanCanvasOverride` it is enabled exactly while the
// enclosing UI groups allow interaction.
#include <optional>

#include "engine/math/Vector3.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/ui/UiBehaviour.h"

namespace vexa {

class UIPulsing final : public eng::UiBehaviour {
 public:
  float Amp = 0.05f;
  float Speed = 3.f;
  bool Unscaled = false;
  bool CanCanvasOverride = false;
  ENG_STORED(UIPulsing, eng::UiBehaviour, Amp, Speed, Unscaled, CanCanvasOverride)

  // The pulse, one step per frame until its source is cancelled.
  eng::Task<> OnUpdate(eng::CancellationTokenSource source);

  [[nodiscard]] eng::Vector3 originalSize() const { return OriginalSize; }

 protected:
  void OnCreated() override;
  void OnActivated() override;
  void OnDeactivated() override;
  void OnDestroyed() override;
  void OnGroupStateChanged() override;

 private:
  void RestoreSize();

  eng::Vector3 size{1.f, 1.f, 1.f};
  eng::Ref<eng::Transform> cachedTransform;
  eng::Vector3 OriginalSize{1.f, 1.f, 1.f};
  eng::Vector3 FromSize{1.f, 1.f, 1.f};
  eng::Vector3 ToSize{1.f, 1.f, 1.f};
  std::optional<eng::CancellationTokenSource> _cancellationTokenSource;
};

}  // namespace vexa
