// The JSON library against nlohmann-json and RapidJSON (full-precision numbers), equal work side
// by side in one run, on the three public benchmark documents (found beside the repository in
// shared/bench-data/, or in the folder DUZE_BENCH_DATA names; skipped with a message when absent)
// and on a generated 1 MB save-file-like document:
//   parse   text -> tree: JsonMapper::ToObject / json::parse / Document::Parse
//   tokens  text -> token stream: a JsonReader::Read loop / sax_parse and Reader::Parse into
//           handlers that do nothing
//   write   tree -> compact text: JsonData::ToJson (its cached text dropped first) / dump() /
//           Writer over a StringBuffer
//   memory  heap bytes per tree node, the peak while parsing and what the tree keeps
// After the runs it prints every ratio as project CPU time / peer CPU time (below 1.0: we are
// faster), from the medians of the repetitions.
#include <benchmark/benchmark.h>
#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/support/AllocationCounter.h"
#include "bench/support/MedianReporter.h"
#include "vjson/JsonData.h"
#include "vjson/JsonMapper.h"
#include "vjson/JsonReader.h"
#include "vjson/JsonWriter.h"

namespace {

// A save-file-like document: records with names (some non-ASCII), counters, fractions, flags,
// nested lists and objects.
std::string SaveDocument() {
  std::string text;
  vexa::JsonWriter w(text);  // written into text, so its size is known without a copy
  w.WriteArrayStart();
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int i = 0; text.size() < 1000000; ++i) {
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
  return text;
}

std::optional<std::string> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Document {
  std::string name;
  std::string text;
};

std::vector<Document>& Documents() {
  static std::vector<Document> docs = [] {
    std::vector<Document> d;
    const char* given = std::getenv("DUZE_BENCH_DATA");  // another folder (a worktree elsewhere)
    const std::string dir =
        given ? std::string(given) + "/" : std::string(DUZE_SOURCE_DIR) + "/../shared/bench-data/";
    for (const char* name : {"canada", "citm_catalog", "twitter"}) {
      if (auto text = ReadFile(dir + name + ".json"))
        d.push_back({name, std::move(*text)});
      else
        std::printf("skipped %s: %s%s.json is absent\n", name, dir.c_str(), name);
    }
    d.push_back({"save1mb", SaveDocument()});
    return d;
  }();
  return docs;
}

// RapidJSON's blocks through the counted global operators, so its memory is measured like ours.
struct CountedAllocator {
  static const bool kNeedFree = true;
  void* Malloc(size_t size) { return size ? ::operator new(size) : nullptr; }
  void* Realloc(void* original, size_t originalSize, size_t newSize) {
    if (newSize == 0) {
      Free(original);
      return nullptr;
    }
    void* fresh = ::operator new(newSize);
    if (original) std::memcpy(fresh, original, originalSize < newSize ? originalSize : newSize);
    Free(original);
    return fresh;
  }
  static void Free(void* p) { ::operator delete(p); }
};
using RapidDocument =
    rapidjson::GenericDocument<rapidjson::UTF8<>, rapidjson::MemoryPoolAllocator<CountedAllocator>,
                               CountedAllocator>;
constexpr unsigned kRapidFlags = rapidjson::kParseFullPrecisionFlag;

// Handlers that accept every event and keep nothing.
struct NullSax {
  using json = nlohmann::json;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t&) { return true; }
  bool binary(json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(json::string_t&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};
struct NullRapidHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, NullRapidHandler> {};

void Bytes(benchmark::State& state, const Document& d) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(d.text.size()));
}

void ParseVjson(benchmark::State& state, const Document& d) {
  for (auto _ : state) {
    auto tree = vexa::JsonMapper::ToObject(d.text);
    benchmark::DoNotOptimize(tree.get());
  }
  Bytes(state, d);
}
void ParseNlohmann(benchmark::State& state, const Document& d) {
  for (auto _ : state) {
    auto tree = nlohmann::json::parse(d.text);
    benchmark::DoNotOptimize(tree);
  }
  Bytes(state, d);
}
void ParseRapid(benchmark::State& state, const Document& d) {
  for (auto _ : state) {
    RapidDocument tree;
    tree.Parse<kRapidFlags>(d.text.c_str());
    if (tree.HasParseError()) state.SkipWithError("RapidJSON could not parse the document");
    benchmark::DoNotOptimize(&tree);
  }
  Bytes(state, d);
}

void TokensVjson(benchmark::State& state, const Document& d) {
  for (auto _ : state) {
    // The reader owns its text; the peers read the document in place, so the copy is not timed.
    state.PauseTiming();
    std::string text = d.text;
    state.ResumeTiming();
    vexa::JsonReader r(std::move(text));
    size_t n = 0;
    while (r.Read()) ++n;
    benchmark::DoNotOptimize(n);
  }
  Bytes(state, d);
}
void TokensNlohmann(benchmark::State& state, const Document& d) {
  for (auto _ : state) {
    NullSax sax;
    if (!nlohmann::json::sax_parse(d.text, &sax))
      state.SkipWithError("nlohmann-json could not parse the document");
  }
  Bytes(state, d);
}
void TokensRapid(benchmark::State& state, const Document& d) {
  for (auto _ : state) {
    rapidjson::Reader reader;
    rapidjson::StringStream in(d.text.c_str());
    NullRapidHandler handler;
    if (!reader.Parse<kRapidFlags>(in, handler))
      state.SkipWithError("RapidJSON could not parse the document");
  }
  Bytes(state, d);
}

