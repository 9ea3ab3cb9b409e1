# The committed font tables are what the font generator writes today.
if(TARGET pelora-fontgen)
  add_test(NAME FontTablesReproducible
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:pelora-fontgen>
      -DFONT_DIR=/usr/share/fonts/truetype/dejavu
      -DCOMMITTED_DIR=${CMAKE_SOURCE_DIR}/display
      -DOUTPUT_DIR=${CMAKE_CURRENT_BINARY_DIR}/fonts.generated
      -P ${CMAKE_CURRENT_LIST_DIR}/RegenerateFontTables.cmake)
  set_tests_properties(FontTablesReproducible PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:"
    TIMEOUT ${PELORA_TEST_TIMEOUT})
endif()

# The committed thermocouple tables are what their generator writes today.
if(TARGET pelora-tcgen)
  add_test(NAME ThermocoupleTablesReproducible
    COMMAND ${CMAKE_COMMAND}
      -DTOOL=$<TARGET_FILE:pelora-tcgen>
      -DCOMMITTED=${CMAKE_SOURCE_DIR}/instrument/ThermocoupleTables.cpp
      -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/ThermocoupleTables.generated.cpp
      -P ${CMAKE_CURRENT_LIST_DIR}/RegenerateThermocoupleTables.cmake)
  set_tests_properties(ThermocoupleTablesReproducible PROPERTIES TIMEOUT ${PELORA_TEST_TIMEOUT})
endif()

# The picture tools' tests read the committed artwork and data from the source tree.
if(TARGET tests_tools AND TARGET pelora_picture_tools)
  target_link_libraries(tests_tools PRIVATE pelora_picture_tools)
  target_compile_definitions(tests_tools PRIVATE PELORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
