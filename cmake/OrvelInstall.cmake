# What `cmake --install` puts under the prefix: the library, the public headers under one include
# folder, the package files for CMake and pkg-config. The data files are installed by data/ and
# the tools by tools/.
include(CMakePackageConfigHelpers)

set(ORVEL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Orvel)
set(ORVEL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/orvel)

install(TARGETS orvel_shared EXPORT OrvelTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
foreach(header IN LISTS ORVEL_PUBLIC_HEADERS)
    get_filename_component(_folder ${header} DIRECTORY)
    install(FILES ${header} DESTINATION ${ORVEL_INSTALL_INCLUDEDIR}/${_folder})
endforeach()

install(EXPORT OrvelTargets NAMESPACE Orvel:: FILE OrvelTargets.cmake DESTINATION ${ORVEL_INSTALL_CMAKEDIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/OrvelConfig.cmake.in
    ${PROJECT_BINARY_DIR}/OrvelConfig.cmake INSTALL_DESTINATION ${ORVEL_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/OrvelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/OrvelConfig.cmake ${PROJECT_BINARY_DIR}/OrvelConfigVersion.cmake
    DESTINATION ${ORVEL_INSTALL_CMAKEDIR})

# The pkg-config file finds the prefix from its own place, so an installation can be moved.
set(_pkgconfig_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH ORVEL_PC_PREFIX_FROM_PCFILEDIR ${CMAKE_INSTALL_PREFIX}/${_pkgconfig_dir} ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" ORVEL_PC_PREFIX_FROM_PCFILEDIR "${ORVEL_PC_PREFIX_FROM_PCFILEDIR}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/orvel.pc.in ${PROJECT_BINARY_DIR}/orvel.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/orvel.pc DESTINATION ${_pkgconfig_dir})
