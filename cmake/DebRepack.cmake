# Run by cpack after it has written the Debian package (CPACK_POST_BUILD_SCRIPTS), with the
# package's files in CPACK_PACKAGE_FILES. Packs each package again with dpkg-deb, as Debian's
# own tools would have made it:
#   - the control fields in Debian's usual order, Package first (cpack sorts them by name);
#   - the programs without the sections strip leaves in (.comment, .note), as dh_strip does,
#     and md5sums made again to match;
#   - xz compression, root as every file's owner, and no file time after SOURCE_DATE_EPOCH,
#     which the project's cpack configuration sets when the caller did not.
find_program(DPKG_DEB dpkg-deb REQUIRED)
find_program(OBJCOPY objcopy REQUIRED)
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set")
endif()

set(field_order Package Source Version Architecture Maintainer Installed-Size Pre-Depends
                Depends Recommends Suggests Conflicts Breaks Replaces Provides Section
                Priority Multi-Arch Homepage Description)

foreach(deb IN LISTS CPACK_PACKAGE_FILES)
    if(NOT deb MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${deb}.tree")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND "${DPKG_DEB}" --raw-extract "${deb}" "${tree}"
                    COMMAND_ERROR_IS_FATAL ANY)

    # The control file as fields: a field runs from its name to the next line that does not
    # begin with a space.
    file(STRINGS "${tree}/DEBIAN/control" lines)
    set(names)
    foreach(line IN LISTS lines)
        if(line MATCHES "^([A-Za-z0-9-]+):")
            set(name "${CMAKE_MATCH_1}")
            list(APPEND names "${name}")
            set("field_${name}" "${line}\n")
        elseif(line MATCHES "^ ")
            string(APPEND "field_${name}" "${line}\n")
        endif()
    endforeach()
    set(control "")
    foreach(name IN LISTS field_order)
        if(name IN_LIST names)
            string(APPEND control "${field_${name}}")
            list(REMOVE_ITEM names "${name}")
        endif()
    endforeach()
    if(names)
        message(FATAL_ERROR "control fields without a place in the order: ${names}")
    endif()
    file(WRITE "${tree}/DEBIAN/control" "${control}")

    file(GLOB programs "${tree}/usr/bin/*")
    foreach(program IN LISTS programs)
        execute_process(COMMAND "${OBJCOPY}" --remove-section=.comment --remove-section=.note
                                "${program}" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()

    file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/*")
    list(FILTER files EXCLUDE REGEX "^DEBIAN/")
    list(SORT files)
    set(md5sums "")
    foreach(path IN LISTS files)
        file(MD5 "${tree}/${path}" sum)
        string(APPEND md5sums "${sum}  ${path}\n")
    endforeach()
    file(WRITE "${tree}/DEBIAN/md5sums" "${md5sums}")

    execute_process(COMMAND "${DPKG_DEB}" --root-owner-group -Zxz --build "${tree}" "${deb}"
                    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${tree}")
endforeach()
