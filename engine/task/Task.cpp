/*
 * Rethrows a task's stored failure to learn its type, since an exception_ptr cannot be inspected
 * directly, then logs it with the given context.
 */
#include "engine/task/Task.h"

#include "engine/core/Log.h"

namespace eng::task_detail {

void LogUnobserved(const std::exception_ptr& error, const Object* context) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    Log::Exception(e, context);
  } catch (...) {
    Log::Write(LogType::Exception, "System.Exception: unknown failure in a task", context);
  }
}

}  // namespace eng::task_detail
