# The icon maker window end to end: its place on the screen, its colours, an icon created
# through it, and "閉じる". The probe lands beside box_helper, where the scripts look for
# their helpers.
add_executable(window_probe window_probe.cpp)
target_link_options(window_probe PRIVATE -municode)
target_link_libraries(window_probe PRIVATE user32)

# Another program's handle on a font file, open for writing while the window rebakes.
add_executable(file_holder file_holder.cpp)
target_link_options(file_holder PRIVATE -municode)

zel_e2e_test(e2e_window window.sh)
zel_e2e_test(e2e_window_144 window.sh)
set_tests_properties(e2e_window_144 PROPERTIES ENVIRONMENT ZEL_E2E_DPI=144)
add_executable(activation_watch activation_watch.cpp)
target_link_options(activation_watch PRIVATE -municode)

add_executable(start_at start_at.cpp)
target_link_options(start_at PRIVATE -municode)

zel_e2e_test(e2e_window_fit_168 window_fit.sh)
