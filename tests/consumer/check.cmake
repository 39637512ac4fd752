# Builds the consumer with the forest embedded from SOURCE, in BUILD, runs it, and checks that
# the forest's lines stand where the consumer wrote them and that none of the programs was built.
# cmake -DSOURCE=checkout -DBUILD=folder -P check.cmake
file(REMOVE_RECURSE ${BUILD})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE}/tests/consumer -B ${BUILD}
                        -DUNIONFIND_SOURCE_DIR=${SOURCE}
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "the consumer did not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "the consumer did not build")
endif()
execute_process(COMMAND ${BUILD}/consumer RESULT_VARIABLE failed OUTPUT_VARIABLE out)
set(expected "1 printf before\nUnionFind constructor: Creating 3 nodes \nLooking for group id (root) of node 2\nforest ok\n")
if(failed OR NOT out STREQUAL expected)
  message(FATAL_ERROR "the consumer wrote:\n${out}\nwhere it should have written:\n${expected}")
endif()
foreach(program unionfind unionfind-forest)
  if(EXISTS ${BUILD}/unionfind-build/${program})
    message(FATAL_ERROR "${program} was built for a consumer")
  endif()
endforeach()
message(STATUS "the consumer built and ran as it should")
