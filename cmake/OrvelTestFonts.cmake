# The fonts every test sees. A test must give the same result on any machine, whatever fonts it
# happens to have installed: with one more monospace family the answer to "monospace" changes, and
# with it metrics, pixel positions and what counts as fixed-pitch. So the tests run under a
# fontconfig configuration of the build tree (FONTCONFIG_FILE) that offers only
#   - the generated test font (tools/test_font), built with the tests, and
#   - the fonts of the font packages the project installs (the fonts-* lines of
#     scripts/debian-packages.txt), linked here by path, with the rules those packages ship,
# plus fontconfig's stock rules (generic families, hinting), and keeps its cache in the build tree.
# Tool processes that tests start inherit the environment, and with it the same fonts.
#
# Sets ORVEL_TEST_FONT (the generated font file), ORVEL_TEST_EXTRA_FONT_DIR (the folder of its variants),
# the target orvel_test_font that makes them, and ORVEL_TEST_FONT_ENVIRONMENT (the entries to put into a test's ENVIRONMENT property).

set(_fc_root ${CMAKE_BINARY_DIR}/test-data/fontconfig)
set(_fc_fonts ${_fc_root}/fonts)
set(ORVEL_TEST_FONT_DIR ${CMAKE_BINARY_DIR}/test-data/fonts)
set(ORVEL_TEST_FONT ${ORVEL_TEST_FONT_DIR}/orvel-test.ttf)
set(ORVEL_TEST_FONTCONFIG_FILE ${_fc_root}/fonts.conf)

# The test font, made by the build (its generator needs fontTools, from python3-fonttools).
find_program(ORVEL_FONT_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ORVEL_FONT_PYTHON)
    find_program(ORVEL_FONT_PYTHON NAMES python3 REQUIRED)
endif()
add_custom_command(OUTPUT ${ORVEL_TEST_FONT}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVEL_TEST_FONT_DIR}
    COMMAND ${ORVEL_FONT_PYTHON} ${PROJECT_SOURCE_DIR}/tools/test_font/make_test_font.py ${ORVEL_TEST_FONT}
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/test_font/make_test_font.py
    COMMENT "Generating the test font")
# Two variants for the fixed-font test, which loads them into its own process; they lie outside the
# folders of the fontconfig file, so no other test sees them.
set(ORVEL_TEST_EXTRA_FONT_DIR ${CMAKE_BINARY_DIR}/test-data/extra-fonts)
set(_extra_fonts "")
foreach(variant dual proportional)
    set(_font ${ORVEL_TEST_EXTRA_FONT_DIR}/orvel-test-${variant}.ttf)
    add_custom_command(OUTPUT ${_font}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVEL_TEST_EXTRA_FONT_DIR}
        COMMAND ${ORVEL_FONT_PYTHON} ${PROJECT_SOURCE_DIR}/tools/test_font/make_test_font.py ${_font} ${variant}
        DEPENDS ${PROJECT_SOURCE_DIR}/tools/test_font/make_test_font.py
        COMMENT "Generating the ${variant} test font")
    list(APPEND _extra_fonts ${_font})
endforeach()
add_custom_target(orvel_test_font ALL DEPENDS ${ORVEL_TEST_FONT} ${_extra_fonts})

# fontconfig's own rules that a stock installation enables, minus the ones that read the user's or
# the machine's local configuration. Files a font package drops into conf.d are not taken from
# there: only the rules of the packages below are, so another installed package changes nothing.
set(_fc_stock_rules
    10-hinting-slight.conf 10-scale-bitmap-fonts.conf 10-yes-antialias.conf 11-lcdfilter-default.conf
    20-unhint-small-vera.conf 30-metric-aliases.conf 40-nonlatin.conf 45-generic.conf 45-latin.conf
    48-spacing.conf 49-sansserif.conf 60-generic.conf 60-latin.conf 65-fonts-persian.conf
    65-nonlatin.conf 69-unifont.conf 70-no-bitmaps.conf 80-delicious.conf 90-synthetic.conf)
set(_fc_rules "")
foreach(rule IN LISTS _fc_stock_rules)
    foreach(dir /usr/share/fontconfig/conf.avail /etc/fonts/conf.avail)
        if(EXISTS ${dir}/${rule})
            list(APPEND _fc_rules ${dir}/${rule})
            break()
        endif()
    endforeach()
endforeach()

# The font packages the project installs, and the files each of them holds.
set(_package_list ${PROJECT_SOURCE_DIR}/scripts/debian-packages.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_package_list})
file(STRINGS ${_package_list} _packages REGEX "^fonts-")
find_program(ORVEL_DPKG_QUERY dpkg-query)
file(REMOVE_RECURSE ${_fc_fonts})
file(MAKE_DIRECTORY ${_fc_fonts} ${_fc_root}/cache)
foreach(package IN LISTS _packages)
    string(STRIP "${package}" package)
    set(_files "")
    if(ORVEL_DPKG_QUERY)
        execute_process(COMMAND ${ORVEL_DPKG_QUERY} -L ${package}
            OUTPUT_VARIABLE _files ERROR_QUIET RESULT_VARIABLE _rc)
        if(NOT _rc EQUAL 0)
            set(_files "")
        endif()
    endif()
    string(REPLACE "\n" ";" _files "${_files}")
    set(_fonts_found FALSE)
    foreach(file IN LISTS _files)
        if(file MATCHES "\\.(ttf|otf|ttc|pfb)$" AND EXISTS ${file})
            get_filename_component(_name ${file} NAME)
            file(MAKE_DIRECTORY ${_fc_fonts}/${package})
            file(CREATE_LINK ${file} ${_fc_fonts}/${package}/${_name} SYMBOLIC)
            set(_fonts_found TRUE)
        elseif(file MATCHES "/conf\\.avail/[^/]+\\.conf$" AND EXISTS ${file})
            list(APPEND _fc_rules ${file})
        endif()
    endforeach()
    if(NOT _fonts_found)
        message(WARNING "The font package ${package} is not installed (scripts/test installs it): "
            "tests that measure its fonts will fail.")
    endif()
endforeach()

# Rules apply in the order of their names, as in a conf.d folder.
set(_fc_sorted "")
foreach(rule IN LISTS _fc_rules)
    get_filename_component(_name ${rule} NAME)
    list(APPEND _fc_sorted "${_name}|${rule}")
endforeach()
list(SORT _fc_sorted)
set(_includes "")
foreach(entry IN LISTS _fc_sorted)
    string(REGEX REPLACE "^[^|]*\\|" "" rule "${entry}")
    string(APPEND _includes "  <include ignore_missing=\"yes\">${rule}</include>\n")
endforeach()

file(WRITE ${ORVEL_TEST_FONTCONFIG_FILE}.in
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<!-- Made by the build: the only fonts the tests of this tree see. -->
<fontconfig>
  <dir>${ORVEL_TEST_FONT_DIR}</dir>
  <dir>${_fc_fonts}</dir>
  <cachedir>${_fc_root}/cache</cachedir>
${_includes}</fontconfig>
")
# Written only when it changes, so that a reconfigure does not invalidate the font cache.
configure_file(${ORVEL_TEST_FONTCONFIG_FILE}.in ${ORVEL_TEST_FONTCONFIG_FILE} COPYONLY)

set(ORVEL_TEST_FONT_ENVIRONMENT "FONTCONFIG_FILE=${ORVEL_TEST_FONTCONFIG_FILE}")
