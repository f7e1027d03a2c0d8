# Script mode, run by CTest: cmake -DBUILD_DIR=... -DLIBDIR=lib -DBINDIR=bin -DWORK_DIR=... -DHOST_SOURCE_DIR=... -DHOST_FLAGS=...
#   -DEXAMPLES_DIR=... -DPNG_PROBE=... -DCXX=... -DEXPECTED=... -P install_test.cmake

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
    if(err MATCHES "stylesheet|style sheets|data file")
        message(FATAL_ERROR "The ${name} host did not find the installed default sheets:\n${err}")
    endif()
endfunction()

set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${prefix} ${WORK_DIR}/host-cmake ${WORK_DIR}/host-pkg-config ${WORK_DIR}/headers
    ${WORK_DIR}/example-browser ${WORK_DIR}/example-offscreen)
file(MAKE_DIRECTORY ${WORK_DIR}/no-data ${WORK_DIR}/host-pkg-config)

run(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(libdir ${prefix}/${LIBDIR})
foreach(file ${libdir}/liborvel.so ${libdir}/cmake/Orvel/OrvelConfig.cmake
        ${libdir}/cmake/Orvel/OrvelConfigVersion.cmake ${libdir}/pkgconfig/orvel.pc
        ${prefix}/include/orvel/dom-api/dom_document.h ${prefix}/include/orvel/core/dom_string.h
        ${prefix}/include/orvel/part/orvel_part.h ${prefix}/include/orvel/view/orvel_view.h
        ${prefix}/include/orvel/settings/orvel_settings.h ${prefix}/include/orvel/platform/vessa/part.h
        ${prefix}/share/fenwa/orvel/css/html4.css ${prefix}/share/fenwa/orvel/css/quirks.css
        ${prefix}/share/fenwa/orvel/css/presentational.css ${prefix}/share/fenwa/orvel/error.html)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "Not installed: ${file}")
    endif()
