# The pop-ups and the maintenance pages are also driven by scripts through the headless
# driver, in-process.
if(TARGET tests_menus AND TARGET pelora_headless_driver)
  target_link_libraries(tests_menus PRIVATE pelora_headless_driver)
endif()
