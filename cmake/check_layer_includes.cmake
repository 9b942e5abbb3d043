# Fails when a file of a folder includes a folder its USES list does not name,
# or reaches one by a nested path ("codec/tree/x.h": the tree through the
# codec's view) or a relative one ("../engine/x.h"), which the include views
# cannot refuse by themselves. It runs with every build and as a test.
cmake_minimum_required(VERSION 3.25)
# cmake -DSOURCE_DIR=<project> -DTABLE=<build>/layer_table.cmake -P check_layer_includes.cmake
include(${TABLE})
set(failures "")
foreach(folder IN LISTS QUORVAN_FOLDERS)
  set(allowed ${folder} ${QUORVAN_USES_${folder}})
  list(JOIN QUORVAN_USES_${folder} " " uses)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
       ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.c)
  foreach(file IN LISTS files)
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" path "${line}")
      if(path STREQUAL "quorvan.h" OR path STREQUAL "quorvan.hpp")
        set(used "quorvan.h")
      elseif(path MATCHES "^[^./][^/]*/[^/]+$" AND NOT path MATCHES "\\.\\.")
        string(REGEX REPLACE "/.*" "" used "${path}")
      else()
        set(used "")  # a path without its folder, one through another folder, or one that climbs out
      endif()
      if(used STREQUAL "" OR NOT used IN_LIST allowed)
        list(APPEND failures "${file}: #include \"${path}\" (${folder} may use: ${uses})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Includes outside the layer table:\n  ${text}")
endif()
list(LENGTH QUORVAN_FOLDERS count)
message(STATUS "Every include of the ${count} folders is within the layer table")
