# cmake -DBUILD_DIR=<build> -DPREFIX=<scratch prefix> -P CheckInstall.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${result}")
endif()

function(expect_file path)
  if(NOT EXISTS "${PREFIX}/${path}" OR IS_DIRECTORY "${PREFIX}/${path}")
    message(FATAL_ERROR "missing after install: ${path}")
  endif()
endfunction()

# The command on the PATH leads to the program, and the program's folder holds its help.
if(NOT IS_SYMLINK "${PREFIX}/bin/vidferry")
  message(FATAL_ERROR "bin/vidferry is not a link to the program")
endif()
file(REAL_PATH "${PREFIX}/bin/vidferry" program)
file(REAL_PATH "${PREFIX}/lib/vidferry/vidferry" expected)
if(NOT program STREQUAL expected)
  message(FATAL_ERROR "bin/vidferry leads to ${program}, not ${expected}")
endif()
get_filename_component(program_folder "${program}" DIRECTORY)
if(NOT EXISTS "${program_folder}/help/index.html")
  message(FATAL_ERROR "no help/index.html in the program folder ${program_folder}")
endif()
# Installed, the program keeps its data per user.
if(EXISTS "${program_folder}/portable")
  message(FATAL_ERROR "a portable marker was installed")
endif()

expect_file(share/applications/vidferry.desktop)
foreach(size 16 32 48 128 256)
  expect_file(share/icons/hicolor/${size}x${size}/apps/vidferry.png)
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
message(STATUS "install layout ok")
