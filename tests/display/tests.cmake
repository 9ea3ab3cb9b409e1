# The committed palette files are what the palette generator prints today.
if(TARGET palette-gen)
  add_test(NAME PaletteFilesReproducible
    COMMAND sh -c "\"$0\" | diff -u \"$1\" - && \"$0\" colours | diff -u \"$2\" -"
      $<TARGET_FILE:palette-gen> ${CMAKE_SOURCE_DIR}/display/PaletteTable.cpp
      ${CMAKE_SOURCE_DIR}/display/PaletteColours.h)
  set_tests_properties(PaletteFilesReproducible PROPERTIES TIMEOUT ${PELORA_TEST_TIMEOUT})
endif()

# Compiled on its own in a one-unit build: its file-local names (the test page's record and
# option texts) clash with the list engine test's.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/ListPageTest.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
