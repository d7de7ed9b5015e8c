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

# A markup exit: a deliverable library with the exit contract compiled in.
function(zev_add_exit name)
  zev_add_deliverable_library(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE zev_exit_common zev_api zevplatform)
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
