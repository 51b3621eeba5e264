# The hardening Debian builds its packages with, taken from dpkg-buildflags: the flags it adds
# when every hardening feature is asked for (DEB_BUILD_MAINT_OPTIONS=hardening=+all) over those
# it gives with none, so that optimisation and debug information stay the build type's. On
# Debian 12 for amd64 these are the strong stack protector, _FORTIFY_SOURCE=2, the format
# warnings with format-security as an error, and read-only relocations bound at start
# (-z relro -z now). The programs are position-independent executables as well.
#
# They apply to the optimised builds (Release, RelWithDebInfo, MinSizeRel), which the package
# is made from; _FORTIFY_SOURCE needs optimisation, and the sanitizers check memory themselves.
set(nimro_hardening_default ON)
if(NIMRO_SANITIZE OR NIMRO_WEB OR CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(nimro_hardening_default OFF)
endif()
option(NIMRO_HARDENING "Build the optimised builds with the hardening flags of dpkg-buildflags"
       ${nimro_hardening_default})
if(NOT NIMRO_HARDENING)
    return()
endif()

find_program(DPKG_BUILDFLAGS_EXECUTABLE dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS_EXECUTABLE)
    message(WARNING "dpkg-buildflags not found: the programs are built without hardening "
                    "(sudo apt-get install dpkg-dev)")
    return()
endif()

# The flags of one kind (CPPFLAGS, CXXFLAGS, LDFLAGS) that full hardening adds, as a list.
function(nimro_hardening_flags kind out)
    foreach(setting IN ITEMS +all -all)
        execute_process(
            COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=${setting}
                    "${DPKG_BUILDFLAGS_EXECUTABLE}" --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags_${setting} UNIX_COMMAND "${flags}")
    endforeach()
    list(REMOVE_ITEM flags_+all ${flags_-all})
    set(${out} ${flags_+all} PARENT_SCOPE)
endfunction()

nimro_hardening_flags(CPPFLAGS hardening_cppflags)
nimro_hardening_flags(CXXFLAGS hardening_cxxflags)
nimro_hardening_flags(LDFLAGS hardening_ldflags)
message(STATUS "Hardening: ${hardening_cppflags} ${hardening_cxxflags} ${hardening_ldflags}")

set(optimised "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_options("$<${optimised}:${hardening_cppflags};${hardening_cxxflags}>")
add_link_options("$<${optimised}:${hardening_ldflags}>")

include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
