# The manual pages vidferry(1) and vidferry-cli(1).
#
# Each page is filled in with the project's version, then compressed as Debian installs manual
# pages: gzip -9n leaves the file name and time stamp out of the header, so the same page always
# gives the same bytes and the package stays reproducible. The .gz files go to man1.
find_program(VIDFERRY_GZIP gzip REQUIRED)

set(vidferry_man_pages vidferry.1 vidferry-cli.1)
set(vidferry_man_outputs)
foreach(page IN LISTS vidferry_man_pages)
  set(filled "${CMAKE_BINARY_DIR}/man/${page}")
  configure_file("${PROJECT_SOURCE_DIR}/man/${page}" "${filled}" @ONLY)
  add_custom_command(OUTPUT "${filled}.gz"
    COMMAND "${VIDFERRY_GZIP}" -9 -n -k -f "${filled}"
    DEPENDS "${filled}"
    COMMENT "Compressing man/${page}" VERBATIM)
  list(APPEND vidferry_man_outputs "${filled}.gz")
endforeach()
add_custom_target(vidferry_man_pages ALL DEPENDS ${vidferry_man_outputs})

install(FILES ${vidferry_man_outputs} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
