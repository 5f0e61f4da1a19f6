/*
 * Draws integers, floats and points from a four-word xorshift state. The scalar and circle draws
 * look in the script queue first, and a scripted result leaves the generator state untouched.
 * Otherwise NextUInt advances the state, and NextUnit turns its low bits into the unit float that
 * the float and point draws are built from. A seed repeats its sequence only when the same draws
 * are made in the same order, because they all share that one state.
 */
#include "engine/math/Random.h"

#include <cmath>
#include <string>

#include "engine/core/Exceptions.h"
#include "engine/text/NumberText.h"

namespace eng {

namespace {
[[noreturn]] void BadScript(double v, const std::string& range) {
  throw InvalidOperation("Scripted random value " + text::DoubleToString(v) + " is outside " + range);
}
std::string RangeText(double a, double b, const char* open, const char* close) {
  return open + text::DoubleToString(a) + ", " + text::DoubleToString(b) + close;
}
}  // namespace

// Each word is derived from the one before with wrapping unsigned arithmetic. Seed 0 gives s1 = 1,
// so the state is never all zero, which xorshift could not leave.
void Random::InitState(int32_t seed) {
  state_.s0 = static_cast<uint32_t>(seed);
  state_.s1 = state_.s0 * 1812433253u + 1u;
  state_.s2 = state_.s1 * 1812433253u + 1u;
  state_.s3 = state_.s2 * 1812433253u + 1u;
}

uint32_t Random::NextUInt() {
  uint32_t t = state_.s0;
  t ^= t << 11;
  t ^= t >> 8;
  state_.s0 = state_.s1;
  state_.s1 = state_.s2;
  state_.s2 = state_.s3;
  state_.s3 = state_.s3 ^ (state_.s3 >> 19) ^ t;
  return state_.s3;
}

// 23 random bits over 2^23 - 1 steps, so both 0 and 1 occur.
float Random::NextUnit() { return static_cast<float>(NextUInt() & 0x7FFFFFu) / 8388607.f; }

// Leaves out unchanged when the queue is empty. The value is removed before the caller checks it,
// so a rejected value is not offered again.
bool Random::TakeScripted(double& out) {
  if (script_.empty()) return false;
  out = script_.front();
  script_.pop_front();
  return true;
}

void Random::Script(std::initializer_list<double> values) { script_.insert(script_.end(), values); }

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
  double scripted = 0.0;
  if (TakeScripted(scripted)) {
    const int64_t lo = minInclusive, hi = maxExclusive;
    const bool ok = lo == hi  ? scripted == static_cast<double>(lo)
                    : lo < hi ? (scripted >= static_cast<double>(lo) && scripted < static_cast<double>(hi))
                              : (scripted > static_cast<double>(hi) && scripted <= static_cast<double>(lo));
    // Only whole numbers pass: Range(1, 4) accepts 1, 2 and 3, Range(4, 1) accepts 4, 3 and 2, and
    // 2.5 throws in both.
    if (!ok || scripted != std::floor(scripted)) {
      BadScript(scripted, lo <= hi ? RangeText(static_cast<double>(lo), static_cast<double>(hi), "[", ")")
                                   : RangeText(static_cast<double>(hi), static_cast<double>(lo), "(", "]"));
    }
    return static_cast<int32_t>(scripted);
  }
  // Returns without advancing the state, and keeps a zero span away from the modulo below.
  if (minInclusive == maxExclusive) return minInclusive;
  if (minInclusive < maxExclusive) {
    // Unsigned subtraction holds spans too wide for int32_t. Range(-2, 3) has span 5, so offsets 0
    // to 4 give -2 to 2.
    const uint32_t span = static_cast<uint32_t>(maxExclusive) - static_cast<uint32_t>(minInclusive);
    return static_cast<int32_t>(static_cast<uint32_t>(minInclusive) + NextUInt() % span);
  }
  // Counts down from the inclusive end: Range(5, 2) has span 3 and gives 5, 4 or 3.
  const uint32_t span = static_cast<uint32_t>(minInclusive) - static_cast<uint32_t>(maxExclusive);
  return static_cast<int32_t>(static_cast<uint32_t>(minInclusive) - NextUInt() % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
  double scripted = 0.0;
  if (TakeScripted(scripted)) {
    const double lo = std::fmin(minInclusive, maxInclusive), hi = std::fmax(minInclusive, maxInclusive);
    // Narrowed before the check because the bounds are floats: a scripted 0.1 is below 0.1f as a
    // double but equal to it as a float.
    const auto f = static_cast<float>(scripted);
    // The negated form also rejects NaN, which fails both comparisons.
    if (!(f >= lo && f <= hi)) BadScript(scripted, RangeText(lo, hi, "[", "]"));
    return f;
  }
  const float t = NextUnit();
  // Exact at both ends: t = 0 gives min, t = 1 gives max.
  return (1.f - t) * minInclusive + t * maxInclusive;
}

float Random::value() {
  double scripted = 0.0;
  if (TakeScripted(scripted)) {
    const auto f = static_cast<float>(scripted);
    if (!(f >= 0.f && f <= 1.f)) BadScript(scripted, "[0, 1]");
    return f;
  }
  return NextUnit();
}

Vector2 Random::insideUnitCircle() {
  double sx = 0.0;
  if (TakeScripted(sx)) {
    double sy = 0.0;
    if (!TakeScripted(sy)) throw InvalidOperation("Scripted insideUnitCircle needs two values (x, y)");
    const Vector2 p{static_cast<float>(sx), static_cast<float>(sy)};
    if (!(p.sqrMagnitude() <= 1.f)) BadScript(std::sqrt(sx * sx + sy * sy), "the unit circle");
    return p;
  }
  const float angle = NextUnit() * 2.f * Mathf::PI;
  // Area grows with the square of the radius, so the root keeps the density even: a draw of 0.25
  // gives radius 0.5, which encloses a quarter of the disc.
  const float radius = Mathf::Sqrt(NextUnit());
  return {radius * Mathf::Cos(angle), radius * Mathf::Sin(angle)};
}

Vector3 Random::onUnitSphere() {
  // Equal slices of height cover equal areas of a sphere, so a uniform z with a uniform angle is
  // uniform over the surface.
  const float zc = NextUnit() * 2.f - 1.f;
  const float angle = NextUnit() * 2.f * Mathf::PI;
  const float r = Mathf::Sqrt(Mathf::Max(0.f, 1.f - zc * zc));
  return {r * Mathf::Cos(angle), r * Mathf::Sin(angle), zc};
}

Vector3 Random::insideUnitSphere() {
  const Vector3 dir = onUnitSphere();
  // Volume grows with the cube of the radius, hence the cube root: a draw of 0.125 gives radius
  // 0.5.
  return dir * Mathf::Pow(NextUnit(), 1.f / 3.f);
}

}  // namespace eng
