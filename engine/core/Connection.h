#pragma once
// eng::Connection: a subscription that ends when its holder goes.
//
//   class Hud : public eng::Behaviour {
//     eng::Connection paused_ = RoutineHandler::OnAppPauseEvent.Connect({this, &Hud::Paused});
//   };
//
// Move-only. Destroying, reassigning or calling Disconnect() removes the subscription from its
// event or callback list; a connection that outlives its list does nothing. Release() keeps the
// subscription and forgets it.
#include <cstdint>
#include <memory>
#include <utility>

namespace eng {

namespace detail {
// What a connection removes its subscription from.
class ConnectionSource {
 public:
  virtual void Disconnect(uint64_t id) noexcept = 0;
  [[nodiscard]] virtual bool Connected(uint64_t id) const noexcept = 0;

 protected:
  ~ConnectionSource() = default;
};
}  // namespace detail

class [[nodiscard]] Connection {
 public:
  Connection() noexcept = default;
  Connection(std::weak_ptr<detail::ConnectionSource> source, uint64_t id) noexcept
      : source_(std::move(source)), id_(id) {}
  Connection(Connection&& other) noexcept
      : source_(std::move(other.source_)), id_(std::exchange(other.id_, 0)) {}
  Connection& operator=(Connection&& other) noexcept {
    if (this != &other) {
      Disconnect();
      source_ = std::move(other.source_);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { Disconnect(); }

  void Disconnect() noexcept {
    if (auto source = source_.lock()) source->Disconnect(id_);
    Release();
  }
  // Keeps the subscription; this connection no longer controls it.
  void Release() noexcept {
    source_.reset();
    id_ = 0;
  }
  // The subscription is still in its list (false once disconnected, released, dropped as
  // destroyed, or when the list is gone).
  [[nodiscard]] bool connected() const noexcept {
    auto source = source_.lock();
    return source != nullptr && source->Connected(id_);
  }

 private:
  std::weak_ptr<detail::ConnectionSource> source_;
  uint64_t id_ = 0;
};

}  // namespace eng
