// Application facts and requests, screen, stopwatch, and the current-services switch.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Exceptions.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Stopwatch.h"

namespace {

using namespace eng;

TEST(PlatformServices, CurrentFollowsTheInstalledWorldAndFallsBack) {
  // Taken with nothing installed by this test, to compare by address once the others are gone.
  PlatformServices& fallback = PlatformServices::Current();
  {
    PlatformServices mine;
    PlatformServices::Scope scope(mine);
    EXPECT_EQ(&PlatformServices::Current(), &mine);
    // The shared random source also follows the installed services.
    EXPECT_EQ(&Random::Shared(), &mine.random());
  }
  EXPECT_EQ(&PlatformServices::Current(), &fallback);
  {
    // Destroyed while still current: no dangling current instance.
    auto* leaked = new PlatformServices;
    // Install has no scope to undo it, so the destructor itself must switch back to the fallback.
    PlatformServices::Install(leaked);
    delete leaked;
    EXPECT_EQ(&PlatformServices::Current(), &fallback);
  }
}

TEST(PlatformServices, PersistentDataPathComesFromTheEnvironment) {
  ::setenv("DUZE_DATA_DIR", "/tmp/duze-env-test/data", 1);
  // New services are built after each change to the environment. DUZE_DATA_DIR is used as it
  // stands, XDG_DATA_HOME gets "/duze" added, and HOME gets "/.local/share/duze".
  PlatformServices a;
  EXPECT_EQ(a.application().persistentDataPath(), "/tmp/duze-env-test/data");
  ::unsetenv("DUZE_DATA_DIR");
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  PlatformServices b;
  EXPECT_EQ(b.application().persistentDataPath(), "/tmp/xdg-test/duze");
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/someone", 1);
  PlatformServices c;
  EXPECT_EQ(c.application().persistentDataPath(), "/home/someone/.local/share/duze");
  // A path set by hand replaces the one taken from the environment.
  c.SetPersistentDataPath("/tmp/other");
  PlatformServices::Scope scope(c);
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/other");
}

TEST(PlatformServices, ApplicationRequestsAreRecorded) {
  PlatformServices s;
  PlatformServices::Scope scope(s);
  EXPECT_FALSE(Application::isEditor());
  // The default platform is Android, whatever machine runs the test.
  EXPECT_EQ(Application::platform(), RuntimePlatform::Android);
  EXPECT_FALSE(Application::isDevelopmentBuild());
  s.application().SetDevelopmentBuild(true);
  EXPECT_TRUE(Application::isDevelopmentBuild());
  s.application().SetCommandLineArgs({"duze", "-releaseType", "beta"});
  // Index 0 holds the program's name, so the value after "-releaseType" is at 2.
  EXPECT_EQ(Application::GetCommandLineArgs().at(2), "beta");
  Application::OpenURL("https://example.invalid/store");
  EXPECT_EQ(s.application().openedUrls(), std::vector<std::string>{"https://example.invalid/store"});
  EXPECT_FALSE(s.application().quitRequested());
  // Quit only notes the request and the exit code, and the test carries on.
  Application::Quit(3);
  EXPECT_TRUE(s.application().quitRequested());
  EXPECT_EQ(s.application().quitExitCode(), 3);
  EXPECT_EQ(Application::streamingAssetsPath(), Application::dataPath() + "/streaming");
}

TEST(PlatformServices, ScreenDefaultsAndSettings) {
  PlatformServices s;
  PlatformServices::Scope scope(s);
  EXPECT_EQ(Screen::width(), 1920);
  EXPECT_EQ(Screen::height(), 1080);
  s.screen().SetResolutions({{1280, 720, 60}, {2400, 1080, 120}});
  s.screen().SetRefreshRate(120);
  EXPECT_EQ(Screen::resolutions().size(), 2u);
  // The size stays at the default 1920 by 1080 with the new rate of 120; it is not picked from the
  // list set above.
  EXPECT_EQ(Screen::currentResolution(), (Resolution{1920, 1080, 120}));
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::sleepTimeout(), -1);
}

TEST(Stopwatch, RunsOnTheInjectedClock) {
  PlatformServices s;
  PlatformServices::Scope scope(s);
  // A manual clock stands still until advanced. Its starting value of 5 seconds must not show in
  // the watch, which counts from its own start.
  s.clock().UseManual(5'000'000'000);
  Stopwatch watch = Stopwatch::StartNew();
  EXPECT_EQ(watch.ElapsedMilliseconds(), 0);
  s.clock().Advance(0.25);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 250);
  watch.Stop();
  s.clock().Advance(1.0);
  EXPECT_EQ(watch.ElapsedMilliseconds(), 250);  // stopped time does not count
  // Start resumes and keeps the 250 ms already counted; Restart below goes back to zero.
  watch.Start();
  s.clock().AdvanceNanoseconds(1'500'000);
  // 250 ms and 1.5 ms make 251.5 ms, cut down to whole milliseconds.
  EXPECT_EQ(watch.ElapsedMilliseconds(), 251);
  // A tick is 100 ns, so 251,500,000 ns is 2,515,000 ticks and the half millisecond is kept.
  EXPECT_EQ(watch.ElapsedTicks(), 2'515'000);
  watch.Restart();
  EXPECT_EQ(watch.ElapsedNanoseconds(), 0);
  // Manual time cannot run backwards.
  EXPECT_THROW(s.clock().AdvanceNanoseconds(-1), ArgumentOutOfRange);
  s.clock().UseReal();
  // Only a manual clock can be moved by hand.
  EXPECT_THROW(s.clock().Advance(1.0), InvalidOperation);
}

}  // namespace
