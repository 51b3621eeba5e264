# What `cmake --install` puts under the prefix: the four programs in bin/, the samples in
# share/nimro10/samples/, and in share/doc/nimro10/ the user guide (the README with its
# pictures), the copyright and the changelog in Debian's forms, and the lintian overrides of the
# package. The desktop entry, the icons, the metainfo (desktop/) and the manual pages (man/)
# install themselves.
# A build for another machine (the web page) has only some of them.
set(nimro_programs)
foreach(program IN ITEMS Nimro10 Oskra nimro-render nimro-replay)
    if(TARGET ${program})
        list(APPEND nimro_programs ${program})
    endif()
endforeach()
if(nimro_programs)
    install(TARGETS ${nimro_programs} RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
endif()

install(FILES
    samples/FORG.001 samples/FPN.MSG
    samples/HIMA.B1 samples/HIMA.E1 samples/HIMA.G1 samples/HIMA.R1 samples/HIMA.RGB
    samples/SPRING.DAT samples/SUMMER.DAT samples/WINTER.DAT
    DESTINATION "${NIMRO_INSTALL_SAMPLESDIR}")

set(nimro_docdir "${CMAKE_INSTALL_DATADIR}/doc/nimro10")
install(FILES README.md DESTINATION "${nimro_docdir}")
install(FILES docs/weather-map.png docs/station-form.png docs/satellite-map.png
        DESTINATION "${nimro_docdir}/docs")
install(FILES cmake/copyright.Debian DESTINATION "${nimro_docdir}" RENAME copyright)

# The changelog of the installed version, compressed as Debian keeps it.
nimro_release_date("%a, %d %b %Y %H:%M:%S +0000" NIMRO_RELEASE_CHANGELOG_DATE)
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in"
               "${PROJECT_BINARY_DIR}/generated/changelog" @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
execute_process(COMMAND "${GZIP_EXECUTABLE}" -9 -n -c "${PROJECT_BINARY_DIR}/generated/changelog"
                OUTPUT_FILE "${PROJECT_BINARY_DIR}/generated/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
install(FILES "${PROJECT_BINARY_DIR}/generated/changelog.gz"
        DESTINATION "${nimro_docdir}")
