zel_unit_test(app_tests SOURCES command_line_test.cpp diagnostics_test.cpp LIBS zel_app_core zel_sim_display)
if(WIN32)
  # The standard output of the diagnostics, under Wine.
  zel_unit_test(console_win_tests SOURCES console_win_test.cpp LIBS zel_console_win zel_record zel_sim_display)
endif()
