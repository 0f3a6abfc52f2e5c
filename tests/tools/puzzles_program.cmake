# Runs the halka-puzzles program as a user does: export both catalogues, check them together,
# and feed it input it cannot read: a file that is not JSON, a directory, an out-of-range number.
foreach(level easy hard)
  execute_process(COMMAND ${TOOL} export ${level} OUTPUT_FILE ${OUT}/puzzles-${level}.json
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "export ${level} ended with ${status}")
  endif()
endforeach()
execute_process(COMMAND ${TOOL} check ${OUT}/puzzles-easy.json ${OUT}/puzzles-hard.json
                OUTPUT_VARIABLE report RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT report MATCHES "127 puzzles, 0 failing")
  message(FATAL_ERROR "check ended with ${status}:\n${report}")
endif()
file(WRITE ${OUT}/puzzles-broken.json "{\"n\": 5, \"puzzles\": [")
execute_process(COMMAND ${TOOL} check ${OUT}/puzzles-broken.json
                ERROR_VARIABLE message RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT message MATCHES "malformed JSON")
  message(FATAL_ERROR "a broken file ended with ${status}: ${message}")
endif()
# Input that made the program abort before: a directory, and a number too large for any type.
execute_process(COMMAND ${TOOL} check / ERROR_VARIABLE message RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT message MATCHES "^halka-puzzles check: cannot read /: [^\n]*\n$")
  message(FATAL_ERROR "a directory ended with ${status}: ${message}")
endif()
file(WRITE ${OUT}/puzzles-overflow.json "1e999\n")
execute_process(COMMAND ${TOOL} check - INPUT_FILE ${OUT}/puzzles-overflow.json
                ERROR_VARIABLE message RESULT_VARIABLE status)
if(NOT status EQUAL 2 OR NOT message MATCHES "^halka-puzzles check: -: malformed JSON[^\n]*\n$")
  message(FATAL_ERROR "an out-of-range number ended with ${status}: ${message}")
endif()
