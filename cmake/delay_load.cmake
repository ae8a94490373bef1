# The window's system libraries are delay-loaded: --list, --check and run mode never load them,
# and the window loads each at its first call into it. Run mode loads shell32 and ole32 only
# when it starts the launcher.
#
# With mingw, dlltool makes a delay-import library from a .def of every function of the import
# library (cmake/delay_library.cmake) and puts it where the linker looks first, so each
# `-l<name>` in the tree takes it. dlltool's stubs would lose the float and double arguments of
# a first call: the recipe gives them a helper of ours that keeps them (delay_load_helper.S).
# A library added to the window later belongs in this list too (tests/e2e/console.sh fails
# when --list loads one of the window's libraries).
set(ZEL_DELAY_LOADED opengl32 dwmapi comdlg32 shell32 ole32 oleaut32)

if(MSVC)
  foreach(lib IN LISTS ZEL_DELAY_LOADED)
    add_link_options(/DELAYLOAD:${lib}.dll)
  endforeach()
  link_libraries(delayimp)
  return()
endif()

find_program(ZEL_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
find_program(ZEL_NM NAMES x86_64-w64-mingw32-nm REQUIRED)
find_program(ZEL_OBJCOPY NAMES x86_64-w64-mingw32-objcopy REQUIRED)
set(ZEL_DELAY_RECIPE "${CMAKE_CURRENT_LIST_DIR}/delay_library.cmake")
set(ZEL_DELAY_HELPER "${CMAKE_CURRENT_LIST_DIR}/delay_load_helper.S")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZEL_DELAY_RECIPE}" "${ZEL_DELAY_HELPER}")

# zel_delay_library(IMPORT OUTPUT [DEPENDS target...])
# Writes the delay-import library OUTPUT for the import library IMPORT: now, when IMPORT is the
# system's; at build time, after the DEPENDS targets, when one of ours makes IMPORT.
function(zel_delay_library import output)
  cmake_parse_arguments(D "" "" "DEPENDS" ${ARGN})
  set(recipe "${CMAKE_COMMAND}" -DIMPORT=${import} -DOUTPUT=${output} -DHELPER=${ZEL_DELAY_HELPER}
             -DDLLTOOL=${ZEL_DLLTOOL} -DNM=${ZEL_NM} -DOBJCOPY=${ZEL_OBJCOPY} -DAR=${CMAKE_AR}
             -DCC=${CMAKE_C_COMPILER} -P "${ZEL_DELAY_RECIPE}")
  if(D_DEPENDS)
    add_custom_command(OUTPUT "${output}" COMMAND ${recipe}
                       DEPENDS ${D_DEPENDS} "${ZEL_DELAY_RECIPE}" "${ZEL_DELAY_HELPER}"
                       COMMENT "Making the delay-import library ${output}" VERBATIM)
  elseif(NOT EXISTS "${output}" OR "${import}" IS_NEWER_THAN "${output}"
         OR "${ZEL_DELAY_RECIPE}" IS_NEWER_THAN "${output}" OR "${ZEL_DELAY_HELPER}" IS_NEWER_THAN "${output}")
    execute_process(COMMAND ${recipe} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endfunction()

set(_delay_dir "${CMAKE_BINARY_DIR}/delay-load")
file(MAKE_DIRECTORY "${_delay_dir}")
set(ZEL_DELAY_LIBRARIES "")
foreach(lib IN LISTS ZEL_DELAY_LOADED)
  find_library(_import_${lib} NAMES lib${lib}.a REQUIRED NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
  zel_delay_library("${_import_${lib}}" "${_delay_dir}/lib${lib}.a")
  list(APPEND ZEL_DELAY_LIBRARIES "${_delay_dir}/lib${lib}.a")
endforeach()
link_directories(BEFORE "${_delay_dir}")

# The linker finds these libraries by name, so CMake does not know which programs use them: once
# every target exists, each program and DLL relinks when they are remade (a recipe change too).
function(_zel_delay_link_depends dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" OR type STREQUAL "SHARED_LIBRARY")
      set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${ZEL_DELAY_LIBRARIES})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    _zel_delay_link_depends("${subdir}")
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL _zel_delay_link_depends "${CMAKE_SOURCE_DIR}")
