#pragma once
// After an atomic write has put a file in place. On the desktop the rename and the
// folder's sync already make it durable; in the browser the data folder lives in memory
// and is copied to IndexedDB, one copy at a time, the last write always included.
namespace gp {

#ifdef __EMSCRIPTEN__
void KeepWrittenFiles();
#else
inline void KeepWrittenFiles() {}
#endif

}  // namespace gp
