/* Checks that the sanitizer run's leak checking works with the options scripts/sanitize
 * sets. "leak" drops the only pointer to a block: LeakSanitizer must report it at exit.
 * "dynamic-tls LIBRARY" leaves a block referenced only from LIBRARY's thread-local pointer
 * in the main thread, alive at exit: it is reachable and must not be reported. */
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void* volatile sink;

/* Stacks and registers are no roots here: a copy of a pointer left on the stack by a call
 * that has returned would otherwise keep the block reachable whatever the thread-local
 * storage is. The environment's LSAN_OPTIONS come on top of these. */
const char* __lsan_default_options(void);
const char* __lsan_default_options(void) {
  return "use_stacks=0:use_registers=0";
}

__attribute__((noinline)) static void DropABlock(void) {
  sink = malloc(48);
  sink = NULL;
}

static int HoldInLibraryTls(const char* library) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    fprintf(stderr, "cannot load %s: %s\n", library, dlerror());
    return 2;
  }
  void (*hold)(size_t) = NULL;
  *(void**)&hold = dlsym(handle, "HoldInThreadLocal");
  if (!hold) {
    fprintf(stderr, "%s has no HoldInThreadLocal\n", library);
    return 2;
  }
  hold(96);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 2 && strcmp(argv[1], "leak") == 0) {
    DropABlock();
    return 0;
  }
  if (argc == 3 && strcmp(argv[1], "dynamic-tls") == 0) return HoldInLibraryTls(argv[2]);
  fprintf(stderr, "usage: %s leak | dynamic-tls LIBRARY\n", argv[0]);
  return 2;
}
