# Turns one of the parser's plain tables into gperf input and runs gperf on it.
#   cmake -DKIND=entities|doctypes -DINPUT=<list> -DOUTPUT=<file.inc> -DGPERF=<gperf> -P make_gperf_table.cmake
# entities: lines "name codepoint"; doctypes: lines "valueWithoutSystemId valueWithSystemId identifier".
# Lines starting with # are comments. The row count is checked so that a damaged list fails the build.

foreach(var KIND INPUT OUTPUT GPERF)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "make_gperf_table: ${var} is not set")
    endif()
endforeach()

file(STRINGS "${INPUT}" lines ENCODING UTF-8)
set(keywords "")
set(count 0)
foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^#")
        continue()
    endif()
    if(KIND STREQUAL "entities")
        if(NOT line MATCHES "^([A-Za-z0-9]+) ([0-9]+)$")
            message(FATAL_ERROR "make_gperf_table: bad entity line '${line}'")
        endif()
        string(APPEND keywords "${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}\n")
    elseif(KIND STREQUAL "doctypes")
        if(NOT line MATCHES "^([012]) ([012]) ([^\"\\\\]+)$")
            message(FATAL_ERROR "make_gperf_table: bad doctype line '${line}'")
        endif()
        string(APPEND keywords "\"${CMAKE_MATCH_3}\", ${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}\n")
    else()
        message(FATAL_ERROR "make_gperf_table: unknown KIND '${KIND}'")
    endif()
    math(EXPR count "${count} + 1")
endforeach()

if(KIND STREQUAL "entities")
    set(expected 281)
    set(header "%define class-name EntityHash\n%define initializer-suffix ,0\n%struct-type\n%omit-struct-type\nstruct Entity;\n")
else()
    set(expected 78)
    set(header "%define class-name DoctypeHash\n%define initializer-suffix ,0,0\n%struct-type\n%omit-struct-type\nstruct DoctypeEntry;\n")
endif()
if(NOT count EQUAL expected)
    message(FATAL_ERROR "make_gperf_table: ${INPUT} has ${count} rows, ${expected} expected")
endif()

set(gperf_input "${OUTPUT}.gperf")
file(WRITE "${gperf_input}"
    "%language=C++\n%define lookup-function-name lookup\n%readonly-tables\n%compare-lengths\n"
    "${header}%%\n${keywords}%%\n")
execute_process(COMMAND "${GPERF}" "--output-file=${OUTPUT}.tmp" "${gperf_input}"
    RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "make_gperf_table: gperf failed on ${gperf_input}: ${errors}")
endif()
file(RENAME "${OUTPUT}.tmp" "${OUTPUT}")
