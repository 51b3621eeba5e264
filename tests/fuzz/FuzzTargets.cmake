# Fuzz targets for every reader of outside data. Each target is one source file defining
# LLVMFuzzerTestOneInput.
#
# - With clang and NIMRO_FUZZ on (the fuzz preset), each becomes a libFuzzer executable
#   fuzz_<name>; scripts/fuzz.sh runs them for a bounded time.
# - In every other build with the tests on, each is linked with ReplayMain.cpp into
#   replay_<name>, and ctest replays the seed corpus and every input that ever crashed.
option(NIMRO_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

function(nimro_define_fuzz_targets fuzz_dir)
    set(targets observation_file broadcast_text isobar_file plane_files receiver_file index_file weather_map
        row_deflate)
    set(libs_observation_file nimro_data)
    set(libs_broadcast_text nimro_data)
    set(libs_isobar_file nimro_data)
    set(libs_plane_files nimro_satellite)
    set(libs_receiver_file oskra_core)
    set(libs_index_file oskra_core)
    set(libs_weather_map nimro_analysis nimro_drawing)
    set(libs_row_deflate ZLIB::ZLIB)

    add_custom_target(nimro_fuzz_targets)
    foreach(name IN LISTS targets)
        set(libs ${libs_${name}} platform_core nimro_warnings)
        if(NIMRO_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
            add_executable(fuzz_${name} "${fuzz_dir}/${name}_fuzz.cpp")
            target_link_libraries(fuzz_${name} PRIVATE ${libs})
            target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
            set_target_properties(fuzz_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY
                                  "${CMAKE_BINARY_DIR}/fuzz")
            add_dependencies(nimro_fuzz_targets fuzz_${name})
        elseif(NIMRO_BUILD_TESTS)
            add_executable(replay_${name} "${fuzz_dir}/${name}_fuzz.cpp"
                                          "${fuzz_dir}/ReplayMain.cpp")
            target_link_libraries(replay_${name} PRIVATE ${libs})
            add_dependencies(nimro_fuzz_targets replay_${name})
            add_test(NAME FuzzReplay.${name}
                     COMMAND replay_${name} "${fuzz_dir}/corpus/${name}"
                             "${fuzz_dir}/regressions/${name}")
            # Inputs that still crash a reader whose fault is not mended yet: replayed by a
            # test of their own, switched off until the fault is mended and the inputs move
            # to the regressions.
            if(IS_DIRECTORY "${fuzz_dir}/known_failing/${name}")
                add_test(NAME FuzzReplay.${name}.known_failing
                         COMMAND replay_${name} "${fuzz_dir}/known_failing/${name}")
                set_tests_properties(FuzzReplay.${name}.known_failing PROPERTIES DISABLED TRUE)
            endif()
        endif()
    endforeach()
endfunction()
