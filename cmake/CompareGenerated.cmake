# Runs GENERATOR --out OUT and fails unless OUT equals COMMITTED byte for byte.
execute_process(COMMAND ${GENERATOR} --out ${OUT} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "generator failed with status ${status}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${COMMITTED} RESULT_VARIABLE diff)
if(NOT diff EQUAL 0)
  message(FATAL_ERROR "${COMMITTED} differs from the generator's output ${OUT}; "
                      "run `cmake --build --preset default --target regenerate-catalogue`")
endif()
