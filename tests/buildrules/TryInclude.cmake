cmake_minimum_required(VERSION 3.25)
# Compiles a file that includes HEADER with the include folders INCLUDES
# ("|"-separated) and checks the outcome: EXPECT is "compiles" or "fails"
# (and then the header must be the one not found). The header must exist in
# SOURCE_DIR, so that a rule about a moved or removed file cannot pass unseen.
if(NOT EXISTS ${SOURCE_DIR}/${HEADER})
  message(FATAL_ERROR "${HEADER} does not exist: the rule tries nothing")
endif()
file(MAKE_DIRECTORY ${WORK_DIR})
set(probe ${WORK_DIR}/probe.cpp)
file(WRITE ${probe} "#include \"${HEADER}\"\n")
string(REPLACE "|" ";" folders "${INCLUDES}")
set(flags)
foreach(folder ${folders})
  list(APPEND flags -I${folder})
endforeach()
execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${flags} ${probe}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(EXPECT STREQUAL "compiles" AND NOT result EQUAL 0)
  message(FATAL_ERROR "${HEADER} should compile here:\n${out}")
elseif(EXPECT STREQUAL "fails")
  if(result EQUAL 0)
    message(FATAL_ERROR "${HEADER} compiled, but this layer must not include it")
  endif()
  string(FIND "${out}" "${HEADER}: No such file" notFound)
  if(notFound EQUAL -1)
    message(FATAL_ERROR "${HEADER} failed for another reason than not being found:\n${out}")
  endif()
endif()
