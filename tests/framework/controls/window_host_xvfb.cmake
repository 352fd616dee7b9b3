# Runs the window host's cases under a virtual X server. The cases skip where no display can be
# opened; here a display is the point, so a skipped case, or no case at all, fails the run.
#   XVFB_RUN  the xvfb-run program
#   PROGRAM   the test binary holding the cases
#   FILTER    the cases' gtest filter
execute_process(COMMAND "${XVFB_RUN}" -a "${PROGRAM}" "--gtest_filter=${FILTER}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}")
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}\nstderr: ${err}")
endif()
if(out MATCHES "\\[  SKIPPED \\]")
  message(FATAL_ERROR "window host cases skipped under xvfb-run (no display could be opened; "
                      "is SDL_VIDEODRIVER set?)\nstderr: ${err}")
endif()
if(NOT out MATCHES "\\[  PASSED  \\] [1-9][0-9]* tests?\\.")
  message(FATAL_ERROR "no window host case ran under xvfb-run\nstderr: ${err}")
endif()
