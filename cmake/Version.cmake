# The version every program prints for --version, from project(VERSION ...). The header is
# generated into the build tree; a program that prints the version links nimro_version.
set(nimro_version_dir "${PROJECT_BINARY_DIR}/generated")
configure_file("${CMAKE_CURRENT_LIST_DIR}/Version.h.in" "${nimro_version_dir}/platform/Version.h"
               @ONLY)
add_library(nimro_version INTERFACE)
target_include_directories(nimro_version INTERFACE "${nimro_version_dir}")
