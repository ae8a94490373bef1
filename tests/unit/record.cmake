# The icon record: writer, readers, file access. The golden files are read from the source tree.
zel_unit_test(record_tests
  SOURCES record_writer_test.cpp record_reader_test.cpp record_file_test.cpp
  LIBS zel_record)
target_compile_definitions(record_tests PRIVATE ZEL_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
