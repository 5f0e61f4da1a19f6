// Host binding with a stand-in host: the scene glue binds components the same way.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/task/CompletionSource.h"
#include "engine/task/Task.h"

namespace hosttest {

struct Host;
// Visible before any member coroutine of Host is defined, as the component binding is.
eng::TaskHostGuard TaskHostGuardOf(const Host& host);

struct Host {
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  std::string trace;

  eng::Task<> Run(eng::Task<> gate) {
    trace += "before;";
    co_await gate;
    trace += "after;";  // must not run once the host is gone
  }
};

eng::TaskHostGuard TaskHostGuardOf(const Host& host) {
  return eng::TaskHostGuard(
      host.alive, [](const void* p) noexcept { return *static_cast<const bool*>(p); }, nullptr);
}

}  // namespace hosttest

TEST(TaskHost, MemberTaskEndsCanceledWithoutRunningMoreCodeOnceItsHostIsGone) {
  eng::LogCapture log;
  hosttest::Host host;
  eng::CompletionSource<> gate;
  auto task = host.Run(gate.Task());
  std::string awaiterSaw;
  auto awaitTask = [&]() -> eng::Task<> {
    try {
      co_await task;
      awaiterSaw = "ok";
    } catch (const eng::OperationCanceled&) {
      awaiterSaw = "canceled";
    }
  };
  auto awaiter = awaitTask();
  *host.alive = false;  // destroyed mid-wait
  gate.SetResult();
  EXPECT_EQ(host.trace, "before;");
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_EQ(awaiterSaw, "canceled");
  EXPECT_EQ(log.Entries().size(), 0u);
}

TEST(TaskHost, MemberTaskRunsOnWhileItsHostLives) {
  hosttest::Host host;
  eng::CompletionSource<> gate;
  auto task = host.Run(gate.Task());
  gate.SetResult();
  EXPECT_EQ(host.trace, "before;after;");
  EXPECT_TRUE(task.IsCompletedSuccessfully());
}