endforeach()
# Only the public interface: the handles, the component, its view and settings and the platform
# classes they name; no engine implementation header (the string's, which inline code needs,
# aside), nothing of the folders hosts have no business with.
file(GLOB_RECURSE installed_headers RELATIVE ${prefix}/include/orvel ${prefix}/include/orvel/*)
foreach(header IN LISTS installed_headers)
    if(header MATCHES "_support\\.h$|handles_impl\\.h$|_p\\.h$"
            OR (header MATCHES "_impl\\.h$" AND NOT header STREQUAL "core/dom_string_impl.h")
            OR NOT header MATCHES "^(core|dom-api|part|view|settings|platform)/"
            OR (header MATCHES "^core/" AND NOT header MATCHES "^core/(orvel_export|length|dom_string_impl|dom_string|dom_shared|event_listener)\\.h$"))
        message(FATAL_ERROR "An engine header is installed: ${header}")
    endif()
endforeach()
# The installed library exports the handles, the component and its view, and hides the engine.
find_program(NM nm REQUIRED)
run(COMMAND ${NM} -DC --defined-only ${libdir}/liborvel.so OUTPUT symbols)
foreach(symbol "DOM::Node::nodeName\\(\\) const" "typeinfo for DOM::DOMException" "OrvelPart::openUrl\\(QUrl const&\\)"
        "OrvelPart::staticMetaObject" "typeinfo for OrvelView" "OrvelView::paint\\(" "OrvelSettings::"
        "Vessa::BrowserExtension::openUrlRequest\\(")
    if(NOT symbols MATCHES "${symbol}")
        message(FATAL_ERROR "The installed library does not export ${symbol}")
    endif()
endforeach()
if(symbols MATCHES "DOM::NodeImpl::|DOM::DocumentImpl::|orvel::CSSStyleSelector::|ScriptProxy::")
    message(FATAL_ERROR "The installed library exports engine-internal symbols")
endif()

# Every installed header compiles on its own in a host, free of warnings.
find_program(PKG_CONFIG pkg-config REQUIRED)
set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
run(COMMAND ${PKG_CONFIG} --cflags orvel OUTPUT header_flags)
string(STRIP "${header_flags}" header_flags)
separate_arguments(header_flags UNIX_COMMAND "${header_flags}")
set(strict_flags -Wall -Wextra -Wshadow -Werror)
set(all_headers "")
foreach(header IN LISTS installed_headers)
    string(APPEND all_headers "#include <${header}>\n")
endforeach()
file(WRITE ${WORK_DIR}/headers/all.cpp "${all_headers}")
run(COMMAND ${CXX} -std=c++17 -fPIC -fsyntax-only ${strict_flags} ${header_flags} ${WORK_DIR}/headers/all.cpp)
foreach(header part/orvel_part.h view/orvel_view.h settings/orvel_settings.h dom-api/dom_exception.h)
    file(WRITE ${WORK_DIR}/headers/one.cpp "#include <${header}>\n")
    run(COMMAND ${CXX} -std=c++17 -fPIC -fsyntax-only ${strict_flags} ${header_flags} ${WORK_DIR}/headers/one.cpp)
endforeach()

# A host built with find_package(Orvel).
run(COMMAND ${CMAKE_COMMAND} -S ${HOST_SOURCE_DIR} -B ${WORK_DIR}/host-cmake -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=${CXX} "-DCMAKE_CXX_FLAGS=${HOST_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${HOST_FLAGS}")
run(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/host-cmake)
run(COMMAND ${WORK_DIR}/host-cmake/orvel-host OUTPUT out)
check_host_output("find_package" "${out}" "${out_ERRORS}")

# The same host built with the line of flags the README gives: no run-time path of its own, the
# package's finds the library.
run(COMMAND ${PKG_CONFIG} --cflags --libs orvel OUTPUT pc_flags)
string(STRIP "${pc_flags}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
separate_arguments(host_flags UNIX_COMMAND "${HOST_FLAGS}")
run(COMMAND ${CXX} -std=c++17 -fPIC ${host_flags} ${HOST_SOURCE_DIR}/main.cpp -o ${WORK_DIR}/host-pkg-config/orvel-host
    ${pc_flags})
run(COMMAND ${WORK_DIR}/host-pkg-config/orvel-host OUTPUT out)
check_host_output("pkg-config" "${out}" "${out_ERRORS}")

# The example hosts, built as a reader of the README builds them, with warnings as errors.
foreach(example browser offscreen)
    run(COMMAND ${CMAKE_COMMAND} -S ${EXAMPLES_DIR}/${example} -B ${WORK_DIR}/example-${example}
        -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=${CXX}
        "-DCMAKE_CXX_FLAGS=${HOST_FLAGS} -Wall -Wextra -Wshadow -Werror" "-DCMAKE_EXE_LINKER_FLAGS=${HOST_FLAGS}")
    run(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/example-${example})
endforeach()
# The offscreen example runs its page's script, reads the change through the DOM and paints it:
# the script turned the blue box green.
set(picture ${WORK_DIR}/example-offscreen/page.png)
run(COMMAND ${WORK_DIR}/example-offscreen/orvel-offscreen-example ${picture} OUTPUT out)
if(NOT out STREQUAL "title: Offscreen\nout: run by the script\nimage: 400x300\n" OR out_ERRORS MATCHES "not found|mismatch")
    message(FATAL_ERROR "The offscreen example printed\n${out}\n${out_ERRORS}")
endif()
run(COMMAND ${PNG_PROBE} ${picture} 100,50 300,50 100,150 OUTPUT probed)
if(NOT probed STREQUAL "size 400 300\n100,50 0 128 0\n300,50 255 255 255\n100,150 255 255 255\n")
    message(FATAL_ERROR "The offscreen example painted\n${probed}")
endif()
# The browser example opens a file in its window, shows it and quits once it has loaded.
file(WRITE ${WORK_DIR}/example-browser/page.html "<title>Browser example</title><p><a href=\"page.html\">again</a>\n")
run(COMMAND ${WORK_DIR}/example-browser/orvel-browser-example ${WORK_DIR}/example-browser/page.html --quit-when-loaded
    OUTPUT out)
if(NOT out STREQUAL "loaded: Browser example\n")
    message(FATAL_ERROR "The browser example printed\n${out}\n${out_ERRORS}")
endif()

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

# Without its installed base sheet the library says so, naming the file and the one folder it
# searched, its own prefix's, and goes on with the copy built into it.
file(RENAME ${prefix}/share/fenwa/orvel/css/html4.css ${WORK_DIR}/html4.css.away)
run(COMMAND ${WORK_DIR}/host-cmake/orvel-host OUTPUT out)
file(RENAME ${WORK_DIR}/html4.css.away ${prefix}/share/fenwa/orvel/css/html4.css)
file(READ ${EXPECTED} expected)
string(REGEX MATCHALL "[^\n]*data file[^\n]*" missing_lines "${out_ERRORS}")
if(NOT out STREQUAL expected
        OR NOT missing_lines STREQUAL "fenwa.orvel: The data file css/html4.css was not found in ${prefix}/share/fenwa/orvel. Check your installation."
        OR NOT out_ERRORS MATCHES "Using the default style sheets built into the library instead.")
    message(FATAL_ERROR "Without its base sheet, the host printed\n${out}\n${out_ERRORS}")
endif()
