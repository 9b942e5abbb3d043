# What `cmake --install` puts where: the usual GNU directories, relative to
# the prefix, so that the same build installs under /usr/local, a temporary
# prefix or a package's /usr. Each file goes to one component, which is one
# Debian package (cmake/QuorvanPackage.cmake):
#   runtime      quorvan: the programs without windows, libquorvan.so.N, the
#                sample MIBs, manual pages, completion
#   windows      quorvan-gui: the windows (Qt)
#   development  libquorvan-dev: the header, the link, pkg-config and CMake files
#   python       python3-quorvan: the Python module over the C interface
include(CMakePackageConfigHelpers)

# The program names with a manual page of their own, and their components.
set(QUORVAN_MANUAL_PAGES quorvan-cli:runtime quorvan-gateway:runtime quorvan-modem-sim:runtime
                         quorvan-null-modem:runtime)
if(TARGET quorvan-ui)
  list(APPEND QUORVAN_MANUAL_PAGES quorvan:windows)
endif()

# Manual pages and changelogs are installed compressed, as Debian keeps them
# (gzip -n: no name or time in the file, so a rebuild makes the same bytes).
set(QUORVAN_COMPRESSED_DIR ${PROJECT_BINARY_DIR}/compressed)
function(quorvan_gzip source output)
  add_custom_command(OUTPUT ${output}
                     COMMAND gzip -9 -n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()

set(compressed_files)
foreach(entry IN LISTS QUORVAN_MANUAL_PAGES)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 component)
  set(page ${QUORVAN_COMPRESSED_DIR}/${program}.1.gz)
  quorvan_gzip(${PROJECT_SOURCE_DIR}/docs/man/${program}.1 ${page})
  list(APPEND compressed_files ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ${component})
endforeach()

# Every package carries the copyright and the changelog in its own
# documentation folder.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
quorvan_gzip(${PROJECT_BINARY_DIR}/packaging/changelog ${QUORVAN_COMPRESSED_DIR}/changelog.gz)
list(APPEND compressed_files ${QUORVAN_COMPRESSED_DIR}/changelog.gz)
add_custom_target(quorvan_compressed_docs ALL DEPENDS ${compressed_files})
foreach(entry IN ITEMS quorvan:runtime quorvan-gui:windows libquorvan-dev:development python3-quorvan:python)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 package)
  list(GET entry 1 component)
  if(component STREQUAL "windows" AND NOT TARGET quorvan-ui)
    continue()
  endif()
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${QUORVAN_COMPRESSED_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()

# The library: libquorvan.so.N.M and its SONAME link for running, the bare
# .so link for linking.
install(TARGETS quorvan EXPORT QuorvanTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development)
install(FILES ${PROJECT_SOURCE_DIR}/include/quorvan.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)
if(EXISTS ${PROJECT_SOURCE_DIR}/include/quorvan.hpp)
  install(FILES ${PROJECT_SOURCE_DIR}/include/quorvan.hpp DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
          COMPONENT development)
endif()

# pkg-config: the prefix is found from where the .pc file lies, so the file
# stays right under any prefix the build is installed to.
set(QUORVAN_PKGCONFIG_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH QUORVAN_PC_TO_PREFIX /${QUORVAN_PKGCONFIG_DIR} /)
string(REGEX REPLACE "/$" "" QUORVAN_PC_TO_PREFIX "${QUORVAN_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/quorvan.pc.in ${PROJECT_BINARY_DIR}/packaging/quorvan.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/quorvan.pc DESTINATION ${QUORVAN_PKGCONFIG_DIR} COMPONENT development)

# find_package(Quorvan) gives the imported target Quorvan::quorvan.
set(QUORVAN_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvan)
install(EXPORT QuorvanTargets NAMESPACE Quorvan:: DESTINATION ${QUORVAN_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${PROJECT_SOURCE_DIR}/packaging/QuorvanConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/packaging/QuorvanConfig.cmake
                              INSTALL_DESTINATION ${QUORVAN_CMAKE_DIR} PATH_VARS CMAKE_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/packaging/QuorvanConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/packaging/QuorvanConfig.cmake
              ${PROJECT_BINARY_DIR}/packaging/QuorvanConfigVersion.cmake
        DESTINATION ${QUORVAN_CMAKE_DIR} COMPONENT development)

# The bundled sample MIB set with its prelude, and the example scripts.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/mibs/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvan/mibs COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/examples/demo-session.mac ${PROJECT_SOURCE_DIR}/examples/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvan/examples COMPONENT runtime)

# The Wireshark dissector for the captures of serial and TCP lines; a user
# copies it into ~/.local/lib/wireshark/plugins/ for Wireshark to load it.
install(FILES ${PROJECT_SOURCE_DIR}/wireshark/quorvan.lua DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvan/wireshark
        COMPONENT runtime)

# Bash completion, where bash-completion looks for it on demand.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quorvan-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quorvan-cli COMPONENT runtime)

# The Python module, where Debian's python3 finds packages of the system.
set(QUORVAN_PYTHON_DIR lib/python3/dist-packages CACHE STRING "Where the Python module quorvan is installed")
install(DIRECTORY ${PROJECT_SOURCE_DIR}/python/quorvan DESTINATION ${QUORVAN_PYTHON_DIR} COMPONENT python
        PATTERN __pycache__ EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/examples/conformance.py DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvan/examples
        COMPONENT python)
