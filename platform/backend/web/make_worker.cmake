# Writes the site's service worker (sw.js) and nimro-version.js from the files of the site:
#   cmake -DSITE_DIR=... -DWORKER=sw.js.in -P make_worker.cmake
# The version is a hash of every file the worker keeps, so that any change to the site gives
# a new worker.
set(files index.html nimro-page.css nimro-page.js nimro10.js nimro10.wasm nimro10.data
          manifest.webmanifest icon-192.png icon-256.png)
set(hashes "")
foreach(name IN LISTS files)
    if(NOT EXISTS "${SITE_DIR}/${name}")
        message(FATAL_ERROR "${SITE_DIR}/${name} is missing")
    endif()
    file(SHA256 "${SITE_DIR}/${name}" hash)
    string(APPEND hashes "${name} ${hash}\n")
endforeach()
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 VERSION)

set(FILES "'./', 'nimro-version.js'")
foreach(name IN LISTS files)
    string(APPEND FILES ", '${name}'")
endforeach()
configure_file("${WORKER}" "${SITE_DIR}/sw.js" @ONLY)
file(WRITE "${SITE_DIR}/nimro-version.js.new" "window.nimroVersion = '${VERSION}';\n")
file(COPY_FILE "${SITE_DIR}/nimro-version.js.new" "${SITE_DIR}/nimro-version.js" ONLY_IF_DIFFERENT)
file(REMOVE "${SITE_DIR}/nimro-version.js.new")
