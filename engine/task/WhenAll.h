#pragma once
// eng::WhenAll: a task that completes when every given task has completed. It fails with the
// first failure in argument order (after all have completed), else is cancelled when any was.
#include <exception>
#include <vector>

#include "engine/task/Task.h"

namespace eng {

namespace task_detail {
struct Outcome {
  std::exception_ptr failure;
  bool canceled = false;
  void Note(std::exception_ptr error, bool cancel) {
    if (cancel)
      canceled = true;
    else if (!failure)
      failure = std::move(error);
  }
  void Throw() const {
    if (failure) std::rethrow_exception(failure);
    if (canceled) throw OperationCanceled();
  }
};
template <class T>
Task<> AsVoid(Task<T> task) {
  co_await task;
}
}  // namespace task_detail

inline Task<> WhenAll(std::vector<Task<>> tasks) {
  task_detail::Outcome outcome;
  for (auto& task : tasks) {
    try {
      co_await task;
    } catch (const OperationCanceled&) {
      outcome.Note(nullptr, true);
    } catch (...) {
      outcome.Note(std::current_exception(), false);
    }
  }
  outcome.Throw();
}

template <class T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  task_detail::Outcome outcome;
  std::vector<T> results;
  results.reserve(tasks.size());
  for (auto& task : tasks) {
    try {
      results.push_back(co_await task);
    } catch (const OperationCanceled&) {
      outcome.Note(nullptr, true);
    } catch (...) {
      outcome.Note(std::current_exception(), false);
    }
  }
  outcome.Throw();
  co_return results;
}

template <class... Ts>
requires(sizeof...(Ts) > 0) Task<> WhenAll(Task<Ts>... tasks) {
  std::vector<Task<>> all;
  all.reserve(sizeof...(Ts));
  (all.push_back(task_detail::AsVoid(std::move(tasks))), ...);
  return WhenAll(std::move(all));
}

}  // namespace eng
