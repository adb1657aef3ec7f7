/* Loaded with dlopen by leak_check_probe: a library whose thread-local pointer is the only
 * reference to a heap block. glibc gives a dlopen'ed library's thread-local storage a
 * dynamic TLS block of its own, allocated on the first access from each thread. */
#include <stdlib.h>
#include <string.h>

static __thread unsigned char* held;

void HoldInThreadLocal(size_t size) {
  held = malloc(size);
  if (held) memset(held, 0x5a, size);
}
