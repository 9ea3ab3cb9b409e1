# Compiled on its own in a one-unit build: its file-local names clash with another file's.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/SunTimesTest.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
