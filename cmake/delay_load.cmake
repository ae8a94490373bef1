# The window's system libraries are delay-loaded: --list, --check and run mode never load them,
# and the window loads each at its first call into it. Run mode loads shell32 and ole32 only
# when it starts the launcher.
#
# With mingw, dlltool makes a delay-import library from a .def of every function of the import
# library and puts it where the linker looks first, so each `-l<name>` in the tree takes it.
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
set(_delay_dir "${CMAKE_BINARY_DIR}/delay-load")
file(MAKE_DIRECTORY "${_delay_dir}")

foreach(lib IN LISTS ZEL_DELAY_LOADED)
  find_library(_import_${lib} NAMES lib${lib}.a REQUIRED NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH)
  set(_import "${_import_${lib}}")
  set(_delay "${_delay_dir}/lib${lib}.a")
  if(NOT EXISTS "${_delay}" OR "${_import}" IS_NEWER_THAN "${_delay}")
    execute_process(COMMAND "${ZEL_DLLTOOL}" --identify "${_import}" OUTPUT_VARIABLE _dll
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND "${ZEL_NM}" -g --defined-only "${_import}" OUTPUT_VARIABLE _symbols
                    COMMAND_ERROR_IS_FATAL ANY)
    # Functions have a thunk ("T name") beside their pointer ("I __imp_name"); data imports have
    # only the pointer and cannot be delay-loaded, so they stay with the import library.
    string(REGEX MATCHALL "[0-9a-f]+ T [A-Za-z_][A-Za-z0-9_@]*" _thunks "${_symbols}")
    set(_def "LIBRARY ${_dll}\nEXPORTS\n")
    foreach(thunk IN LISTS _thunks)
      string(REGEX REPLACE "^[0-9a-f]+ T " "" _name "${thunk}")
      string(APPEND _def "${_name}\n")
    endforeach()
    file(WRITE "${_delay_dir}/${lib}.def" "${_def}")
    execute_process(COMMAND "${ZEL_DLLTOOL}" --input-def "${_delay_dir}/${lib}.def" --dllname "${_dll}"
                            --output-delaylib "${_delay}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
link_directories(BEFORE "${_delay_dir}")
