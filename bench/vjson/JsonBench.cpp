// Reads and writes one ~1 MB JSON document with the reader / writer and with nlohmann-json, then
// prints the speed ratios (nlohmann time / our time: above 1.0 means we are faster).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "vjson/JsonReader.h"
#include "vjson/JsonWriter.h"

namespace {

// A save-file-like document: records with names (some non-ASCII), counters, fractions, flags,
// nested lists and objects.
const std::string& Document() {
  static const std::string text = [] {
    vexa::JsonWriter w;
    w.WriteArrayStart();
    uint32_t seed = 12345;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return seed >> 8;
    };
    for (int i = 0; w.ToString().size() < 1000000; ++i) {
      w.WriteObjectStart();
      w.WritePropertyName("id");
      w.Write(i);
      w.WritePropertyName("name");
      w.Write((i % 7 == 0 ? std::string("Sz\xC3\xA9p ") : std::string("Level ")) +
              std::to_string(next() % 1000));
      w.WritePropertyName("score");
      w.Write(static_cast<int64_t>(next()) * 1000);
      w.WritePropertyName("ratio");
      w.Write(static_cast<double>(next() % 100000) / 977.0);
      w.WritePropertyName("done");
      w.Write(next() % 2 == 0);
      w.WritePropertyName("tags");
      w.WriteArrayStart();
      for (uint32_t k = 0, n = next() % 5; k < n; ++k) w.Write("tag" + std::to_string(k));
      w.WriteArrayEnd();
      w.WritePropertyName("pos");
      w.WriteObjectStart();
      w.WritePropertyName("x");
      w.Write(static_cast<float>(next() % 1000) * 0.25f);
      w.WritePropertyName("y");
      w.Write(static_cast<float>(next() % 1000) * -0.5f);
      w.WriteObjectEnd();
      w.WritePropertyName("note");
      w.Write(std::optional<std::string>());
      w.WriteObjectEnd();
    }
    w.WriteArrayEnd();
    return w.ToString();
  }();
  return text;
}

struct Token {
  vexa::JsonToken kind;
  vexa::JsonValue value;
};

const std::vector<Token>& Tokens() {
  static const std::vector<Token> tokens = [] {
    std::vector<Token> t;
    vexa::JsonReader r(Document());
    while (r.Read()) t.push_back({r.Token(), r.Value()});
    return t;
  }();
  return tokens;
}

void Replay(vexa::JsonWriter& w, const std::vector<Token>& tokens) {
  for (const Token& t : tokens) {
    switch (t.kind) {
      case vexa::JsonToken::ObjectStart:
        w.WriteObjectStart();
        break;
      case vexa::JsonToken::ObjectEnd:
        w.WriteObjectEnd();
        break;
      case vexa::JsonToken::ArrayStart:
        w.WriteArrayStart();
        break;
      case vexa::JsonToken::ArrayEnd:
        w.WriteArrayEnd();
        break;
      case vexa::JsonToken::PropertyName:
        w.WritePropertyName(std::get<std::string>(t.value));
        break;
      case vexa::JsonToken::String:
        w.Write(std::get<std::string>(t.value));
        break;
      case vexa::JsonToken::Int:
        w.Write(std::get<int32_t>(t.value));
        break;
      case vexa::JsonToken::Long:
        w.Write(std::get<int64_t>(t.value));
        break;
      case vexa::JsonToken::Double:
        w.Write(std::get<double>(t.value));
        break;
      case vexa::JsonToken::Boolean:
        w.Write(std::get<bool>(t.value));
        break;
      default:
        w.Write(std::optional<std::string>());
        break;
    }
  }
}

void BM_VjsonRead(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    vexa::JsonReader r(text);
    size_t n = 0;
    while (r.Read()) ++n;
    benchmark::DoNotOptimize(n);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_VjsonRead)->Unit(benchmark::kMillisecond);

void BM_NlohmannParse(benchmark::State& state) {
  const std::string& text = Document();
  for (auto _ : state) {
    auto j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_NlohmannParse)->Unit(benchmark::kMillisecond);

void BM_VjsonWrite(benchmark::State& state) {
  const std::vector<Token>& tokens = Tokens();
  std::string text;  // the writer appends here; emptied (capacity kept) per run
  vexa::JsonWriter w(text);
  for (auto _ : state) {
    text.clear();
    w.Reset(false);
    Replay(w, tokens);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_VjsonWrite)->Unit(benchmark::kMillisecond);

void BM_NlohmannDump(benchmark::State& state) {
  const auto j = nlohmann::json::parse(Document());
  size_t bytes = 0;
  for (auto _ : state) {
    std::string s = j.dump();
    bytes = s.size();
    benchmark::DoNotOptimize(s);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NlohmannDump)->Unit(benchmark::kMillisecond);

// Console output plus the time per run, for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The median of the repetitions when there are several, else the one run.
    for (const Run& r : runs) {
      if (r.run_type == Run::RT_Iteration && !medians_.count(r.run_name.str()))
        times_[r.run_name.str()] = r.GetAdjustedRealTime();
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median") {
        times_[r.run_name.str()] = r.GetAdjustedRealTime();
        medians_.insert(r.run_name.str());
      }
    }
  }
  void Ratio(const char* what, const char* ours, const char* theirs) const {
    auto a = times_.find(ours), b = times_.find(theirs);
    if (a == times_.end() || b == times_.end()) return;
    std::printf("%s ratio (nlohmann / vjson): %.2f\n", what, b->second / a->second);
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // Five repetitions by default: the ratios use their medians (a shared machine is noisy).
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=5";
  bool given = false;
  for (int i = 1; i < argc; ++i) given |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  if (!given) args.push_back(reps.data());
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  std::printf("document: %zu bytes, %zu tokens\n", Document().size(), Tokens().size());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.Ratio("read", "BM_VjsonRead", "BM_NlohmannParse");
  reporter.Ratio("write", "BM_VjsonWrite", "BM_NlohmannDump");
  benchmark::Shutdown();
  return 0;
}
