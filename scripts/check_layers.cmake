# Reads every quoted include of the program's own sources and fails when one reaches into a
# higher layer or sideways. The layers, from the top:
#
#   shell -> forms, editing, satellite -> analysis -> drawing -> data -> platform (core)
#   platform/backend/<name> -> platform (core)
#   converter -> platform (core) only
#
# A folder may include its own headers and those of any layer below it. The shell wires the
# back ends, so it may include them too. tools/ and tests/ may include anything.
#
# Run: cmake -DROOT=<source folder> -P scripts/check_layers.cmake
# A list of file names after -DFILES=<a;b> checks only those (paths relative to ROOT).

cmake_minimum_required(VERSION 3.25)

if(ROOT)
    get_filename_component(ROOT "${ROOT}" ABSOLUTE)
else()
    get_filename_component(ROOT "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(below_shell forms editing satellite analysis drawing data platform backend)
set(below_forms analysis drawing data platform)
set(below_editing ${below_forms})
set(below_satellite ${below_forms})
set(below_analysis drawing data platform)
set(below_drawing data platform)
set(below_data platform)
set(below_platform)
set(below_backend platform)
set(below_converter platform)

# The layer of a path relative to the root, or "" for folders outside the layers. A back end's
# folder is its own layer: back ends do not include one another.
function(layer_of path out)
    if(path MATCHES "^platform/backend/([^/]+)/")
        set(${out} "backend:${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(path MATCHES "^(shell|forms|editing|satellite|analysis|drawing|data|platform|converter)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

if(FILES)
    set(sources ${FILES})
else()
    file(GLOB_RECURSE sources RELATIVE "${ROOT}"
         "${ROOT}/shell/*" "${ROOT}/forms/*" "${ROOT}/editing/*" "${ROOT}/satellite/*"
         "${ROOT}/analysis/*" "${ROOT}/drawing/*" "${ROOT}/data/*" "${ROOT}/platform/*"
         "${ROOT}/converter/*")
    list(FILTER sources INCLUDE REGEX "\\.(h|hpp|cpp|cc|inl)$")
endif()

set(violations 0)
foreach(source IN LISTS sources)
    layer_of("${source}" from)
    if(from STREQUAL "")
        continue()
    endif()
    string(REGEX REPLACE ":.*" "" from_kind "${from}")
    file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" target "${line}")
        # Includes without a folder name the file's neighbours.
        if(NOT target MATCHES "/")
            continue()
        endif()
        layer_of("${target}" to)
        if(to STREQUAL "")
            message(NOTICE "${source}: includes ${target}, which lies in no layer")
            math(EXPR violations "${violations} + 1")
            continue()
        endif()
        string(REGEX REPLACE ":.*" "" to_kind "${to}")
        if(to STREQUAL from)
            continue()
        endif()
        if(to_kind IN_LIST below_${from_kind})
            continue()
        endif()
        message(NOTICE "${source}: includes ${target}: ${from} may not depend on ${to}")
        math(EXPR violations "${violations} + 1")
    endforeach()
endforeach()

if(violations GREATER 0)
    message(FATAL_ERROR "${violations} include(s) against the layers")
endif()
list(LENGTH sources checked)
message(STATUS "layers kept by ${checked} files")
