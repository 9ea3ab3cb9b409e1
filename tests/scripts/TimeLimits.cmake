# The tests of a ctest listing (ctest --show-only=json-v1) that have no time limit, read by
# CMake's own JSON parser, so that the listing's layout does not matter.
#   cmake -DLISTING=FILE -DRESULT=FILE -P TimeLimits.cmake
# Writes RESULT: the number of tests on its first line, then the name of each test without
# a TIMEOUT property, or with one of 0 or less (ctest takes either for no limit), a line
# each. A file that is no listing fails the script.
cmake_minimum_required(VERSION 3.19)

file(READ "${LISTING}" listing)
string(JSON tests ERROR_VARIABLE error GET "${listing}" tests)
if(NOT error STREQUAL "NOTFOUND")
  message(FATAL_ERROR "${LISTING} is no ctest listing: ${error}")
endif()
string(JSON type TYPE "${listing}" tests)
if(NOT type STREQUAL "ARRAY")
  message(FATAL_ERROR "${LISTING} is no ctest listing: its \"tests\" are no array")
endif()
string(JSON count LENGTH "${tests}")

# Each string(JSON) call parses all it is given, so a call a test on the whole array takes
# most of a minute on a tree of a thousand tests: the array is cut into its elements first,
# and each is parsed on its own. The cut counts brackets outside strings. CMake's lists
# split on ";" (which JSON has only inside strings, where \u003b means the same) and keep
# what stands in square brackets together, so the brackets become control characters,
# which the text CMake wrote out for the array has only as escapes.
string(ASCII 1 open)
string(ASCII 2 close)
string(REPLACE ";" "\\u003b" tests "${tests}")
string(REPLACE "[" "${open}" tests "${tests}")
string(REPLACE "]" "${close}" tests "${tests}")
# A token: a bracket or a brace, or all that stands between two of them, strings and all.
set(string "\"[^\"\\\\]*(\\\\.[^\"\\\\]*)*\"")
string(REGEX MATCHALL "([^${open}${close}{}\"]+|${string})+|[${open}${close}{}]" tokens "${tests}")

file(WRITE "${RESULT}" "${count}\n")
set(depth 0)
set(element "")
set(elements 0)
foreach(token IN LISTS tokens)
  if(token STREQUAL "{" OR token STREQUAL "${open}")
    math(EXPR depth "${depth} + 1")
  elseif(token STREQUAL "}" OR token STREQUAL "${close}")
    math(EXPR depth "${depth} - 1")
  endif()
  # Depth 1 is the array itself: what stands there between its elements is no part of one.
  if(depth LESS 2 AND element STREQUAL "")
    continue()
  endif()
  string(APPEND element "${token}")
  if(depth GREATER_EQUAL 2)
    continue()
  endif()

  math(EXPR elements "${elements} + 1")
  string(REPLACE "${open}" "[" element "${element}")
  string(REPLACE "${close}" "]" element "${element}")
  string(JSON name ERROR_VARIABLE error GET "${element}" name)
  if(NOT error STREQUAL "NOTFOUND")
    message(FATAL_ERROR "test ${elements} of ${LISTING} has no name: ${error}")
  endif()
  set(limited FALSE)
  # Each property an object of "name" and "value"; a test that has none may have no array.
  string(JSON properties ERROR_VARIABLE error GET "${element}" properties)
  string(JSON type ERROR_VARIABLE error TYPE "${element}" properties)
  set(size 0)
  if(type STREQUAL "ARRAY")
    string(JSON size LENGTH "${properties}")
  endif()
  set(i 0)
  while(i LESS size)
    string(JSON property ERROR_VARIABLE error GET "${properties}" ${i} name)
    if(property STREQUAL "TIMEOUT")
      string(JSON value ERROR_VARIABLE error GET "${properties}" ${i} value)
      if(value GREATER 0)
        set(limited TRUE)
      endif()
    endif()
    math(EXPR i "${i} + 1")
  endwhile()
  if(NOT limited)
    file(APPEND "${RESULT}" "${name}\n")
  endif()
  set(element "")
endforeach()
# A cut in the wrong place would have failed a parse above; a test that was no object, or
# one the cut missed, shows here.
if(NOT elements EQUAL count)
  message(FATAL_ERROR "${LISTING}: ${count} tests, of which ${elements} could be read")
endif()
