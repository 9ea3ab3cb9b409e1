# The key road is also driven by scripts through the headless driver, in-process.
if(TARGET tests_screens AND TARGET pelora_headless_driver)
  target_link_libraries(tests_screens PRIVATE pelora_headless_driver)
endif()

# The drawing work of a pass, counted at the display kit's entry points (DrawWork.cpp):
# references to these functions from every object of the program reach the counters.
if(TARGET tests_screens)
  foreach(kit_function
      _Z8DrawLinetttth _Z13DrawThickLinetttth _Z9DrawHLinettth _Z9DrawVLinettth
      _Z8DrawRecttttth _Z8FillRecttttth _Z15FillRectCheckertttth _Z10DrawCirclettth
      _Z7DrawArctttssh _Z11FillArcBandttttssh _Z19FillArcBandMirroredttttssh
      _Z8DrawTextttPKchhh _Z13DrawFixedTextttPKchh _Z20DrawFixedTextClippedttPKchhtttt
      _Z13DrawTapeLabelttPKct _Z18DrawDigits24InBandttPKch _Z20DrawDigits16ClipRowsttPKchtt)
    target_link_options(tests_screens PRIVATE "LINKER:--wrap=${kit_function}")
  endforeach()
endif()

# Compiled on its own in a one-unit build: its file-local names clash with another file's.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/GpsInfoScreenTest.cpp
  PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
