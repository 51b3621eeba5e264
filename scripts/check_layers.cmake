# Reads every include of the program's own sources, quoted or in angle brackets, and fails
# when one reaches into a higher layer or sideways. The layers, from the top:
#
#   shell -> forms, editing, satellite -> analysis -> drawing -> data -> platform (core)
#   platform/backend/<name> -> platform (core)
#   converter -> platform (core) only
#
# Inside the platform core the folders are layered too, from the top:
#
#   dialogs -> ui -> Machine (the files at platform/ itself)
#           -> compose, dosfs, backend (the interface headers at platform/backend/)
#           -> graphics -> runtime -> text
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

set(platform_core
    platform/dialogs platform/ui platform/machine platform/compose platform/dosfs
    platform/events platform/graphics platform/runtime platform/text)

set(below_shell forms editing satellite analysis drawing data ${platform_core} backend)
set(below_forms analysis drawing data ${platform_core})
set(below_editing ${below_forms})
set(below_satellite ${below_forms})
set(below_analysis drawing data ${platform_core})
set(below_drawing data ${platform_core})
set(below_data ${platform_core})
set(below_backend ${platform_core})
set(below_converter ${platform_core})

set(below_platform/dialogs platform/ui platform/machine platform/compose platform/dosfs
                           platform/events platform/graphics platform/runtime platform/text)
set(below_platform/ui platform/machine platform/compose platform/dosfs platform/events
                      platform/graphics platform/runtime platform/text)
set(below_platform/machine platform/compose platform/dosfs platform/events platform/graphics
                           platform/runtime platform/text)
set(below_platform/compose platform/graphics platform/runtime platform/text)
set(below_platform/dosfs platform/runtime platform/text)
set(below_platform/events platform/runtime platform/text)
set(below_platform/graphics platform/runtime platform/text)
set(below_platform/runtime platform/text)
set(below_platform/text)

# The layer of a path relative to the root, or "" for paths outside the layers. A back end's
# folder is its own layer: back ends do not include one another.
function(layer_of path out)
    if(path MATCHES "^platform/backend/([^/]+)/")
        set(${out} "backend:${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(path MATCHES "^platform/backend/[^/]+$")
        set(${out} "platform/events" PARENT_SCOPE)
    elseif(path MATCHES "^platform/(dialogs|ui|compose|dosfs|graphics|runtime|text)/")
        set(${out} "platform/${CMAKE_MATCH_1}" PARENT_SCOPE)
    elseif(path MATCHES "^platform/[^/]+$")
        set(${out} "platform/machine" PARENT_SCOPE)
    elseif(path MATCHES "^platform/")
        set(${out} "platform/unknown" PARENT_SCOPE)
    elseif(path MATCHES "^(shell|forms|editing|satellite|analysis|drawing|data|converter)/")
        set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
    endif()
endfunction()

# The folders whose names an include of the program's own files starts with. An include in
# angle brackets that starts with none of them names a system or library header.
set(own_folders shell forms editing satellite analysis drawing data platform converter tools tests)

set(extensions h hh hpp hxx ipp tpp inl inc cpp cc cxx)
list(JOIN extensions "|" extension_pattern)

if(FILES)
    set(sources ${FILES})
else()
    file(GLOB_RECURSE sources RELATIVE "${ROOT}"
         "${ROOT}/shell/*" "${ROOT}/forms/*" "${ROOT}/editing/*" "${ROOT}/satellite/*"
         "${ROOT}/analysis/*" "${ROOT}/drawing/*" "${ROOT}/data/*" "${ROOT}/platform/*"
         "${ROOT}/converter/*")
    list(FILTER sources INCLUDE REGEX "\\.(${extension_pattern})$")
endif()

set(violations 0)
foreach(source IN LISTS sources)
    layer_of("${source}" from)
    if(from STREQUAL "")
        continue()
    endif()
    string(REGEX REPLACE ":.*" "" from_kind "${from}")
    file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*" "\\1" target
                             "${line}")
        string(REGEX MATCH "^[^/]+" first_folder "${target}")
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<")
            # <vector>, <SDL2/SDL.h>: not one of ours.
            if(NOT target MATCHES "/" OR NOT first_folder IN_LIST own_folders)
                continue()
            endif()
        elseif(NOT target MATCHES "/")
            # Quoted includes without a folder name the file's neighbours.
            continue()
        endif()
        layer_of("${target}" to)
        if(to STREQUAL "" OR to STREQUAL "platform/unknown")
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
