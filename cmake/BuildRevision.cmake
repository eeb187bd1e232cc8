# Writes BuildRevision.h with the source tree's short git revision; rewritten only when it
# changes, so a build without new commits recompiles nothing.
execute_process(COMMAND git rev-parse --short=10 HEAD
  WORKING_DIRECTORY "${SOURCE_DIR}"
  OUTPUT_VARIABLE rev OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET RESULT_VARIABLE failed)
if(failed)
  set(rev "")
endif()
set(text "#pragma once\n#define OSTRELOG_GIT_REVISION \"${rev}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
