# Installs the built library into a scratch prefix, then builds and runs a small program
# against it twice, as a user would: a CMake project that finds it with find_package(vrxchart),
# and a plain compiler command line with the flags `pkg-config --cflags --libs vrxchart` gives.
#   SOURCE_DIR, BINARY_DIR  the project and its build
#   WORK_DIR                scratch folder (emptied first)
#   GENERATOR               CMake generator for the consumer project
#   SANITIZE                the library is instrumented: consumers link the same runtimes
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BINARY_DIR} --prefix ${prefix}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "install failed: ${rc}")
endif()
set(sanitize_flags "")
if(SANITIZE)
  set(sanitize_flags -fsanitize=address,undefined)
endif()

function(run_consumer program)
  execute_process(COMMAND ${program} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc)
    message(FATAL_ERROR "${program} returned ${rc}\n${out}${err}")
  endif()
  message(STATUS "${program}: ${out}")
endfunction()

# With find_package.
set(extra "")
if(SANITIZE)
  set(extra "-DCMAKE_EXE_LINKER_FLAGS=${sanitize_flags}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/consumer -B ${WORK_DIR}/build
                -G ${GENERATOR} -DCMAKE_PREFIX_PATH=${prefix} ${extra} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "configure of the consumer failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "build of the consumer failed: ${rc}")
endif()
run_consumer(${WORK_DIR}/build/consumer)

# With pkg-config, from wherever the package was installed, by the compiler the CMake
# consumer was given (the default one, as on a user's command line).
find_program(PKG_CONFIG pkg-config REQUIRED)
file(GLOB_RECURSE pc_file ${prefix}/vrxchart.pc)
if(NOT pc_file)
  message(FATAL_ERROR "no vrxchart.pc under ${prefix}")
endif()
get_filename_component(pc_dir ${pc_file} DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs vrxchart RESULT_VARIABLE rc
                OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_VARIABLE err)
if(rc)
  message(FATAL_ERROR "pkg-config --cflags --libs vrxchart failed: ${err}")
endif()
execute_process(COMMAND ${PKG_CONFIG} --variable=libdir vrxchart
                OUTPUT_VARIABLE libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
message(STATUS "pkg-config: ${flags}")
file(STRINGS ${WORK_DIR}/build/CMakeCache.txt compiler REGEX "^CMAKE_CXX_COMPILER:")
string(REGEX REPLACE "^[^=]*=" "" compiler "${compiler}")
separate_arguments(flags UNIX_COMMAND "${flags}")
execute_process(COMMAND ${compiler} ${SOURCE_DIR}/tests/consumer/main.cpp ${flags} -Wl,-rpath,${libdir}
                        ${sanitize_flags} -o ${WORK_DIR}/consumer-pkg-config
                RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "build of the consumer with pkg-config's flags failed: ${rc}")
endif()
run_consumer(${WORK_DIR}/consumer-pkg-config)
