# The scripts that fetch and report, run on stand-ins for what they call: apt with lists and
# a mirror of its own.
add_test(NAME Scripts.CardVmKernel
  COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/CardVmKernelTest.sh ${CMAKE_SOURCE_DIR}/scripts/card-vm-kernel)
set_tests_properties(Scripts.CardVmKernel PROPERTIES TIMEOUT 60)
