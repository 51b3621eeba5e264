# The version every program prints for --version, from project(VERSION ...). The header is
# generated into the build tree; a program that prints the version links nimro_version.
set(nimro_version_dir "${PROJECT_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/Version.h.in" "${nimro_version_dir}/platform/Version.h"
               @ONLY)
add_library(nimro_version INTERFACE)
target_include_directories(nimro_version INTERFACE "${nimro_version_dir}")

# The date of this version, in seconds since 1970 (UTC). The package's changelog entry and the
# release in the AppStream metainfo carry it, and the package's files take it as their time
# unless SOURCE_DATE_EPOCH says otherwise, so that the same tree always packs the same bytes.
set(NIMRO_RELEASE_EPOCH 1797811200)
# Who makes the releases: the package's maintainer and the changelog's signature.
set(NIMRO_MAINTAINER "Nimro10 developers <nimro10@users.noreply.github.com>")

# The release date in a format of string(TIMESTAMP), in UTC.
function(nimro_release_date format out)
    set(outer "$ENV{SOURCE_DATE_EPOCH}")
    set(ENV{SOURCE_DATE_EPOCH} "${NIMRO_RELEASE_EPOCH}")
    string(TIMESTAMP date "${format}" UTC)
    if(outer STREQUAL "")
        unset(ENV{SOURCE_DATE_EPOCH})
    else()
        set(ENV{SOURCE_DATE_EPOCH} "${outer}")
    endif()
    set(${out} "${date}" PARENT_SCOPE)
endfunction()
