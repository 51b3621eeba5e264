# What `cmake --install` puts under the prefix: the four programs in bin/ and the samples in
# share/nimro10/samples/. The desktop entry, the icons (desktop/) and the manual pages (man/)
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

# The changelog of the installed version, compressed as Debian keeps it.
configure_file("${CMAKE_CURRENT_LIST_DIR}/changelog.Debian.in"
               "${PROJECT_BINARY_DIR}/generated/changelog" @ONLY)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
execute_process(COMMAND "${GZIP_EXECUTABLE}" -9 -n -c "${PROJECT_BINARY_DIR}/generated/changelog"
                OUTPUT_FILE "${PROJECT_BINARY_DIR}/generated/changelog.gz" COMMAND_ERROR_IS_FATAL ANY)
install(FILES "${PROJECT_BINARY_DIR}/generated/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/nimro10")
