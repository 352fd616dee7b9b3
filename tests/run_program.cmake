# Runs a program once and checks its exit status and what it printed. A pass pattern on the
# test would replace the exit-status check (a failing run whose message matches passes), so the
# checks live here.
#   PROGRAM  the program
#   ARGS     arguments, separated by '|' (optional)
#   STATUS   expected exit status
#   STDOUT   regular expression stdout must match (optional)
#   STDERR   regular expression stderr must match (optional)
#   PNG      a file the run must write as a PNG picture (optional; removed before the run)
string(REPLACE "|" ";" args "${ARGS}")
if(DEFINED PNG)
  file(REMOVE "${PNG}")
endif()
execute_process(COMMAND "${PROGRAM}" ${args}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  message(FATAL_ERROR "stdout does not match '${STDOUT}':\n${out}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "stderr does not match '${STDERR}':\n${err}")
endif()
if(DEFINED PNG)
  if(NOT EXISTS "${PNG}")
    message(FATAL_ERROR "${PNG} was not written")
  endif()
  # The eight bytes every PNG file starts with.
  file(READ "${PNG}" head LIMIT 8 HEX)
  if(NOT head STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "${PNG} is not a PNG picture (it starts with ${head})")
  endif()
endif()
