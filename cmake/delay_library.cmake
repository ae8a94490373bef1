# Makes a delay-import library from a mingw import library; run with cmake -P by
# zel_delay_library (cmake/delay_load.cmake).
#   IMPORT   the import library (libfoo.a, or a DLL's libfoo.dll.a)
#   OUTPUT   the delay-import library to write; its .def goes beside it
#   HELPER   cmake/delay_load_helper.S
#   DLLTOOL, NM, OBJCOPY, AR, CC  the mingw tools
foreach(var IMPORT OUTPUT HELPER DLLTOOL NM OBJCOPY AR CC)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "delay_library.cmake: ${var} is not set")
  endif()
endforeach()

execute_process(COMMAND "${DLLTOOL}" --identify "${IMPORT}" OUTPUT_VARIABLE dll
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${NM}" -g --defined-only "${IMPORT}" OUTPUT_VARIABLE symbols COMMAND_ERROR_IS_FATAL ANY)

# Functions have a thunk ("T name") beside their pointer ("I __imp_name"); data imports have
# only the pointer and cannot be delay-loaded, so the .def leaves them out. The linker finds the
# delay library first and never reads the import library for that name, so a program that uses
# a data import fails to link: "undefined reference to `__imp_<name>'" (or to `<name>' when
# auto-imported). None of the window's libraries exports data.
string(REGEX MATCHALL "[0-9a-f]+ T [A-Za-z_][A-Za-z0-9_@]*" thunks "${symbols}")
set(def "LIBRARY ${dll}\nEXPORTS\n")
foreach(thunk IN LISTS thunks)
  string(REGEX REPLACE "^[0-9a-f]+ T " "" name "${thunk}")
  string(APPEND def "${name}\n")
endforeach()
get_filename_component(dir "${OUTPUT}" DIRECTORY)
get_filename_component(stem "${OUTPUT}" NAME_WE)
file(WRITE "${dir}/${stem}.def" "${def}")
execute_process(COMMAND "${DLLTOOL}" --input-def "${dir}/${stem}.def" --dllname "${dll}" --output-delaylib "${OUTPUT}"
                COMMAND_ERROR_IS_FATAL ANY)

# dlltool's stubs lose xmm0 to xmm3 across __delayLoadHelper2: they call our helper instead,
# which keeps them (cmake/delay_load_helper.S), and the library carries it.
execute_process(COMMAND "${OBJCOPY}" --redefine-sym __delayLoadHelper2=zel_delay_load_helper "${OUTPUT}"
                COMMAND_ERROR_IS_FATAL ANY)
# A dlltool whose stubs reach the helper another way would be left as it is: stop then.
execute_process(COMMAND "${NM}" -u "${OUTPUT}" OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
if(NOT undefined MATCHES " U zel_delay_load_helper\n" OR undefined MATCHES "__delayLoadHelper")
  message(FATAL_ERROR "${OUTPUT}: its stubs do not call zel_delay_load_helper")
endif()
execute_process(COMMAND "${CC}" -c "${HELPER}" -o "${dir}/${stem}_helper.o" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${AR}" rs "${OUTPUT}" "${dir}/${stem}_helper.o" COMMAND_ERROR_IS_FATAL ANY)
