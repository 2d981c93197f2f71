# Fails when a file of src/ includes a folder it may not use. Which folders a
# folder may use is not kept here: CMakeLists.txt writes it into the build
# folder (include_map.cmake) from the libraries each folder's library links,
# directly or through them, so the links and this check cannot disagree, and a
# new library is checked as soon as it is added. Run as
#   cmake -DSRC=<src folder> -DMAP=<build>/include_map.cmake -P check_includes.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${MAP}")
  message(FATAL_ERROR "No include map at ${MAP}: configure the build folder first")
endif()
include(${MAP})

set(problems "")
file(GLOB folders RELATIVE ${SRC} ${SRC}/*)
list(SORT folders)
foreach(folder ${folders})
  if(NOT IS_DIRECTORY ${SRC}/${folder})
    continue()
  endif()
  file(GLOB files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.cpp)
  if(NOT files)
    continue() # data only, as the built-in report layouts
  endif()
  if(NOT folder IN_LIST library_folders)
    string(APPEND problems "  src/${folder}: no library of CMakeLists.txt builds this folder\n")
    continue()
  endif()
  list(SORT files)
  foreach(file ${files})
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[A-Za-z0-9_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([A-Za-z0-9_]+)/.*" "\\1" target "${line}")
      if(target STREQUAL folder OR target IN_LIST may_include_${folder})
        continue()
      endif()
      file(RELATIVE_PATH rel ${SRC} ${file})
      if(target IN_LIST library_folders)
        string(APPEND problems "  src/${rel} includes ${target}/, which the library of src/${folder}/ does not link\n")
      else()
        string(APPEND problems "  src/${rel} includes ${target}/, a folder no library builds\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(problems)
  message(FATAL_ERROR "Includes against the links of CMakeLists.txt (docs/architecture.md draws them):\n${problems}")
endif()
message(STATUS "Every include of src/ follows the links of CMakeLists.txt")
