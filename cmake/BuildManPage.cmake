# cmake -DSOURCE=page.1.scd -DOUTPUT=page.1.gz -DSCDOC=scdoc -DGZIP=gzip -DVERSION=x.y.z
#       -P BuildManPage.cmake
# Puts the version into an scdoc page, turns it into roff and compresses it.
file(READ "${SOURCE}" page)
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" page "${page}")
set(scd "${OUTPUT}.scd")
set(roff "${OUTPUT}.roff")
file(WRITE "${scd}" "${page}")
execute_process(COMMAND "${SCDOC}" INPUT_FILE "${scd}" OUTPUT_FILE "${roff}"
                RESULT_VARIABLE scdoc_result)
if(NOT scdoc_result EQUAL 0)
    message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()
execute_process(COMMAND "${GZIP}" -9 -n -c "${roff}" OUTPUT_FILE "${OUTPUT}"
                RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${roff}")
endif()
