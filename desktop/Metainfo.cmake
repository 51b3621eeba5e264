# The AppStream metainfo from nimro10.metainfo.xml.in. Included by desktop/CMakeLists.txt, or
# run on its own:
#   cmake -DOUTPUT=file.xml -DVERSION=x.y.z -DDATE=YYYY-MM-DD [-DSCREENSHOT_URL=https://...]
#         -P Metainfo.cmake
#
# Its screenshots are the README's pictures, which a software centre loads from the web: they
# are listed when the https address of a folder holding them is given, and left out otherwise,
# since AppStream takes no local file for a screenshot.
set(NIMRO_APPSTREAM_ID io.github.nimro10.nimro10)
set(nimro_metainfo_template "${CMAKE_CURRENT_LIST_DIR}/nimro10.metainfo.xml.in")

function(nimro_write_metainfo output version date screenshot_url)
    set(PROJECT_VERSION "${version}")
    set(NIMRO_RELEASE_DATE "${date}")
    set(NIMRO_APPSTREAM_SCREENSHOTS "")
    if(screenshot_url)
        if(NOT screenshot_url MATCHES "^https://")
            message(FATAL_ERROR "the screenshots' address must begin with https://")
        endif()
        string(REGEX REPLACE "/+$" "" base "${screenshot_url}")
        set(shots
            "weather-map|The winter map with isobars, weather symbols, wind and fronts"
            "station-form|The station form after one row was entered"
            "satellite-map|The satellite picture with the map over it")
        set(type " type=\"default\"")
        set(xml "  <screenshots>\n")
        foreach(shot IN LISTS shots)
            string(REPLACE "|" ";" shot "${shot}")
            list(GET shot 0 picture)
            list(GET shot 1 caption)
            string(APPEND xml
                   "    <screenshot${type}>\n"
                   "      <caption>${caption}</caption>\n"
                   "      <image type=\"source\" width=\"640\" height=\"400\">"
                   "${base}/${picture}.png</image>\n"
                   "    </screenshot>\n")
            set(type "")
        endforeach()
        string(APPEND xml "  </screenshots>\n")
        set(NIMRO_APPSTREAM_SCREENSHOTS "${xml}")
    endif()
    configure_file("${nimro_metainfo_template}" "${output}" @ONLY)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
    nimro_write_metainfo("${OUTPUT}" "${VERSION}" "${DATE}" "${SCREENSHOT_URL}")
endif()
