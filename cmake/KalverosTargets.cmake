# Shared settings for every target of the project: warnings, precompiled Qt headers.

set(KALVEROS_WARNINGS -Wall -Wextra -Wpedantic)

# Qt and standard headers precompiled once per target, so a clean build stays quick.
set(KALVEROS_PCH
  <QtCore/QString>
  <QtCore/QStringList>
  <QtCore/QVariant>
  <QtCore/QDate>
  <QtCore/QDateTime>
  <QtCore/QHash>
  <QtCore/QList>
  <QtCore/QObject>
  <functional>
  <memory>
  <optional>
  <string>
  <vector>
)
set(KALVEROS_WIDGETS_PCH <QtWidgets/QWidget> <QtWidgets/QDialog> <QtWidgets/QApplication>)

# kv_apply_defaults(<target> [WIDGETS] [PCH_FROM <target>])
# PCH_FROM reuses another target's precompiled headers (same headers, same flags) instead of building
# a copy: a debug-info header image is about 170 MB, and every test and benchmark program would
# otherwise carry its own.
function(kv_apply_defaults target)
  cmake_parse_arguments(ARG "WIDGETS" "PCH_FROM" "" ${ARGN})
  target_compile_options(${target} PRIVATE ${KALVEROS_WARNINGS})
  if(ARG_PCH_FROM)
    target_precompile_headers(${target} REUSE_FROM ${ARG_PCH_FROM})
  elseif(ARG_WIDGETS)
    target_precompile_headers(${target} PRIVATE ${KALVEROS_PCH} ${KALVEROS_WIDGETS_PCH})
  else()
    target_precompile_headers(${target} PRIVATE ${KALVEROS_PCH})
  endif()
endfunction()

# kv_library(<name> DIRS <folders...> [WIDGETS] [NO_INSTALL] [PCH_FROM <target>] DEPS <targets...>)
# A library of every source below the folders. New files are picked up when the build runs.
# A shared library is linked with no undefined symbol left: what it uses from a library it does not
# name in DEPS fails its link, so a missing or cyclic dependency cannot slip through.
# Shared (KALVEROS_SHARED_LIBS): every test and benchmark program then links the layers instead of
# carrying its own copy of them, which keeps a debug build's size a fraction of what copies take.
# Shared libraries are installed into lib/ of the program folder, unless NO_INSTALL.
function(kv_library name)
  cmake_parse_arguments(ARG "WIDGETS;NO_INSTALL" "PCH_FROM" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${dir}/*.cpp ${dir}/*.h ${dir}/*.c ${dir}/*.qrc)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${stub} "namespace { [[maybe_unused]] int ${name}_empty = 0; }\n")
    list(APPEND sources ${stub})
  endif()
  if(KALVEROS_SHARED_LIBS)
    add_library(${name} SHARED ${sources})
    # No <name>_EXPORTS macro: nothing uses it, and it would keep the test programs, which reuse the
    # test support's precompiled headers, from using them.
    set_target_properties(${name} PROPERTIES DEFINE_SYMBOL "")
    # Calls inside a library stay direct and inlinable, as in a static build: its functions are
    # not looked up again at run time, its copies of inline functions (templates, methods defined
    # in headers) are its own and not exported, and the linker binds the calls to its own
    # functions instead of leaving them to the procedure linkage table. A post or a walk runs
    # through a few hundred such calls; the stubs and lookups they skip also stay out of the
    # instruction cache.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -fno-semantic-interposition -fvisibility-inlines-hidden)
    endif()
    if(NOT APPLE)
      target_link_options(${name} PRIVATE LINKER:--no-undefined LINKER:-Bsymbolic-functions)
    endif()
    if(NOT ARG_NO_INSTALL)
      # Installed beside each other: a library finds the ones it needs in its own folder.
      set_target_properties(${name} PROPERTIES INSTALL_RPATH "$ORIGIN")
      install(TARGETS ${name} LIBRARY DESTINATION lib)
    endif()
  else()
    add_library(${name} STATIC ${sources})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  # For the include check (kv_include_check): the folders and the declared dependencies.
  set_property(GLOBAL APPEND PROPERTY KALVEROS_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY KALVEROS_DIRS_${name} ${ARG_DIRS})
  set_property(GLOBAL PROPERTY KALVEROS_DEPS_${name} ${ARG_DEPS})
  if(ARG_PCH_FROM)
    kv_apply_defaults(${name} PCH_FROM ${ARG_PCH_FROM})
  elseif(ARG_WIDGETS)
    kv_apply_defaults(${name} WIDGETS)
  else()
    kv_apply_defaults(${name})
  endif()
endfunction()

# kv_test(<name> DIRS <folders...> DEPS <targets...>)
# One GoogleTest program of every test source below the folders, registered with CTest.
function(kv_test name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE kv_test_support ${ARG_DEPS})
  kv_apply_defaults(${name} PCH_FROM kv_test_support)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# kv_include_check()
# A build step (in ALL) that reads every #include "<folder>/..." of the libraries made by kv_library
# and fails when a file includes a header of a library that its own library does not depend on
# (declared DEPS, followed through). Called once, after the last kv_library of the sources.
function(kv_include_check)
  get_property(libraries GLOBAL PROPERTY KALVEROS_LIBRARIES)
  set(rules "")
  set(checked_sources)
  foreach(lib IN LISTS libraries)
    # The folders this library may include from: its own and those of every library it reaches.
    set(reach ${lib})
    set(queue ${lib})
    while(queue)
      list(POP_FRONT queue current)
      get_property(deps GLOBAL PROPERTY KALVEROS_DEPS_${current})
      foreach(dep IN LISTS deps)
        get_property(known GLOBAL PROPERTY KALVEROS_DIRS_${dep} SET)
        if(known AND NOT dep IN_LIST reach)
          list(APPEND reach ${dep})
          list(APPEND queue ${dep})
        endif()
      endforeach()
    endwhile()
    set(allowed)
    foreach(r IN LISTS reach)
      get_property(dirs GLOBAL PROPERTY KALVEROS_DIRS_${r})
      list(APPEND allowed ${dirs})
    endforeach()
    get_property(own GLOBAL PROPERTY KALVEROS_DIRS_${lib})
    foreach(dir IN LISTS own)
      string(APPEND rules "${lib}|${dir}|${allowed}\n")
      file(GLOB_RECURSE found CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
      list(APPEND checked_sources ${found})
    endforeach()
  endforeach()
  # Every folder some library owns: an include of a folder no library owns (a system header with
  # quotes, a generated file) is none of this check's business.
  set(owned)
  foreach(lib IN LISTS libraries)
    get_property(dirs GLOBAL PROPERTY KALVEROS_DIRS_${lib})
    list(APPEND owned ${dirs})
  endforeach()
  string(REPLACE ";" "," rules "${rules}")
  string(REPLACE ";" "," owned "${owned}")
  set(rules_file ${CMAKE_CURRENT_BINARY_DIR}/include_rules.txt)
  file(WRITE ${rules_file} "${owned}\n${rules}")
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/include_check.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DRULES=${rules_file} -DROOT=${CMAKE_CURRENT_SOURCE_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${checked_sources} ${rules_file} ${PROJECT_SOURCE_DIR}/cmake/CheckIncludes.cmake
    COMMENT "Checking the includes against the libraries' declared dependencies"
    VERBATIM)
  add_custom_target(kv_include_check ALL DEPENDS ${stamp})
endfunction()
