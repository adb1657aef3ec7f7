# Each folder's sources are picked up by glob, so adding a file needs no CMake edit.
# Backends for one platform only live in folders named after it: web/ and fetch/ serve the
# browser build (emscripten); the desktop backends they stand in for are left out of it.
set(GEMPAINT_WEB_ONLY "/platform/([a-z_]+/)?(web|fetch)/")
set(GEMPAINT_DESKTOP_ONLY
    "/http/(curl_library|curl_multi|transfer|web_address|http_service)\\.cpp$|/render/sdl/|/render/gl/(egl_headless_context|headless_display)\\.cpp$")
function(gempaint_glob out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND files ${found})
  endforeach()
  if(EMSCRIPTEN)
    list(FILTER files EXCLUDE REGEX "${GEMPAINT_DESKTOP_ONLY}")
  else()
    list(FILTER files EXCLUDE REGEX "${GEMPAINT_WEB_ONLY}")
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
