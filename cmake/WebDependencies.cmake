# The browser build's libraries (emscripten): SDL2, zlib, libpng, libjpeg-turbo, FreeType and
# Bullet come built by scripts/web-libraries (their prefixes in GEMPAINT_WEB_PREFIXES),
# OpenAL, WebGL 2, fetch and IndexedDB from emscripten itself, and the header-only libraries
# from Debian's packages through a folder of links (the host's /usr/include as a whole
# would shadow emscripten's C library). The targets carry the desktop's names, so the
# source lists below them stay one.
set(GEMPAINT_WEB_PREFIXES "" CACHE STRING "Prefixes of the libraries built by scripts/web-libraries")

set(web_headers ${PROJECT_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${web_headers})
foreach(entry glm nlohmann stb tiny_gltf.h)
  if(NOT EXISTS ${web_headers}/${entry})
    file(CREATE_LINK /usr/include/${entry} ${web_headers}/${entry} SYMBOLIC)
  endif()
endforeach()

function(gempaint_web_library target)
  cmake_parse_arguments(arg "" "" "LIBS;INCLUDES;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS arg_LIBS)
    # Looked up again at each configure: the prefixes change with a library's version.
    unset(found_${lib} CACHE)
    find_library(found_${lib} NAMES ${lib} PATHS ${GEMPAINT_WEB_PREFIXES} PATH_SUFFIXES lib
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    list(APPEND libs ${found_${lib}})
  endforeach()
  set(includes)
  foreach(dir IN LISTS arg_INCLUDES)
    unset(found_${target}_${dir} CACHE)
    find_path(found_${target}_${dir} NAMES ${dir} PATHS ${GEMPAINT_WEB_PREFIXES}
              PATH_SUFFIXES include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    get_filename_component(base ${dir} DIRECTORY)
    if(base)
      list(APPEND includes ${found_${target}_${dir}}/${base})
    else()
      list(APPEND includes ${found_${target}_${dir}})
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs};${arg_OPTIONS}"
                        INTERFACE_INCLUDE_DIRECTORIES "${includes}")
endfunction()

gempaint_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES SDL2/SDL.h)
gempaint_web_library(ZLIB::ZLIB LIBS z INCLUDES zlib.h)
gempaint_web_library(PNG::PNG LIBS png16 z INCLUDES png.h)
gempaint_web_library(JPEG::JPEG LIBS jpeg INCLUDES jpeglib.h)
gempaint_web_library(Freetype::Freetype LIBS freetype z INCLUDES freetype2/ft2build.h)
gempaint_web_library(PkgConfig::BULLET LIBS BulletCollision LinearMath
                     INCLUDES bullet/btBulletCollisionCommon.h)
gempaint_web_library(OpenAL::OpenAL OPTIONS -lopenal)
# WebGL 2 is the GL; there is no loader.
gempaint_web_library(PkgConfig::EPOXY OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
gempaint_web_library(CURL::libcurl OPTIONS -sFETCH=1)
foreach(target glm::glm nlohmann_json::nlohmann_json PkgConfig::STB TinyGLTF::TinyGLTF)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers})
endforeach()
set_target_properties(PkgConfig::STB PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${web_headers}/stb)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# The game catches exceptions (emscripten leaves that off by default).
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
# libc++ 13 (emscripten 3.1.6) lacks a few C++20 library pieces the game uses: web/compat
# has them, ahead of the system's headers.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/compat)
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/web/compat/libcxx_compat.h")
