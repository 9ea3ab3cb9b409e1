# The scripts that fetch and report, run on stand-ins for what they call: apt with lists and
# a mirror of its own, and ctest on a small project of skipping tests.
add_test(NAME Scripts.CardVmKernel
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/CardVmKernelTest.sh ${CMAKE_SOURCE_DIR}/scripts/card-vm-kernel)
add_test(NAME Scripts.Skipped
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/SkippedTest.sh ${CMAKE_SOURCE_DIR}/scripts/skipped
    ${CMAKE_CTEST_COMMAND} ${CMAKE_COMMAND})
# The checks of scripts/test on small trees of their own: one built as a unity batch, whose
# files must each compile alone, and trees of card files and headers in circles.
add_test(NAME Scripts.Alone
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/AloneTest.sh ${CMAKE_SOURCE_DIR}/scripts/alone
    ${CMAKE_COMMAND})
add_test(NAME Scripts.Layers
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/LayersTest.sh ${CMAKE_SOURCE_DIR}/scripts/layers
    ${CMAKE_CXX_COMPILER})
# Every test of this tree, each with its time limit; and the check itself on the listings
# of a small project, in more than one layout.
add_test(NAME Scripts.TimeLimits
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/TimeLimits.sh ${CMAKE_CTEST_COMMAND} ${CMAKE_COMMAND}
    ${CMAKE_BINARY_DIR})
add_test(NAME Scripts.TimeLimitsCheck
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/TimeLimitsTest.sh ${CMAKE_CURRENT_LIST_DIR}/TimeLimits.sh
    ${CMAKE_CTEST_COMMAND} ${CMAKE_COMMAND})
# A case starts a few dozen programs: tens of seconds in all on a busy machine.
set_tests_properties(Scripts.CardVmKernel Scripts.Skipped Scripts.Alone Scripts.Layers
  Scripts.TimeLimits Scripts.TimeLimitsCheck PROPERTIES TIMEOUT ${PELORA_TEST_TIMEOUT})
