// The byte serializer against the generated code of the protocol-buffer compiler on an equal
// message (BenchRecord.proto holds the same 20 fields, and the same ones are set). Each
// benchmark runs both in one loop, interleaved in batches, and reports the time of each per
// message and their ratio (ours / generated; the goal is 1.0 or less).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchRecord.pb.h"
#include "bench/byteserializer/BenchRecord.h"
#include "engine/meta/TypeOf.h"

namespace {

using BS = vexa::ByteSerializer;
using Clock = std::chrono::steady_clock;
constexpr int kBatch = 1000;

void SetPoint(duzebench::Point& to, const bench::Point& p) {
  // Only what the hand-written handler writes: its zero coordinates are left out.
  if (p.x != 0.f) to.set_x(p.x);
  if (p.y != 0.f) to.set_y(p.y);
  if (p.z != 0.f) to.set_z(p.z);
}

duzebench::Record Generated(const bench::Record& r) {
  duzebench::Record m;
  m.set_id(r.id);
  m.set_score(r.score);
  m.set_delta(r.delta);
  m.set_flags(r.flags);
  m.set_stamp(r.stamp);
  m.set_offset(r.offset);
  m.set_level(r.level);
  m.set_active(r.active);
  m.set_hidden(r.hidden);
  m.set_speed(r.speed);
  m.set_angle(r.angle);
  m.set_health(r.health);
  m.set_fixed_key(r.fixedKey);
  m.set_name(r.name);
  m.set_tag(r.tag);
  if (r.note) m.set_note(*r.note);
  SetPoint(*m.mutable_position(), r.position);
  SetPoint(*m.mutable_velocity(), r.velocity);
  m.mutable_long_text()->set_text(r.longText);
  m.set_mask(r.mask);
  return m;
}

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void Report(benchmark::State& state, double ours, double generated, double batches) {
  const double per = 1e9 / (batches * kBatch);
  state.counters["ours_ns"] = ours * per;
  state.counters["protobuf_ns"] = generated * per;
  state.counters["ratio"] = ours / generated;
}

void BM_EncodeAgainstProtobuf(benchmark::State& state) {
  bench::RegisterOnce();
  const bench::Record record = bench::Sample();
  const duzebench::Record message = Generated(record);
  std::vector<unsigned char> out(static_cast<size_t>(message.ByteSizeLong()));
  BS::Serialize(record);  // warms the shared buffer
  double ours = 0, generated = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      BS::Serialize(record);
      benchmark::DoNotOptimize(BS::Buffer.data());
    }
    const auto b = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      // The size pass is part of the generated code's encoding, as it is of ours.
      const size_t size = message.ByteSizeLong();
      message.SerializeWithCachedSizesToArray(out.data());
      benchmark::DoNotOptimize(size);
      benchmark::DoNotOptimize(out.data());
    }
    const auto c = Clock::now();
    ours += Seconds(a, b);
    generated += Seconds(b, c);
  }
  Report(state, ours, generated, static_cast<double>(state.iterations()));
  state.counters["ours_bytes"] = BS::WriteOffset;
  state.counters["protobuf_bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_EncodeAgainstProtobuf);

void BM_DecodeAgainstProtobuf(benchmark::State& state) {
  bench::RegisterOnce();
  const bench::Record sample = bench::Sample();
  const std::vector<std::uint8_t> bytes = BS::SerializeReturn(sample);
  const std::string wire = Generated(sample).SerializeAsString();
  const auto& type = eng::meta::TypeOf<bench::Record>();
  bench::Record record;
  duzebench::Record message;
  double ours = 0, generated = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      BS::Deserialize(BS::Data(bytes), type, static_cast<void*>(&record));
      benchmark::DoNotOptimize(record);
    }
    const auto b = Clock::now();
    for (int i = 0; i < kBatch; ++i) {
      // Into one reused message, as ours reads into one reused record; both keep the storage
      // of their strings.
      message.ParseFromArray(wire.data(), static_cast<int>(wire.size()));
      benchmark::DoNotOptimize(message);
    }
    const auto c = Clock::now();
    ours += Seconds(a, b);
    generated += Seconds(b, c);
  }
  Report(state, ours, generated, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_DecodeAgainstProtobuf);

}  // namespace
