# Helpers that give every target of the suite the same compiler settings.

function(zev_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wno-unused-parameter)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports std::string concatenation at -O2 and above as an
    # overlapping copy (a known false positive of its restrict analysis).
    target_compile_options(${target} PRIVATE -Wno-restrict)
  endif()
  if(ZEV_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A deliverable shared library: the file carries exactly the deliverable's name
# ("vorxpg4.so", no "lib" prefix) and exports only what is marked for export.
function(zev_add_deliverable_library name)
  add_library(${name} SHARED ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${name})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
  zev_warnings(${name})
endfunction()

# The entry points of the exit contract, for the EXPORTS of an exit that
# exports all of them (first-generation forms included).
set(ZEV_CONTRACT_ENTRY_POINTS
  ZEVPRESEG ZEVPRESEG2 ZEVPOSTSEG ZEVPOSTSEG2 ZEVPOSTTM ZEVPOSTTM2
  ZEVPREUNSEG ZEVPREUNSEG2 ZEVPOSTUNSEG ZEVPOSTUNSEG2)

# A markup exit: a deliverable library with the exit contract compiled in.
#
#   zev_add_exit(vorvamsg SOURCES vorvamsg.cpp ... EXPORTS ${ZEV_CONTRACT_ENTRY_POINTS})
#
# EXPORTS names every entry point and datum the host or a caller may look up;
# a linker version script makes them the library's only dynamic symbols (the
# C++ library's inline functions and unique objects stay inside, so the exit
# can be unloaded), and -Bsymbolic binds the exit's calls of its own entry
# points to itself, whatever else the process has loaded globally. The tests
# check every exit's symbol table against its list (tests/exits).
function(zev_add_exit name)
  cmake_parse_arguments(PARSE_ARGV 1 EXIT "" "" "SOURCES;EXPORTS")
  if(NOT EXIT_SOURCES OR NOT EXIT_EXPORTS OR EXIT_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "zev_add_exit(${name} SOURCES files... EXPORTS symbols...)")
  endif()
  zev_add_deliverable_library(${name} ${EXIT_SOURCES})
  target_link_libraries(${name} PRIVATE zev_exit_common zev_api zevplatform)

  list(JOIN EXIT_EXPORTS ";\n    " globals)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports.map)
  file(CONFIGURE OUTPUT ${script}
    CONTENT "{\n  global:\n    ${globals};\n  local: *;\n};\n")
  target_link_options(${name} PRIVATE -Wl,--version-script=${script} -Wl,-Bsymbolic)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
  set_property(TARGET ${name} PROPERTY ZEV_EXPORTS "${EXIT_EXPORTS}")
  set_property(GLOBAL APPEND PROPERTY ZEV_EXITS ${name})
endfunction()

# Makes the listed entry points and data a library's only dynamic symbols (a
# linker version script keeps the C++ library's symbols inside, so that the
# library can be unloaded) and binds the library's calls of its own entry
# points to itself (-Bsymbolic), whatever else the process has loaded.
function(zev_export_only name)
  list(JOIN ARGN ";\n    " globals)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports.map)
  file(CONFIGURE OUTPUT ${script} CONTENT "{\n  global:\n    ${globals};\n  local: *;\n};\n")
  target_link_options(${name} PRIVATE -Wl,--version-script=${script} -Wl,-Bsymbolic)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
  set_property(TARGET ${name} PROPERTY ZEV_EXPORTS "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY ZEV_EXITS ${name})
endfunction()

function(zev_add_program name)
  add_executable(${name} ${ARGN})
  zev_warnings(${name})
endfunction()

# Adds every subdirectory of the current source directory that has a
# CMakeLists.txt, so that a new one needs no edit of its parent.
function(zev_add_subdirectories)
  file(GLOB dirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir ${dirs})
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Data files that go beside the libraries, in SUBDIR/, where the suite finds
# them (markup tables, message files); the target NAME copies them.
function(zev_files_beside_libraries name subdir)
  set(outputs)
  foreach(file ${ARGN})
    get_filename_component(base ${file} NAME)
    set(output ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${subdir}/${base})
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${file} ${output}
      DEPENDS ${file})
    list(APPEND outputs ${output})
  endforeach()
  add_custom_target(${name} ALL DEPENDS ${outputs})
endfunction()
