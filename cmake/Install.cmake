# `cmake --install` puts the two libraries, their headers and a package for `find_package(tavik)` under the prefix.
# Headers land in include/tavik/, so that callers include them as the library does: "PublicInterfaces/tavik_api.h".
include(CMakePackageConfigHelpers)

set(package_folder ${CMAKE_INSTALL_LIBDIR}/cmake/tavik)

# libtavik.so finds the kernel beside itself. A new major version may break callers, so it gets a file name of its own.
set_target_properties(tavik PROPERTIES INSTALL_RPATH $ORIGIN)
set_target_properties(tavik NoxTOLM PROPERTIES VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
install(TARGETS tavik NoxTOLM EXPORT tavik_targets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The public headers, and all of the kernel's: they include some of its headers, and the kernel's calls make bodies.
install(DIRECTORY PublicInterfaces host DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tavik FILES_MATCHING PATTERN "*.h")

install(EXPORT tavik_targets NAMESPACE tavik:: FILE tavik_targets.cmake DESTINATION ${package_folder})
configure_package_config_file(cmake/tavikConfig.cmake.in ${PROJECT_BINARY_DIR}/tavikConfig.cmake
                              INSTALL_DESTINATION ${package_folder})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tavikConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tavikConfig.cmake ${PROJECT_BINARY_DIR}/tavikConfigVersion.cmake
        DESTINATION ${package_folder})
