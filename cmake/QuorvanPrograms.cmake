# The programs of the station, each from its own folder's CMakeLists.txt.
include(GNUInstallDirs)

# A program of the station: it answers --version with the project's version
# and is installed with its component.
function(quorvan_program target component)
  target_compile_definitions(${target} PRIVATE QUORVAN_VERSION="${PROJECT_VERSION}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${component})
endfunction()
