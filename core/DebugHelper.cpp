/*
 * Times actions with a stopwatch and logs the results, either at once or as statistics gathered
 * per group, and reports call sites as names or hashes. A grouped run appends one value to each of
 * two tables, which the group log later reduces to minimum, maximum and average. The tables last
 * for the whole run and grow with each grouped timing until they are reset.
 */
#include "core/DebugHelper.h"

#include <algorithm>

#include "core/Extensions/StringExtension.h"
#include "core/VexaLogger.h"
#include "engine/platform/DebugDraw.h"
#include "engine/platform/Stopwatch.h"
#include "engine/text/Format.h"

namespace vexa {

namespace {
// Collections are the runtime's; here they cost nothing and do nothing.
void CollectGarbage() {}

// A negative depth also ends in the "cannot find method" text.
std::string NameAt(int32_t depth, const char* self, const CallSite& site) {
  if (depth == 0) return self;
  if (depth == 1) return site.function;
  return DebugHelper::kCannotFindMethod;
}

struct Stats {
  float min, max, avg;
};
Stats Of(const std::vector<float>& values) {
  // Without values the min and max iterators would be the end iterator, which must not be
  // dereferenced.
  if (values.empty()) return {0.f, 0.f, 0.f};
  // Summed in double so that a long series of floats loses little precision; 10, 20 and 60 average
  // to 30.
  double sum = 0.0;
  for (float v : values) sum += v;
  return {*std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()),
          static_cast<float>(sum / static_cast<double>(values.size()))};
}
}  // namespace

eng::Dictionary<std::string, std::vector<float>>& DebugHelper::Ticks() {
  static eng::Dictionary<std::string, std::vector<float>> ticks;
  return ticks;
}

eng::Dictionary<std::string, std::vector<float>>& DebugHelper::Milliseconds() {
  static eng::Dictionary<std::string, std::vector<float>> milliseconds;
  return milliseconds;
}

std::string DebugHelper::TimeMethod(const std::function<void()>& action) {
  CollectGarbage();
  CollectGarbage();
  eng::Stopwatch watch = eng::Stopwatch::StartNew();
  action();
  watch.Stop();
  return "Tick: " + std::to_string(watch.ElapsedTicks()) +
         " Ms: " + std::to_string(watch.ElapsedMilliseconds());
}

int64_t DebugHelper::TimeMethodTick(const std::function<void()>& action) {
  eng::Stopwatch watch = eng::Stopwatch::StartNew();
  action();
  watch.Stop();
  return watch.ElapsedTicks();
}

int64_t DebugHelper::TimeMethodTickWithGC(const std::function<void()>& action) {
  CollectGarbage();
  CollectGarbage();
  return TimeMethodTick(action);
}

// The group's lists are touched only after the action has returned, so an action that throws
// records nothing, and one that times the same group itself has its inner run stored first.
void DebugHelper::TimeMethod(const std::function<void()>& action, const std::string& group) {
  eng::Stopwatch watch = eng::Stopwatch::StartNew();
  action();
  watch.Stop();
  // Both tables gain a group together and are cleared together, so checking one answers for both.
  // Their lists stay equally long, with the same index meaning the same run.
  if (!Ticks().ContainsKey(group)) {
    Ticks().Add(group, {});
    Milliseconds().Add(group, {});
  }
  Ticks().At(group).push_back(static_cast<float>(watch.ElapsedTicks()));
  // Whole milliseconds: a run shorter than one is stored as 0, and only the tick list shows its
  // length.
  Milliseconds().At(group).push_back(static_cast<float>(watch.ElapsedMilliseconds()));
}

void DebugHelper::TimeMethodLog(const std::string& group) {
  // Checked first so that both At calls below find their group.
  if (!Ticks().ContainsKey(group)) {
    VexaLogger::Log("Invalid group");
    return;
  }
  const std::vector<float>& ticks = Ticks().At(group);
  const Stats t = Of(ticks);
  const Stats ms = Of(Milliseconds().At(group));
  VexaLogger::LogFormat("{0}: Count: {1}", group, static_cast<int32_t>(ticks.size()));
  VexaLogger::LogFormat("Ticks: Min: {0}, Max: {1}, Avg: {2}", t.min, t.max, t.avg);
  VexaLogger::LogFormat("Milliseconds: Min: {0}, Max: {1}, Avg: {2}", ms.min, ms.max, ms.avg);
}

// The message is joined to the timing without a separator, so the caller supplies any space or
// colon.
void DebugHelper::TimeMethodLog(const std::function<void()>& action, const std::string& debugMessage) {
  VexaLogger::Log(debugMessage + TimeMethod(action));
}

void DebugHelper::LogMethodName(CallSite site) { VexaLogger::Log(std::string(site.function)); }

void DebugHelper::LogMethodName(const eng::Object* sceneObject, CallSite site) {
  VexaLogger::Log(std::string(site.function), sceneObject);
}

void DebugHelper::LogMethodName(const std::string& additionalMessage, CallSite site) {
  VexaLogger::Log(std::string(site.function) + ": " + additionalMessage);
}

void DebugHelper::LogMethodName(const std::string& additionalMessage, const eng::Object* sceneObject,
                                CallSite site) {
  VexaLogger::Log(std::string(site.function) + ": " + additionalMessage, sceneObject);
}

// Unlike the overloads above, an empty message leaves out the ": " as well.
void DebugHelper::LogMethodName(int32_t backFrameCount, const std::string& additionalMessage, CallSite site) {
  std::string text = NameAt(backFrameCount, "LogMethodName", site);
  if (!additionalMessage.empty()) text += ": " + additionalMessage;
  VexaLogger::Log(text);
}

std::string DebugHelper::CurrentMethodName(int32_t backstep, CallSite site) {
  return NameAt(backstep, "CurrentMethodName", site);
}

// The result is a hash of file and line, not a line number, and the depth has no effect. Two calls
// on the same source line get the same value, and editing the file above a call changes its value.
int32_t DebugHelper::GetLineNumber(int32_t /*stackBack*/, CallSite site) {
  return StringExtension::GetStableHashCode(std::string(site.file) + ":" + std::to_string(site.line));
}

void DebugHelper::ClearConsole() { eng::Debug::ClearDeveloperConsole(); }

// Both tables must be cleared together: a group left only in Milliseconds would be added there a
// second time by the next grouped timing.
void DebugHelper::ResetForTests() {
  Ticks().Clear();
  Milliseconds().Clear();
}

}  // namespace vexa
