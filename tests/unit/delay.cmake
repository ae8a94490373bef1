# Delay loading: a DLL of the tests' own, reached through a delay-import library that the
# window's recipe (cmake/delay_load.cmake) makes from the DLL's import library. The same test
# runs with the real delay-load helper, and with one that overwrites every volatile register
# after its work, so that each argument register the stubs forget fails it.
if(MINGW)
  enable_language(ASM)
  add_library(zel_delay_probe SHARED delay_probe_dll.cpp)
  set_target_properties(zel_delay_probe PROPERTIES PREFIX "")
  target_compile_definitions(zel_delay_probe PRIVATE ZEL_DELAY_PROBE_DLL)

  set(_probe_delay "${CMAKE_CURRENT_BINARY_DIR}/delay-load/libzel_delay_probe.a")
  file(MAKE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}/delay-load")
  zel_delay_library("$<TARGET_LINKER_FILE:zel_delay_probe>" "${_probe_delay}" DEPENDS zel_delay_probe)
  add_custom_target(zel_delay_probe_library DEPENDS "${_probe_delay}")

  zel_unit_test(delay_load_win_tests SOURCES delay_load_win_test.cpp LIBS "${_probe_delay}")
  zel_unit_test(delay_load_scrubbed_win_tests SOURCES delay_load_win_test.cpp delay_scrub.S LIBS "${_probe_delay}")
  target_link_options(delay_load_scrubbed_win_tests PRIVATE -Wl,--wrap=__delayLoadHelper2)
  add_dependencies(delay_load_win_tests zel_delay_probe_library)
  add_dependencies(delay_load_scrubbed_win_tests zel_delay_probe_library)
endif()
