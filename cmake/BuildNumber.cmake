# Script mode, run at every build: writes OUTPUT, a header defining KELVO_BUILD_NUMBER, and
# rewrites it only when the number changed, so that nothing is compiled again otherwise.
# The number is GIVEN when one is (letters, digits and . _ + - only), else the count of
# commits of the checkout at SOURCE_DIR (read with the program GIT), else empty: unknown.
set(number "")
if(NOT "${GIVEN}" STREQUAL "")
  if(GIVEN MATCHES "^[0-9A-Za-z._+-]+$")
    set(number "${GIVEN}")
  endif()
elseif(NOT "${GIT}" STREQUAL "")
  execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" rev-list --count HEAD
    OUTPUT_VARIABLE counted OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
  if(NOT failed AND counted MATCHES "^[0-9]+$")
    set(number "${counted}")
  endif()
endif()

set(content "#pragma once\n// Written at build time by cmake/BuildNumber.cmake; empty when unknown.\n#define KELVO_BUILD_NUMBER \"${number}\"\n")
set(previous "")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL content)
  file(WRITE "${OUTPUT}" "${content}")
endif()
