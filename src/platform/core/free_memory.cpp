/*
 * Asks glibc to return free heap pages; elsewhere the call does nothing.
 */
#include "platform/core/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace gp {

void ReturnFreeMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace gp
