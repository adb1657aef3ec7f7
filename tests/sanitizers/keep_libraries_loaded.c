/* Preloaded into the sanitizer test run only (scripts/sanitize): shared libraries are
 * never unloaded, so a leak report can name the library its allocation came from.
 * Mesa's driver and the GL loader dlopen each other and free some of their own state
 * only if they are kept; unloaded, their frames show as "<unknown module>" and no
 * suppression by library can match them. Our own code opens only libcurl, for the first
 * web request, and never closes it. */
int dlclose(void* handle) {
  (void)handle;
  return 0;
}
