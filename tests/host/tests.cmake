# The host tests also run scripts through the headless driver, in-process.
if(TARGET tests_host AND TARGET pelora_headless_driver)
  target_link_libraries(tests_host PRIVATE pelora_headless_driver)
endif()

# ... and start the built driver as a process of its own, as a user does.
if(TARGET tests_host AND TARGET pelora-headless)
  add_dependencies(tests_host pelora-headless)
  target_compile_definitions(tests_host PRIVATE
    PELORA_HEADLESS_PROGRAM="$<TARGET_FILE:pelora-headless>"
    PELORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

# The real window under a virtual display server (skipped, saying so, where xvfb-run is
# missing).
# Not under the sanitizers: the software OpenGL renderer's own allocations are not ours.
if(TARGET pelora_window AND NOT PELORA_SANITIZE)
  find_package(Qt6 REQUIRED COMPONENTS Test)
  file(GLOB window_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/window/*.cpp)
  add_executable(tests_window ${window_tests})
  target_link_libraries(tests_window PRIVATE pelora_window pelora_test_support
    pelora_allocation_counter Qt6::Test)
  # The sample card, put in a reader; the program itself, started as a user starts it.
  target_compile_definitions(tests_window PRIVATE PELORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    PELORA_WINDOW_PROGRAM="$<TARGET_FILE:pelora>")
  add_dependencies(tests_window pelora)
  add_test(NAME Window.UnderXvfb
    COMMAND sh -c "command -v xvfb-run >/dev/null || { echo 'xvfb-run is missing (scripts/deps installs it)'; exit 77; }; exec xvfb-run -a -s '-screen 0 1280x1024x24' \"$0\"" $<TARGET_FILE:tests_window>)
  set_tests_properties(Window.UnderXvfb PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
endif()

# Without a display the program says so in one line and exits with status 2 (Qt would
# abort with a message about reinstalling it).
if(TARGET pelora)
  add_test(NAME Window.WithoutADisplay
    COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/WithoutADisplay.sh $<TARGET_FILE:pelora>)
  set_tests_properties(Window.WithoutADisplay PROPERTIES TIMEOUT 30)
endif()

# The diagnostics tests build their database files with the generator's builder.
if(TARGET tests_host AND TARGET pelora_navdb)
  target_link_libraries(tests_host PRIVATE pelora_navdb)
endif()

# The card tests on real file systems compare each card with the one the same writes leave
# on an ordinary folder. That reference is made once, by a test of its own that ctest runs
# before them (a fixture), and stored in the build tree, where the rows are told to find it.
if(TARGET tests_host)
  set(PELORA_DISCOVERED_APART_host
    "CardFileSystemReference.*:*CardFileSystems.*:CardRoadRights.ALinkOfTheRoadOnTheCardTheKernelRefusesLetsGoOfTheCard")
  set(card_reference ENVIRONMENT PELORA_CARD_REFERENCE=${CMAKE_CURRENT_BINARY_DIR}/card-reference)
  gtest_discover_tests(tests_host ${PELORA_DISCOVERY} TEST_FILTER CardFileSystemReference.*
    PROPERTIES FIXTURES_SETUP CardFileSystemReference ${card_reference}
      TIMEOUT ${PELORA_TEST_TIMEOUT})
  gtest_discover_tests(tests_host ${PELORA_DISCOVERY} TEST_FILTER *CardFileSystems.*
    PROPERTIES FIXTURES_REQUIRED CardFileSystemReference ${card_reference}
      TIMEOUT ${PELORA_TEST_TIMEOUT})
  # It turns fs.protected_symlinks on for a moment where it is off: a setting of the whole
  # machine, which no other test may see change under it.
  gtest_discover_tests(tests_host ${PELORA_DISCOVERY}
    TEST_FILTER CardRoadRights.ALinkOfTheRoadOnTheCardTheKernelRefusesLetsGoOfTheCard
    PROPERTIES RUN_SERIAL TRUE TIMEOUT ${PELORA_TEST_TIMEOUT})
endif()
