# Log file, shell start and run mode.
zel_unit_test(log_shell_tests SOURCES log_test.cpp shell_test.cpp LIBS zel_log zel_shell)
if(WIN32)
  # The program that the shell tests start; it lands beside the test program.
  add_executable(start_probe WIN32 start_probe.cpp)
  target_link_options(start_probe PRIVATE -municode)
  add_dependencies(log_shell_tests start_probe)
endif()

zel_unit_test(run_mode_tests SOURCES run_mode_test.cpp LIBS zel_run_mode zel_sim_display)
if(WIN32)
  zel_unit_test(run_lock_tests SOURCES run_env_win_test.cpp LIBS zel_run_mode)
  # The run lock is one named mutex per desktop: nothing else may hold it meanwhile.
  set_tests_properties(run_lock_tests PROPERTIES RESOURCE_LOCK zel-icon-run)
endif()
