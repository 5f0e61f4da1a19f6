#include "engine/services/GameServices.h"

#include "engine/scene/World.h"

namespace eng {

namespace {
// After the clocks of phase 2, so an answer due in frame N sees that frame's count.
constexpr int kDeliveryOrder = 1000;
}  // namespace

GameServices::GameServices(World& world) : world_(world), client_(std::make_unique<SavedGamesClient>()) {
  client_->SetFrame(world.clocks().frameCount);
  hook_ = world.AddHook(
      Phase::Clocks, [this] { client_->Deliver(world_.clocks().frameCount); }, kDeliveryOrder);
}

GameServices::~GameServices() { world_.RemoveHook(hook_); }

GameServices& GameServices::Current() { return World::Require().Service<GameServices>(); }

GameServices& GameServices::Of(World& world) { return world.Service<GameServices>(); }

}  // namespace eng