void WriteVjson(benchmark::State& state, const Document& d) {
  auto tree = vexa::JsonMapper::ToObject(d.text);
  for (auto _ : state) {
    tree->Set(0, tree->Get(0));  // a change: the cached text is dropped
    std::string text = tree->ToJson();
    benchmark::DoNotOptimize(text.data());
  }
  Bytes(state, d);
}
void WriteNlohmann(benchmark::State& state, const Document& d) {
  const auto tree = nlohmann::json::parse(d.text);
  for (auto _ : state) {
    std::string text = tree.dump();
    benchmark::DoNotOptimize(text.data());
  }
  Bytes(state, d);
}
void WriteRapid(benchmark::State& state, const Document& d) {
  RapidDocument tree;
  tree.Parse<kRapidFlags>(d.text.c_str());
  for (auto _ : state) {
    rapidjson::StringBuffer out;
    rapidjson::Writer<rapidjson::StringBuffer> writer(out);
    tree.Accept(writer);
    benchmark::DoNotOptimize(out.GetString());
  }
  Bytes(state, d);
}

// Heap bytes of one parse: the most in use at once while parsing, and what the tree keeps.
struct Footprint {
  long peak = 0;
  long kept = 0;
};
template <typename Parse>
Footprint Measure(Parse&& parse) {
  bench::ResetPeakBytes();
  const long before = bench::LiveBytes();
  auto tree = parse();
  Footprint f{bench::PeakBytes() - before, bench::LiveBytes() - before};
  benchmark::DoNotOptimize(&tree);
  return f;
}

// Values in the document (containers, scalars and nulls): the tree's nodes.
size_t NodeCount(const std::string& text) {
  vexa::JsonReader r(text);
  size_t n = 0;
  while (r.Read()) {
    const vexa::JsonToken t = r.Token();
    if (t != vexa::JsonToken::PropertyName && t != vexa::JsonToken::ObjectEnd &&
        t != vexa::JsonToken::ArrayEnd)
      ++n;
  }
  return n;
}

const char* const kPeers[] = {"vjson", "nlohmann", "rapidjson"};

// project time / peer time for one kind of work on one document.
void PrintRatios(const bench::MedianReporter& reporter, const char* work, const std::string& doc) {
  const std::string ours = std::string(work) + "/vjson/" + doc;
  if (!reporter.Time(ours)) return;
  std::printf("  %-7s", work);
  for (const char* peer : {"nlohmann", "rapidjson"}) {
    if (auto r = reporter.Ratio(ours, std::string(work) + "/" + peer + "/" + doc))
      std::printf("  vs %-9s %6.2f", peer, *r);
  }
  std::printf("\n");
}

void PrintMemory(const Document& d) {
  const double nodes = static_cast<double>(NodeCount(d.text));
  const Footprint ours = Measure([&] { return vexa::JsonMapper::ToObject(d.text); });
  const Footprint nl = Measure([&] { return nlohmann::json::parse(d.text); });
  const Footprint rj = Measure([&] {
    auto tree = std::make_unique<RapidDocument>();
    tree->Parse<kRapidFlags>(d.text.c_str());
    return tree;
  });
  std::printf(
      "  memory  bytes per node (peak / kept): vjson %.1f / %.1f, nlohmann %.1f / %.1f, rapidjson %.1f / "
      "%.1f\n",
      ours.peak / nodes, ours.kept / nodes, nl.peak / nodes, nl.kept / nodes, rj.peak / nodes,
      rj.kept / nodes);
  std::printf("  memory  peak  vs nlohmann %6.2f  vs rapidjson %6.2f\n",
              static_cast<double>(ours.peak) / nl.peak, static_cast<double>(ours.peak) / rj.peak);
  std::printf("  memory  kept  vs nlohmann %6.2f  vs rapidjson %6.2f\n",
              static_cast<double>(ours.kept) / nl.kept, static_cast<double>(ours.kept) / rj.kept);
}

using Body = void (*)(benchmark::State&, const Document&);
struct Work {
  const char* name;
  Body bodies[3];
};
const Work kWork[] = {
    {"parse", {ParseVjson, ParseNlohmann, ParseRapid}},
    {"tokens", {TokensVjson, TokensNlohmann, TokensRapid}},
    {"write", {WriteVjson, WriteNlohmann, WriteRapid}},
};

}  // namespace

int main(int argc, char** argv) {
  // Five repetitions, interleaved at random, by default: the ratios use their medians (a shared
  // machine is noisy).
  std::vector<char*> args(argv, argv + argc);
  std::string reps = "--benchmark_repetitions=5";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  bool given = false;
  for (int i = 1; i < argc; ++i) given |= std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0;
  if (!given) {
    args.push_back(reps.data());
    args.push_back(interleave.data());
  }
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  for (const Document& d : Documents()) {
    for (const Work& w : kWork) {
      for (int p = 0; p < 3; ++p) {
        Body body = w.bodies[p];
        benchmark::RegisterBenchmark((std::string(w.name) + "/" + kPeers[p] + "/" + d.name).c_str(),
                                     [body, &d](benchmark::State& s) { body(s, d); })
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  bench::MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nproject time / peer time (below 1.0: faster), project memory / peer memory:\n");
  for (const Document& d : Documents()) {
    std::printf("%s (%zu bytes):\n", d.name.c_str(), d.text.size());
    for (const Work& w : kWork) PrintRatios(reporter, w.name, d.name);
    PrintMemory(d);
  }
  benchmark::Shutdown();
  return 0;
}
