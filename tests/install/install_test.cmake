# Script mode, run by CTest: cmake -DBUILD_DIR=... -DLIBDIR=lib -DBINDIR=bin -DWORK_DIR=... -DHOST_SOURCE_DIR=... -DHOST_FLAGS=...
#   -DCXX=... -DEXPECTED=... -P install_test.cmake

function(run)
    cmake_parse_arguments(R "" "WORKING_DIRECTORY;OUTPUT" "COMMAND" ${ARGN})
    if(NOT R_WORKING_DIRECTORY)
        set(R_WORKING_DIRECTORY ${WORK_DIR})
    endif()
    execute_process(COMMAND ${R_COMMAND} WORKING_DIRECTORY ${R_WORKING_DIRECTORY}
        RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        string(JOIN " " line ${R_COMMAND})
        message(FATAL_ERROR "Failed (${rc}): ${line}\n${out}\n${err}")
    endif()
    if(R_OUTPUT)
        set(${R_OUTPUT} "${out}" PARENT_SCOPE)
        set(${R_OUTPUT}_ERRORS "${err}" PARENT_SCOPE)
    endif()
endfunction()

# The host's lines, and nothing on its error output about the default sheets: it must have found the
# installed ones, not fallen back on the copy built into the library.
function(check_host_output name out err)
    file(READ ${EXPECTED} expected)
    if(NOT out STREQUAL expected)
        message(FATAL_ERROR "The ${name} host printed\n${out}\ninstead of\n${expected}\n${err}")
    endif()
    if(err MATCHES "stylesheet|style sheets")
        message(FATAL_ERROR "The ${name} host did not find the installed default sheets:\n${err}")
    endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${prefix} ${WORK_DIR}/host-cmake ${WORK_DIR}/host-pkg-config)
file(MAKE_DIRECTORY ${WORK_DIR}/no-data ${WORK_DIR}/host-pkg-config)

run(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(libdir ${prefix}/${LIBDIR})
foreach(file ${libdir}/liborvel.so ${libdir}/cmake/Orvel/OrvelConfig.cmake
        ${libdir}/cmake/Orvel/OrvelConfigVersion.cmake ${libdir}/pkgconfig/orvel.pc
        ${prefix}/include/orvel/dom-api/dom_document.h ${prefix}/include/orvel/core/dom_string.h
        ${prefix}/share/fenwa/orvel/css/html4.css ${prefix}/share/fenwa/orvel/css/quirks.css
        ${prefix}/share/fenwa/orvel/css/presentational.css)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "Not installed: ${file}")
    endif()
endforeach()
# Only the public interface: no engine header, none of the headers that say they are not public.
file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include/orvel ${prefix}/include/orvel/*)
foreach(header IN LISTS installed_headers)
    if(header MATCHES "_support\\.h$|handles_impl\\.h$|^(css|html|style|parser|settings|loader)/"
            OR (header MATCHES "^core/" AND NOT header MATCHES "^core/(orvel_export|length|dom_string_impl|dom_string|dom_shared|event_listener)\\.h$"))
        message(FATAL_ERROR "An engine header is installed: ${header}")
    endif()
endforeach()
# The installed library exports the handles and hides the engine.
find_program(NM nm REQUIRED)
run(COMMAND ${NM} -DC --defined-only ${libdir}/liborvel.so OUTPUT symbols)
if(NOT symbols MATCHES "DOM::Node::nodeName\\(\\) const" OR NOT symbols MATCHES "typeinfo for DOM::DOMException")
    message(FATAL_ERROR "The installed library does not export the public handles")
endif()
if(symbols MATCHES "DOM::NodeImpl::|DOM::DocumentImpl::|orvel::CSSStyleSelector::")
    message(FATAL_ERROR "The installed library exports engine-internal symbols")
endif()

# A host built with find_package(Orvel).
run(COMMAND ${CMAKE_COMMAND} -S ${HOST_SOURCE_DIR} -B ${WORK_DIR}/host-cmake -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${HOST_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${HOST_FLAGS}")
run(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/host-cmake)
run(COMMAND ${WORK_DIR}/host-cmake/orvel-host OUTPUT out)
check_host_output("find_package" "${out}" "${out_ERRORS}")

# The same host built with the flags pkg-config gives.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
run(COMMAND ${PKG_CONFIG} --cflags --libs orvel Qt5Gui OUTPUT pc_flags)
string(STRIP "${pc_flags}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(host_flags UNIX_COMMAND "${HOST_FLAGS}")
run(COMMAND ${CXX} -std=c++17 -fPIC ${host_flags} ${HOST_SOURCE_DIR}/main.cpp -o ${WORK_DIR}/host-pkg-config/orvel-host
    ${pc_flags} -Wl,-rpath,${libdir})
run(COMMAND ${WORK_DIR}/host-pkg-config/orvel-host OUTPUT out)
check_host_output("pkg-config" "${out}" "${out_ERRORS}")

# The installed dump tool runs from the prefix and reads the default sheets installed beside it, not
# those of the source tree: a rule added to the installed base sheet shows in what it prints.
set(dump_tool ${prefix}/${BINDIR}/orvel-dump)
if(EXISTS ${dump_tool})
    file(APPEND ${prefix}/share/fenwa/orvel/css/html4.css "\np { margin-top: 77px }\n")
    # A standards-mode page: in quirks mode the quirks sheet takes the first paragraph's top margin.
    file(WRITE ${WORK_DIR}/page.html "<!DOCTYPE html><p>installed</p>\n")
    run(COMMAND ${dump_tool} --style ${WORK_DIR}/page.html OUTPUT dump)
    if(NOT dump MATCHES "<p>  {[^}]*margin-top: 77px")
        message(FATAL_ERROR "The installed tool did not read the installed default sheets:\n${dump}\n${dump_ERRORS}")
    endif()
endif()
