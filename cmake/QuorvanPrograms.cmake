# The programs of the station, each from its own folder's CMakeLists.txt.
# On Debian the library goes to the multiarch folder (lib/x86_64-linux-gnu),
# under /usr as under /usr/local: the linker and pkg-config look there.
if(EXISTS /etc/debian_version AND CMAKE_LIBRARY_ARCHITECTURE)
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)

# A program of the station: it answers --version with the project's version
# and is installed with its component.
function(quorvan_program target component)
  target_compile_definitions(${target} PRIVATE QUORVAN_VERSION="${PROJECT_VERSION}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
endfunction()
