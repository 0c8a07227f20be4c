# cmake -DRULES=<file> -DROOT=<source folder> -P CheckIncludes.cmake
#
# Fails when a source file includes a header of a library its own library does not depend on.
# RULES (written by kv_include_check): the first line lists every folder a library owns, comma
# separated; each further line is "<library>|<folder>|<folders it may include from, comma separated>".
# An include is read as `#include "<folder>/..."`; a folder no library owns is not checked.

cmake_minimum_required(VERSION 3.25)

file(STRINGS ${RULES} lines)
list(POP_FRONT lines owned)
string(REPLACE "," ";" owned "${owned}")
# The longest folder first, so "app/program" wins over a shorter owner of the same start.
list(SORT owned COMPARE STRING ORDER DESCENDING)

set(faults "")
foreach(line IN LISTS lines)
  string(REPLACE "|" ";" fields "${line}")
  list(GET fields 0 library)
  list(GET fields 1 folder)
  list(GET fields 2 allowed)
  string(REPLACE "," ";" allowed "${allowed}")
  file(GLOB_RECURSE sources ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.h)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(include IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" header "${include}")
      set(owner "")
      foreach(candidate IN LISTS owned)
        string(LENGTH "${candidate}/" length)
        string(SUBSTRING "${header}" 0 ${length} start)
        if(start STREQUAL "${candidate}/")
          set(owner ${candidate})
          break()
        endif()
      endforeach()
      if(owner AND NOT owner IN_LIST allowed)
        file(RELATIVE_PATH shown ${ROOT} ${source})
        string(APPEND faults "  ${shown} (${library}) includes \"${header}\"\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes across a library boundary that the library's DEPS do not declare:\n${faults}"
    "Declare the dependency in src/CMakeLists.txt (and the table in README.md) if it belongs there, or move the "
    "shared piece down or install it through a hook.")
endif()
