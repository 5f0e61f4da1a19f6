#pragma once
// The device screen of one world: size in pixels, supported resolutions with their refresh
// rates, and the sleep time-out. Tests set these; the defaults are a 1920 x 1080 phone at 60 Hz.
#include <vector>

namespace eng {

struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 0;  // whole hertz
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

// Values of the sleep time-out besides a number of seconds.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class ScreenState {
 public:
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] float dpi() const { return dpi_; }
  [[nodiscard]] const std::vector<Resolution>& resolutions() const { return resolutions_; }
  [[nodiscard]] Resolution currentResolution() const { return {width_, height_, refreshRate_}; }
  [[nodiscard]] int sleepTimeout() const { return sleepTimeout_; }

  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void SetDpi(float dpi) { dpi_ = dpi; }
  void SetResolutions(std::vector<Resolution> list) { resolutions_ = std::move(list); }
  void SetRefreshRate(int hz) { refreshRate_ = hz; }
  void SetSleepTimeout(int value) { sleepTimeout_ = value; }

 private:
  int width_ = 1920;
  int height_ = 1080;
  float dpi_ = 440.f;
  int refreshRate_ = 60;
  std::vector<Resolution> resolutions_{{1920, 1080, 60}};
  int sleepTimeout_ = SleepTimeout::SystemSetting;
};

}  // namespace eng
