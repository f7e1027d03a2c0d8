# orvel_add_test(name SOURCES a.cpp b.cpp [LIBS extra...] [TIMEOUT seconds])
# Builds one QtTest executable linked with the library and registers it with CTest,
# headless and with the sanitizer options of the test tree.
set(ORVEL_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/lsan.supp)

# Tests find the engine's data files (the default style sheets) where an installation puts them,
# through the generic data folders; the build tree links the source tree's data there.
set(ORVEL_TEST_DATA_DIR ${CMAKE_BINARY_DIR}/test-data)
file(MAKE_DIRECTORY ${ORVEL_TEST_DATA_DIR}/fenwa/orvel)
file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data/css ${ORVEL_TEST_DATA_DIR}/fenwa/orvel/css SYMBOLIC)

# The same fonts on every machine (ORVEL_TEST_FONT_ENVIRONMENT goes into every test's environment).
include(OrvelTestFonts)

function(orvel_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE orvel_internal Qt5::Test ${T_LIBS})
    orvel_apply_warnings(${name})
    add_test(NAME ${name} COMMAND ${name})
    # Each test gets a home of its own inside the build tree, so that caches, configuration and
    # data files never leak between tests, between build trees, or into the user's own home.
    set(_home ${CMAKE_BINARY_DIR}/test-home/${name})
    file(MAKE_DIRECTORY ${_home} ${CMAKE_BINARY_DIR}/runtime)
    file(CHMOD ${CMAKE_BINARY_DIR}/runtime DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${ORVEL_TEST_FONT_ENVIRONMENT};ORVEL_SOURCE_DIR=${PROJECT_SOURCE_DIR};ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1;LSAN_OPTIONS=suppressions=${ORVEL_LSAN_SUPPRESSIONS}:print_suppressions=0;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime;HOME=${_home};XDG_CONFIG_HOME=${_home}/.config;XDG_DATA_HOME=${_home}/.local/share;XDG_CACHE_HOME=${_home}/.cache;XDG_DATA_DIRS=${ORVEL_TEST_DATA_DIR}:/usr/local/share:/usr/share")
endfunction()

# Every tst_*.cpp of a folder becomes one test named <prefix>_<stem>; the other .cpp files of the
# folder (fixtures, doubles) are built once into a support library linked into each of them.
function(orvel_add_folder_tests prefix dir)
    cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
    file(GLOB _tests CONFIGURE_DEPENDS ${dir}/tst_*.cpp)
    file(GLOB _support CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    foreach(t IN LISTS _tests)
        list(REMOVE_ITEM _support ${t})
    endforeach()
    set(_libs ${T_LIBS})
    set(_has_cpp FALSE)
    foreach(s IN LISTS _support)
        if(s MATCHES "\\.cpp$")
            set(_has_cpp TRUE)
        endif()
    endforeach()
    if(_has_cpp)
        set(_support_lib ${prefix}_test_support)
        add_library(${_support_lib} STATIC ${_support})
        # The support code may call the extra libraries too; linking them here keeps them after it
        # on the link line, which the linker needs for a static library.
        target_link_libraries(${_support_lib} PUBLIC orvel_internal Qt5::Test ${T_LIBS})
        target_include_directories(${_support_lib} PUBLIC ${dir})
        list(APPEND _libs ${_support_lib})
    endif()
    foreach(test IN LISTS _tests)
        get_filename_component(stem ${test} NAME_WE)
        string(REGEX REPLACE "^tst_" "" stem ${stem})
        orvel_add_test(${prefix}_${stem} SOURCES ${test} LIBS ${_libs})
        target_include_directories(${prefix}_${stem} PRIVATE ${dir})
    endforeach()
endfunction()
