# The Debian package, built by CPack from the install rules: `cpack -G DEB` in the build folder
# writes nimro10_<version>_<architecture>.deb. Its dependencies are the run-time libraries
# dpkg-shlibdeps finds in the programs (SDL2, libpng, libdeflate, the C++ library), nothing used only to
# build; the font is built into the programs.
set(CPACK_PACKAGE_NAME nimro10)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Nimro10 developers")
set(CPACK_PACKAGE_CONTACT "Nimro10 developers <nimro10@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "weather-map workbench and satellite picture converter")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The summary above is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Nimro10 turns the broadcast weather report, typed into its entry forms,
into a weather map of Japan: it computes the pressure field, traces the
isobars and lays weather symbols, wind arrows, fronts and the centres' marks
over the map, shows the field in 3-D and lays the map over satellite
pictures. It keeps the look of a 640 x 400, 16-colour Japanese personal
computer.
.
Oskra converts a weather receiver's satellite recordings into the picture
files Nimro10 loads and into BMP files. nimro-render and nimro-replay run
Nimro10's commands without a window, from the command line or a script.")

include(CPack)
