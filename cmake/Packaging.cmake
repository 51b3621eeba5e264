# The Debian package, built by CPack from the install rules: `cpack -G DEB` in the build folder
# writes nimro10_<version>_<architecture>.deb. Its dependencies are the run-time libraries
# dpkg-shlibdeps finds in the programs (SDL2, libpng, the C++ library), nothing used only to build;
# the font is built into the programs.
#
# The package is reproducible: its files take the release date (NIMRO_RELEASE_EPOCH) as their
# time unless SOURCE_DATE_EPOCH is set when cpack runs, and everything in it is packed in a
# fixed order with fixed owners.
set(CPACK_PACKAGE_NAME nimro10)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Nimro10 developers")
set(CPACK_PACKAGE_CONTACT "${NIMRO_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weather-map workbench and satellite picture converter")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_DEBIAN_ARCHIVE_TYPE gnutar)
# The summary above is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Nimro10 turns the broadcast weather report, typed into its entry forms,
into a weather map of Japan: it computes the pressure field, traces the
isobars and lays weather symbols, wind arrows, fronts and the centres' marks
over the map, shows the field in 3-D and lays the map over satellite
pictures. Its interface is in Japanese: the menus, the entry forms and the
messages, in the look of a 640 x 400, 16-colour Japanese personal computer.
.
Oskra converts a weather receiver's satellite recordings into the picture
files Nimro10 loads and into BMP files. nimro-render and nimro-replay run
Nimro10's commands without a window, from the command line or a script.")

# cpack reads this file as it starts: the release date stands in for an unset SOURCE_DATE_EPOCH.
set(nimro_cpack_config "${PROJECT_BINARY_DIR}/generated/CPackProjectConfig.cmake")
file(WRITE "${nimro_cpack_config}"
     "if(\"\$ENV{SOURCE_DATE_EPOCH}\" STREQUAL \"\")\n"
     "    set(ENV{SOURCE_DATE_EPOCH} ${NIMRO_RELEASE_EPOCH})\n"
     "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE "${nimro_cpack_config}")
# Then the package is packed again in Debian's own way (the control fields' order, the strip).
set(CPACK_POST_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_DIR}/DebRepack.cmake")

include(CPack)
