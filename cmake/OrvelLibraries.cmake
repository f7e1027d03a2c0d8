# The two shared libraries linked from the engine's objects (the object library "orvel"):
#   orvel_shared   liborvel, the installed library (Orvel::orvel), exporting the public interface only;
#   orvel_internal liborvel-internal, exporting everything, for the tests and benchmarks of this tree.

# The public interface: the headers installed for hosts. The DOM handles are every header of
# dom-api/ that does not say it is not public; the core headers are the string type and the
# callback base classes that the handles use. The component, its view and settings come with the
# platform layer classes their public members name (the part base, open-URL and browser arguments).
set(ORVEL_PUBLIC_HEADERS
    core/orvel_export.h core/length.h core/dom_string_impl.h core/dom_string.h core/dom_shared.h
    core/event_listener.h
    part/orvel_part.h part/orvel_browser_extension.h part/child_frame.h
    view/orvel_view.h view/orvel_widget.h
    settings/orvel_settings.h settings/orvel_global.h
    platform/vessa/part.h platform/vessa/browser_extension.h platform/vessa/browser_arguments.h
    platform/vessa/open_url_arguments.h platform/vessa/window_args.h platform/vessa/html_settings_interface.h
    platform/rulo/zfile_item.h platform/zcoreaddons/zabout_data.h platform/zxmlgui/zxmlgui_client.h
    platform/zi18n/zlocalized_string.h)
file(GLOB _dom_api_headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/dom-api/*.h)
foreach(header IN LISTS _dom_api_headers)
    file(READ ${PROJECT_SOURCE_DIR}/${header} _text)
    if(NOT _text MATCHES "[Nn]ot part of the public")
        list(APPEND ORVEL_PUBLIC_HEADERS ${header})
    endif()
endforeach()

# The linker's export list, made from the ORVEL_EXPORT marks of the public headers; making it also
# stops the build when a public header includes one that is not public.
set(ORVEL_EXPORT_MAP ${PROJECT_BINARY_DIR}/orvel-exports.map)
set(_public_header_paths "")
foreach(header IN LISTS ORVEL_PUBLIC_HEADERS)
    list(APPEND _public_header_paths ${PROJECT_SOURCE_DIR}/${header})
endforeach()
string(REPLACE ";" "," _header_argument "${ORVEL_PUBLIC_HEADERS}")
add_custom_command(OUTPUT ${ORVEL_EXPORT_MAP}
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DHEADERS=${_header_argument}
        -DOUTPUT=${ORVEL_EXPORT_MAP} -P ${PROJECT_SOURCE_DIR}/cmake/OrvelExportMap.cmake
    DEPENDS ${_public_header_paths} ${PROJECT_SOURCE_DIR}/cmake/OrvelExportMap.cmake
    COMMENT "Listing the exports of the public interface"
    VERBATIM)
add_custom_target(orvel_export_map DEPENDS ${ORVEL_EXPORT_MAP})

add_library(orvel_shared SHARED)
add_library(Orvel::orvel ALIAS orvel_shared)
set_target_properties(orvel_shared PROPERTIES
    OUTPUT_NAME orvel EXPORT_NAME orvel LINKER_LANGUAGE CXX
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
    LINK_DEPENDS ${ORVEL_EXPORT_MAP})
add_dependencies(orvel_shared orvel_export_map)
target_link_libraries(orvel_shared PRIVATE orvel PUBLIC Qt5::Core Qt5::Gui Qt5::Widgets)
target_link_options(orvel_shared PRIVATE "LINKER:--version-script=${ORVEL_EXPORT_MAP}")
target_include_directories(orvel_shared INTERFACE
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/orvel>)

add_library(orvel_internal SHARED)
set_target_properties(orvel_internal PROPERTIES
    OUTPUT_NAME orvel-internal LINKER_LANGUAGE CXX
    VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
target_link_libraries(orvel_internal PUBLIC orvel)
# Calls inside the library bind to its own functions at link time, as they do in liborvel, where the
# export list makes them local: without it every call between the engine's files would go through
# the procedure linkage table, and the tests and benchmarks would run slower code than hosts get.
target_link_options(orvel_internal PRIVATE "LINKER:-Bsymbolic-functions")
