# The help and the release key beside the program in the build tree, and the installed layout.
#
# The program looks up its read-only files (help, encoder) in its own folder, the folder of the
# running executable. Installed, that folder is <prefix>/lib/vidferry: the executable and its
# help live there, and <prefix>/bin/vidferry is a relative symbolic link to it, so the program
# started from the menu or the PATH still finds its folder (/proc/self/exe names the target).
# vidferry-cli lives beside it the same way.
# No "portable" marker is installed: the installed program keeps its data per user.
include(GNUInstallDirs)

set(VIDFERRY_INSTALL_PROGRAM_DIR "lib/vidferry" CACHE STRING
    "Folder below the prefix that holds the program and its help")

file(GLOB_RECURSE vidferry_help_files CONFIGURE_DEPENDS
     RELATIVE "${PROJECT_SOURCE_DIR}/help" "${PROJECT_SOURCE_DIR}/help/*")
set(vidferry_help_copies)
foreach(file IN LISTS vidferry_help_files)
  set(copy "${CMAKE_BINARY_DIR}/bin/help/${file}")
  add_custom_command(OUTPUT "${copy}"
    COMMAND ${CMAKE_COMMAND} -E copy_if_different "${PROJECT_SOURCE_DIR}/help/${file}" "${copy}"
    DEPENDS "${PROJECT_SOURCE_DIR}/help/${file}"
    COMMENT "Copying help/${file}" VERBATIM)
  list(APPEND vidferry_help_copies "${copy}")
endforeach()
add_custom_target(vidferry_help ALL DEPENDS ${vidferry_help_copies})
add_dependencies(vidferry vidferry_help)

# yt-dlp's release key, against which gpgv checks every release of the extractor before it is
# installed. gpgv reads only binary keyrings: the shipped armoured key is dearmored beside the
# program, in a home folder of the build's own so that no user's gpg configuration takes part.
find_program(VIDFERRY_GPG gpg REQUIRED)
set(vidferry_key_home "${CMAKE_BINARY_DIR}/gnupg-home")
set(vidferry_keyring "${CMAKE_BINARY_DIR}/bin/keys/yt-dlp-release.gpg")
add_custom_command(OUTPUT "${vidferry_keyring}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${vidferry_key_home}" "${CMAKE_BINARY_DIR}/bin/keys"
  COMMAND "${VIDFERRY_GPG}" --batch --quiet --no-options --no-permission-warning --homedir "${vidferry_key_home}" --yes
          --output "${vidferry_keyring}" --dearmor "${PROJECT_SOURCE_DIR}/resources/keys/yt-dlp-release-key.asc"
  DEPENDS "${PROJECT_SOURCE_DIR}/resources/keys/yt-dlp-release-key.asc"
  COMMENT "Dearmoring yt-dlp's release key" VERBATIM)
add_custom_target(vidferry_extractor_key ALL DEPENDS "${vidferry_keyring}")
add_dependencies(vidferry-cli vidferry_extractor_key)
add_dependencies(vidferry vidferry_extractor_key)
install(FILES "${vidferry_keyring}" DESTINATION "${VIDFERRY_INSTALL_PROGRAM_DIR}/keys")

install(TARGETS vidferry vidferry-cli RUNTIME DESTINATION "${VIDFERRY_INSTALL_PROGRAM_DIR}")
install(DIRECTORY "${PROJECT_SOURCE_DIR}/help/" DESTINATION "${VIDFERRY_INSTALL_PROGRAM_DIR}/help")
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(MAKE_DIRECTORY \"\${bin}\")
  foreach(program vidferry vidferry-cli)
    file(RELATIVE_PATH target \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\"
         \"\${CMAKE_INSTALL_PREFIX}/${VIDFERRY_INSTALL_PROGRAM_DIR}/\${program}\")
    message(STATUS \"Installing: \${bin}/\${program} -> \${target}\")
    file(CREATE_LINK \"\${target}\" \"\${bin}/\${program}\" SYMBOLIC)
  endforeach()
")
install(FILES "${PROJECT_SOURCE_DIR}/resources/vidferry.desktop"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
foreach(size 16 32 48 128 256)
  install(FILES "${PROJECT_SOURCE_DIR}/resources/hicolor/${size}x${size}/apps/vidferry.png"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
