# Debian packages of an installed build (make deb: cpack -G DEB in the
# Release build), one per install component (cmake/QuorvanInstall.cmake).
# Each package's dependencies are those of the libraries its programs link,
# as dpkg-shlibdeps finds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvan)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvan developers")
set(CPACK_PACKAGE_CONTACT "Quorvan maintainers <maintainers@users.noreply.c-seed-9601bfc1.example>")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development python)
if(TARGET quorvan-ui)
  list(APPEND CPACK_COMPONENTS_ALL windows)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libquorvan.so.N comes from the quorvan package itself.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR})
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

# The paragraph that opens the description of each package but the first.
set(about "Quorvan tests equipment that speaks the NTCIP protocols of traffic\n\
management field devices over serial lines, modems, PPP and UDP.\n\
.\n")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME quorvan)
# The library's shlibs entry, for packages built against it, and the ldconfig
# trigger that makes dpkg refresh the linker cache (instead of maintainer
# scripts calling ldconfig).
file(WRITE ${PROJECT_BINARY_DIR}/packaging/control/shlibs "libquorvan 0 quorvan (>= ${PROJECT_VERSION})\n")
file(WRITE ${PROJECT_BINARY_DIR}/packaging/control/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/packaging/control/shlibs
                                               ${PROJECT_BINARY_DIR}/packaging/control/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_COMPONENT_RUNTIME_DESCRIPTION
    "NTCIP test station for traffic field devices, without windows\n\
Quorvan tests equipment that speaks the NTCIP protocols of traffic\n\
management field devices: SNMPv1 and STMP in PMPP frames over serial lines,\n\
modems and PPP, and SNMP over UDP. It runs as a central station that\n\
interrogates a field device, or as an emulated field device that can be told\n\
to answer wrongly in chosen ways, and explains every byte in plain English.\n\
.\n\
This package holds the command-line station quorvan-cli, the UDP gateway,\n\
the modem simulator, the null-modem cable of pseudo-terminals, the engine\n\
library libquorvan.so and the bundled sample MIB set.")

set(CPACK_DEBIAN_WINDOWS_PACKAGE_NAME quorvan-gui)
set(CPACK_DEBIAN_WINDOWS_PACKAGE_SECTION net)
set(CPACK_COMPONENT_WINDOWS_DEPENDS runtime)
set(CPACK_COMPONENT_WINDOWS_DESCRIPTION
    "NTCIP test station for traffic field devices, windows\n\
${about}This package holds the station's windows (the program quorvan, Qt 6):\n\
sending messages, browsing the object tree, macros and the line's tools.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libquorvan-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_COMPONENT_DEVELOPMENT_DESCRIPTION
    "NTCIP test station for traffic field devices, development files\n\
${about}This package holds the flat C interface quorvan.h, the link to\n\
libquorvan.so, and the pkg-config and CMake package files for programs\n\
that drive the station's engine.")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-quorvan)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS python3)
set(CPACK_COMPONENT_PYTHON_DEPENDS runtime)
set(CPACK_COMPONENT_PYTHON_DESCRIPTION
    "NTCIP test station for traffic field devices, Python module\n\
${about}This package holds the Python module quorvan, which drives the station's\n\
engine through its C interface with ctypes: requests and outcomes as Python\n\
values, refusals as exceptions, the object tree and macro runs, and an\n\
example conformance check.")

include(CPack)
