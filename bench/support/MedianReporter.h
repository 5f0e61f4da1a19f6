#pragma once
// Console output plus the CPU time per iteration of every run, for ratios printed after the
// runs: the median of the repetitions when there are several, else the one run. CPU time,
// since the benchmarks run on shared machines and each is single-threaded.
#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bench {

class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.error_occurred) continue;
      const std::string name = r.run_name.str();
      if (r.run_type == Run::RT_Iteration && !medians_.count(name)) times_[name] = r.GetAdjustedCPUTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times_[name] = r.GetAdjustedCPUTime();
        medians_.insert(name);
      }
    }
  }

  // The time of the run with this name, if it ran without error.
  [[nodiscard]] std::optional<double> Time(const std::string& name) const {
    auto it = times_.find(name);
    if (it == times_.end()) return std::nullopt;
    return it->second;
  }
  // ours / theirs, if both ran.
  [[nodiscard]] std::optional<double> Ratio(const std::string& ours, const std::string& theirs) const {
    auto a = Time(ours), b = Time(theirs);
    if (!a || !b) return std::nullopt;
    return *a / *b;
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace bench
