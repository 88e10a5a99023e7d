# Sanitizer and fuzzing builds, each in a folder of its own (see the Makefile's `sanitize` and `fuzz`).
#
#   VWIN_SANITIZE=address   AddressSanitizer and UndefinedBehaviorSanitizer; any finding ends the program
#   VWIN_SANITIZE=thread    ThreadSanitizer
#   VWIN_FUZZ=ON            (with clang and VWIN_SANITIZE=address) coverage for libFuzzer, and the fuzz
#                           targets of fuzz/. The same objects serve the sanitizer test run, so one build
#                           folder (and one ccache entry per object) serves both.
set(VWIN_SANITIZE "" CACHE STRING "Sanitizers to build with: address (with undefined) or thread")
option(VWIN_FUZZ "Build the libFuzzer targets of fuzz/ (clang only)" OFF)

set(sanitizer_flags)
if(VWIN_SANITIZE STREQUAL "address")
  set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all)
elseif(VWIN_SANITIZE STREQUAL "thread")
  set(sanitizer_flags -fsanitize=thread)
elseif(NOT VWIN_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VWIN_SANITIZE is address or thread, not '${VWIN_SANITIZE}'")
endif()

if(VWIN_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT VWIN_SANITIZE STREQUAL "address")
    message(FATAL_ERROR "VWIN_FUZZ needs clang (CXX=clang++) and VWIN_SANITIZE=address")
  endif()
  list(APPEND sanitizer_flags -fsanitize=fuzzer-no-link)
endif()

if(sanitizer_flags)
  add_compile_options(${sanitizer_flags} -fno-omit-frame-pointer)
  add_link_options(${sanitizer_flags})
endif()
