#pragma once
// After the data folder changed: an atomic write put a file in place, or a file was removed
// or moved aside. On the desktop the rename or the removal is already where it stays; in the
// browser the data folder lives in memory and is copied to IndexedDB, one copy at a time,
// the last change always included (a file gone here is deleted there too).
namespace gp {

#ifdef __EMSCRIPTEN__
void KeepFileChanges();
#else
inline void KeepFileChanges() {}
#endif

}  // namespace gp
