# kva_add_test(name SOURCES a.cpp b.cpp LIBS lib1 lib2 [LABELS x]
#              [IN_NETNS [NETNS_ARGS arg...]])
# One QtTest executable, run by CTest on the offscreen platform.
# IN_NETNS runs it inside the private test network (tests/netns/kva-netns,
# given NETNS_ARGS, e.g. --other-subnet --devsim "--unicast"); KVA_DEVSIM
# names the kva-devsim program there.
function(kva_add_test name)
  cmake_parse_arguments(T "IN_NETNS" "" "SOURCES;LIBS;LABELS;NETNS_ARGS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  set(env "QT_QPA_PLATFORM=offscreen;KVA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  if(T_IN_NETNS)
    add_dependencies(${name} kva-devsim)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/netns/kva-netns ${T_NETNS_ARGS} -- $<TARGET_FILE:${name}>)
    list(APPEND env "KVA_DEVSIM=$<TARGET_FILE:kva-devsim>")
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}")
endfunction()
