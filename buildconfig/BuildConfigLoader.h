#pragma once
// Loads the catalogue's "preload" data assets once per run and lets each class take its
// instance before any of them finishes its set-up.
#include <optional>

#include "engine/task/CompletionSource.h"
#include "engine/task/Task.h"

namespace vexa {

class BuildConfigLoader {
 public:
  // The first call loads every asset labelled "preload"; hands each IAsyncPreload its own
  // instance (in list order), then calls every ICatalogLoadFinished (same order). Every other
  // call, during or after, waits for that one run and gets its outcome: a failed load or a
  // throwing hook fails every waiting and later caller, and stays failed.
  static eng::Task<> InitializeAsync();

  // Start-up hook at the earliest stage: forgets any earlier run.
  static void EditorInit();

 private:
  static eng::Task<> Run(eng::CompletionSource<> source);
  static inline std::optional<eng::CompletionSource<>> initializeSource;
};

}  // namespace vexa
