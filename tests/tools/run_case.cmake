# Runs the program once as a whole process in a fresh folder and checks the exit status, the
# message on stderr, and which files the folder holds afterwards.
#   PROGRAM   the program
#   WORK_DIR  the folder (emptied first; the program runs in it)
#   ARGS      arguments, separated by '|'
#   STATUS    expected exit status
#   STDERR    regular expression stderr must match (optional)
#   NO_STDERR regular expression stderr must not match (optional; for runs that succeed, whose
#             stderr may still hold a sanitizer's summary)
#   KEEP      a file created with the text "keep" before the run, which must still hold exactly
#             that afterwards (optional)
#   FILES     the folder's expected file names afterwards, sorted, separated by '|'
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(KEEP)
  file(WRITE "${WORK_DIR}/${KEEP}" "keep")
endif()
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND "${PROGRAM}" ${args} WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status STREQUAL STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\nstdout: ${out}\nstderr: ${err}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "stderr does not match '${STDERR}':\n${err}")
endif()
if(DEFINED NO_STDERR AND err MATCHES "${NO_STDERR}")
  message(FATAL_ERROR "stderr matches '${NO_STDERR}':\n${err}")
endif()
if(KEEP)
  file(READ "${WORK_DIR}/${KEEP}" kept)
  if(NOT kept STREQUAL "keep")
    message(FATAL_ERROR "${KEEP} was replaced")
  endif()
endif()
file(GLOB found RELATIVE "${WORK_DIR}" "${WORK_DIR}/*" "${WORK_DIR}/.*")
list(SORT found)
string(REPLACE "|" ";" expected "${FILES}")
if(NOT "${found}" STREQUAL "${expected}")
  message(FATAL_ERROR "the folder holds '${found}', expected '${expected}'")
endif()
