# File access for the icon records: one implementation per platform, same interface.
if(WIN32)
  add_library(zel_files STATIC files_win.cpp)
else()
  add_library(zel_files STATIC files_posix.cpp)
endif()
target_include_directories(zel_files PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(zel_files PUBLIC zel_text zel_thirdparty)
