# The committed palette files are what the palette generator prints today.
if(TARGET palette-gen)
  add_test(NAME PaletteFilesReproducible
    COMMAND sh -c "\"$0\" | diff -u \"$1\" - && \"$0\" colours | diff -u \"$2\" -"
      $<TARGET_FILE:palette-gen> ${CMAKE_SOURCE_DIR}/display/PaletteTable.cpp
      ${CMAKE_SOURCE_DIR}/display/PaletteColours.h)
endif()
