# The navigation tests build their databases with the generator's builder.
if(TARGET tests_navigation AND TARGET pelora_navdb)
  target_link_libraries(tests_navigation PRIVATE pelora_navdb)
  target_compile_definitions(tests_navigation PRIVATE PELORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
# Scripts of the headless driver, run in-process.
if(TARGET tests_navigation AND TARGET pelora_headless_driver)
  target_link_libraries(tests_navigation PRIVATE pelora_headless_driver)
endif()
