# Runs vorl-sim once per scenario, all on one data folder (emptied before the
# first run), and checks the status and output of the last run; every earlier
# run must succeed.
#
#   cmake -DSIM=<vorl-sim> -DDATA=<folder> -DSCENARIOS=<a.vorl|b.vorl> -DSTATUS=<n>
#         [-DMODE=run|shell] [-DSTDOUT=<regex>] [-DSTDERR=<regex>] [-DOPTIONS=<a|b>] -P RunScenario.cmake
#
# With MODE=shell the scenario is typed into the shell on standard input.

if(NOT MODE)
  set(MODE run)
endif()
string(REPLACE "|" ";" scenarios "${SCENARIOS}")
string(REPLACE "|" ";" options "${OPTIONS}")
list(LENGTH scenarios count)
set(fresh --fresh)
set(index 0)
foreach(scenario IN LISTS scenarios)
  math(EXPR index "${index} + 1")
  if(MODE STREQUAL "shell")
    execute_process(COMMAND ${SIM} shell --data ${DATA} ${fresh} ${options}
                    INPUT_FILE ${scenario} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  else()
    execute_process(COMMAND ${SIM} run ${scenario} --data ${DATA} ${fresh} ${options}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  endif()
  set(fresh "")
  set(want 0)
  if(index EQUAL count)
    set(want ${STATUS})
  endif()
  if(NOT status STREQUAL "${want}")
    message(FATAL_ERROR "${scenario}: status ${status}, expected ${want}\n--- stdout\n${out}\n--- stderr\n${err}")
  endif()
endforeach()

if(DEFINED STDOUT AND NOT out MATCHES "${STDOUT}")
  message(FATAL_ERROR "standard output does not match '${STDOUT}':\n${out}\n--- stderr\n${err}")
endif()
if(DEFINED STDERR AND NOT err MATCHES "${STDERR}")
  message(FATAL_ERROR "standard error does not match '${STDERR}':\n${err}\n--- stdout\n${out}")
endif()
