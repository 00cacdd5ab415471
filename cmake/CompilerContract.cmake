# One place for the compiler contract: every target of the project links vidferry_build_flags.
option(VIDFERRY_WERROR "Treat warnings as errors" OFF)
option(VIDFERRY_SANITIZE_ADDRESS "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(VIDFERRY_SANITIZE_THREAD "Build with ThreadSanitizer" OFF)
option(VIDFERRY_FUZZ "Build the libFuzzer targets of the data-file loaders (Clang only)" OFF)

if(VIDFERRY_SANITIZE_ADDRESS AND VIDFERRY_SANITIZE_THREAD)
  message(FATAL_ERROR "AddressSanitizer and ThreadSanitizer cannot be combined")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

add_library(vidferry_build_flags INTERFACE)
target_compile_features(vidferry_build_flags INTERFACE cxx_std_20)
target_compile_options(vidferry_build_flags INTERFACE
  -Wall -Wextra -Wpedantic
  $<$<BOOL:${VIDFERRY_WERROR}>:-Werror>)
# Every conversion between our 8-bit buffers and QString must be spelled out.
target_compile_definitions(vidferry_build_flags INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY)

# The sanitized and fuzzing builds exist to run checks: line tables are enough for their reports,
# and -O1 keeps them quick to build while their runs stay quick.
if(VIDFERRY_SANITIZE_ADDRESS OR VIDFERRY_SANITIZE_THREAD OR VIDFERRY_FUZZ)
  set(CMAKE_CXX_FLAGS_RELWITHDEBINFO "-O1 -g1 -DNDEBUG")
endif()

# Sanitizers apply to every object and to the link, so they are set globally.
if(VIDFERRY_SANITIZE_ADDRESS)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VIDFERRY_SANITIZE_THREAD)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
# Coverage for libFuzzer in every object; the fuzz targets add the fuzzer's own main.
if(VIDFERRY_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VIDFERRY_FUZZ needs Clang (configure with CXX=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
