# The pop-ups and the maintenance pages are also driven by scripts through the headless
# driver, in-process.
if(TARGET tests_menus AND TARGET pelora_headless_driver)
  target_link_libraries(tests_menus PRIVATE pelora_headless_driver)
endif()

# Compiled on their own in a one-unit build: their file-local names (colours, port tables,
# helpers) clash with other files'.
foreach(file AutopilotSetupTest EnginePopupsTest FlightPopupsTest SerialPortRuleTest)
  set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/${file}.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
