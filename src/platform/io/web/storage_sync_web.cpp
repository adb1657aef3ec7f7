#include <emscripten.h>

#include "platform/io/storage_sync.h"

// The page mounts the data folder as IDBFS before the game starts (gempaint.html). A copy
// brings IndexedDB to what the folder holds, removals included; a change while a copy runs
// asks for one more copy after it.
// clang-format off
EM_JS(void, gp_keep_file_changes, (), {
  const sync = Module.gempaintSync = Module.gempaintSync || {running: false, again: false, done: 0};
  if (sync.running) {
    sync.again = true;
    return;
  }
  sync.running = true;
  const run = () => FS.syncfs(false, error => {
    if (error) console.error('gempaint: the data folder could not be kept in IndexedDB: ' + error);
    if (sync.again) {
      sync.again = false;
      run();
      return;
    }
    sync.running = false;
    sync.done++;
  });
  // clang-format on
  run();
});

namespace gp {

void KeepFileChanges() {
  gp_keep_file_changes();
}

}  // namespace gp
