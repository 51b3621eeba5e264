# cmake -DSOURCE=page.1.scd -DOUTPUT=page.1.gz -DSCDOC=scdoc -DGZIP=gzip -DICONV=iconv
#       -DVERSION=x.y.z -DDATE_EPOCH=seconds -P BuildManPage.cmake
# Puts the version into an scdoc page, turns it into roff dated DATE_EPOCH and compresses it.
#
# A terminal without Japanese glyphs (the C locale) shows the page in ASCII: every character
# beyond ASCII the page uses gets a fallback of "?", which groff uses only where the output
# lacks the glyph, so that the page renders there without warnings. The English text around
# each Japanese name says what it is.
file(READ "${SOURCE}" page)
string(REPLACE "@PROJECT_VERSION@" "${VERSION}" page "${page}")
set(scd "${OUTPUT}.scd")
set(roff "${OUTPUT}.roff")
file(WRITE "${scd}" "${page}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env SOURCE_DATE_EPOCH=${DATE_EPOCH} "${SCDOC}"
                INPUT_FILE "${scd}" OUTPUT_FILE "${roff}" RESULT_VARIABLE scdoc_result)
if(NOT scdoc_result EQUAL 0)
    message(FATAL_ERROR "scdoc failed on ${SOURCE}")
endif()

# The page's characters as UTF-32 code points, eight hex digits each.
set(utf32 "${OUTPUT}.utf32")
execute_process(COMMAND "${ICONV}" -f UTF-8 -t UTF-32BE INPUT_FILE "${scd}" OUTPUT_FILE "${utf32}"
                RESULT_VARIABLE iconv_result)
if(NOT iconv_result EQUAL 0)
    message(FATAL_ERROR "${SOURCE} is not UTF-8")
endif()
file(READ "${utf32}" hex HEX)
string(REGEX MATCHALL "........" code_points "${hex}")
list(FILTER code_points EXCLUDE REGEX "^000000[0-7]")
list(REMOVE_DUPLICATES code_points)
list(SORT code_points)
set(fallbacks "")
foreach(code_point IN LISTS code_points)
    string(REGEX REPLACE "^0+(....)" "\\1" name "${code_point}")
    string(TOUPPER "${name}" name)
    string(APPEND fallbacks ".if \\n(.g .fchar \\[u${name}] ?\n")
endforeach()
# They go right after the title line.
file(READ "${roff}" text)
string(FIND "${text}" "\n.TH " title)
if(title EQUAL -1)
    message(FATAL_ERROR "scdoc wrote no title line for ${SOURCE}")
endif()
math(EXPR title "${title} + 1")
string(SUBSTRING "${text}" ${title} -1 rest)
string(FIND "${rest}" "\n" title_length)
math(EXPR split "${title} + ${title_length} + 1")
string(SUBSTRING "${text}" 0 ${split} head)
string(SUBSTRING "${text}" ${split} -1 tail)
file(WRITE "${roff}" "${head}${fallbacks}${tail}")

execute_process(COMMAND "${GZIP}" -9 -n -c "${roff}" OUTPUT_FILE "${OUTPUT}"
                RESULT_VARIABLE gzip_result)
if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${roff}")
endif()
