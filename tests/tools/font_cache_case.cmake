# Draws the same chart as whole processes with the face cache missing, filled, pointing at a
# font file that is gone, and switched off: every picture must be the same, byte for byte.
#   PROGRAM   the program
#   WORK_DIR  the folder (emptied first)
#   INPUT     the CSV file to draw
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
set(cache "${WORK_DIR}/cache/faces")

function(draw name cache_value)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "VRX_FONT_CACHE=${cache_value}"
                  "${PROGRAM}" render "${INPUT}" -o "${WORK_DIR}/${name}.png" --title "Font cache"
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${name}: exit status ${status}\n${err}")
  endif()
endfunction()

draw(cold "${cache}")
if(NOT EXISTS "${cache}")
  message(FATAL_ERROR "the first run wrote no face cache")
endif()
file(READ "${cache}" filled)
if(NOT filled MATCHES "\nface\t")
  message(FATAL_ERROR "the face cache holds no face:\n${filled}")
endif()
draw(warm "${cache}")

# Every cached face file renamed to one that does not exist: each is asked of fontconfig again.
string(REGEX REPLACE "(\nface\t[^\t]*\t)([^\t]*)" "\\1/nonexistent\\2" broken "${filled}")
if(broken STREQUAL filled)
  message(FATAL_ERROR "could not break the cache")
endif()
file(WRITE "${cache}" "${broken}")
draw(stale "${cache}")

file(REMOVE_RECURSE "${WORK_DIR}/cache")
draw(off "")
if(EXISTS "${WORK_DIR}/cache")
  message(FATAL_ERROR "a face cache was written though switched off")
endif()

foreach(name warm stale off)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK_DIR}/cold.png" "${WORK_DIR}/${name}.png"
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "the ${name} run drew another picture than the run without a cache")
  endif()
endforeach()
