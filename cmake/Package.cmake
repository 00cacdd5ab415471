# The AppStream metainfo and the Debian package (cpack -G DEB in the build folder).
#
# The package installs below /usr what "cmake --install" installs: the program and its help in
# lib/vidferry, the bin/vidferry link, the desktop entry, the icons and the metainfo. Its library
# dependencies are read from the program by dpkg-shlibdeps (Qt 6, libcurl and the C++ runtime);
# FFmpeg and Qt's platform plugins are named here, since the program starts them rather than
# linking them; yt-dlp is only recommended.
set(VIDFERRY_APPSTREAM_ID "org.example.vidferry" CACHE STRING
    "AppStream component id (reverse domain name of the program's home)")
set(VIDFERRY_PACKAGE_MAINTAINER "Vidferry developers <vidferry@example.org>" CACHE STRING
    "Maintainer field of the Debian package")
# The day the version of project() was released, for the metainfo's release list.
set(VIDFERRY_RELEASE_DATE "2026-12-13")

set(vidferry_metainfo "${CMAKE_BINARY_DIR}/${VIDFERRY_APPSTREAM_ID}.metainfo.xml")
configure_file("${PROJECT_SOURCE_DIR}/resources/vidferry.metainfo.xml.in" "${vidferry_metainfo}"
               @ONLY)
install(FILES "${vidferry_metainfo}" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")

set(CPACK_PACKAGE_NAME "vidferry")
set(CPACK_PACKAGE_VENDOR "Vidferry")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "download videos and convert them for players and phones")
set(CPACK_PACKAGE_DESCRIPTION "Vidferry takes the address of a video's page, downloads the \
video with live byte counts and percentage, and converts it with FFmpeg into a format for \
today's devices (MP4, WebM, MKV, MP3, AAC, Opus, FLAC) or one of 24 classic ones (AVI, MPEG, FLV, \
iPod, PSP, mobile MP4, MP3, M4A, WAV). It converts video and audio files already on the computer \
the same way, and vidferry-cli does the same work from a terminal.")
set(CPACK_PACKAGE_CONTACT "${VIDFERRY_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "video")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VIDFERRY_HOME_PAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "ffmpeg, qt6-qpa-plugins, gpgv")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "yt-dlp, qt6-translations-l10n")
set(CPACK_GENERATOR "DEB")
include(CPack)
