# Installs the build into a fresh prefix and plays the demo with the installed
# simulator, from a folder outside both trees.
#
#   cmake -DBUILD=<build folder> -DPREFIX=<folder> -P InstallAndRun.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed (${status}):\n${out}\n${err}")
endif()
execute_process(COMMAND ${PREFIX}/bin/vorl-sim demo WORKING_DIRECTORY ${PREFIX}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the installed demo ended with ${status}:\n${out}\n--- stderr\n${err}")
endif()
# The installed copies serve: the examples beside the program, the fonts it measures text with.
if(err MATCHES "fonts: cannot read" OR out MATCHES "fonts: cannot read")
  message(FATAL_ERROR "the installed demo found no fonts:\n${out}\n${err}")
endif()
execute_process(COMMAND ${PREFIX}/bin/vorl-sim paths OUTPUT_VARIABLE out)
if(NOT out MATCHES "bundle: ${PREFIX}/lib/vorl/Facebook.app\n")
  message(FATAL_ERROR "the installed simulator does not use the installed host bundle:\n${out}")
endif()
