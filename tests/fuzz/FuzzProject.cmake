# Included right after the top-level project() (CMAKE_PROJECT_INCLUDE) by the fuzz configure
# preset, which turns the normal tests off. The fuzz targets are then defined at the end of the
# top-level directory, when every library target exists, unless tests/fuzz was added as a
# folder already.
function(nimro_define_fuzz_targets_late)
    if(NOT TARGET nimro_fuzz_targets)
        include("${CMAKE_CURRENT_FUNCTION_LIST_DIR}/FuzzTargets.cmake")
        nimro_define_fuzz_targets("${CMAKE_CURRENT_FUNCTION_LIST_DIR}")
    endif()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL nimro_define_fuzz_targets_late)
