# A user's build never fails on a warning: configured without options, warnings are not
# errors; scripts/test (and CI through it) asks for -DGEMPAINT_WERROR=ON. Run as a test:
#   cmake -DSOURCE_DIR=<repo> -DWORK_DIR=<scratch folder> -P cmake/CheckWarningPolicy.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" -DGEMPAINT_TESTS=OFF
          -DGEMPAINT_BENCH=OFF
  RESULT_VARIABLE configured OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "a plain configure failed:\n${errors}")
endif()
file(STRINGS "${WORK_DIR}/CMakeCache.txt" werror REGEX "^GEMPAINT_WERROR:")
file(REMOVE_RECURSE "${WORK_DIR}")
if(NOT werror STREQUAL "GEMPAINT_WERROR:BOOL=OFF")
  message(FATAL_ERROR "a plain configure treats warnings as errors (${werror})")
endif()
file(READ "${SOURCE_DIR}/scripts/test" script)
if(NOT script MATCHES "-DGEMPAINT_WERROR=ON")
  message(FATAL_ERROR "scripts/test does not turn warnings into errors")
endif()
