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
  if(T_IN_NETNS)
    kva_add_netns_run(${name} TARGET ${name} NETNS_ARGS ${T_NETNS_ARGS} LABELS ${T_LABELS})
  else()
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KVA_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
      LABELS "${T_LABELS}")
  endif()
endfunction()

# kva_add_netns_run(name TARGET test [NETNS_ARGS arg...] [LABELS x])
# One more run of a test program inside the private test network, in
# another layout (e.g. NETNS_ARGS --pc-adapters 2 --other-subnet).
function(kva_add_netns_run name)
  cmake_parse_arguments(T "" "TARGET" "NETNS_ARGS;LABELS" ${ARGN})
  add_dependencies(${T_TARGET} kva-devsim)
  add_test(NAME ${name}
    COMMAND ${CMAKE_SOURCE_DIR}/tests/netns/kva-netns ${T_NETNS_ARGS} -- $<TARGET_FILE:${T_TARGET}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;KVA_SOURCE_DIR=${CMAKE_SOURCE_DIR};KVA_DEVSIM=$<TARGET_FILE:kva-devsim>"
    LABELS "${T_LABELS}")
endfunction()
