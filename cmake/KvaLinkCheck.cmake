# The layers the build holds to, checked when it is configured.
#
# kva_forbid_links(target lib...)
# Fails when `target` links one of the libraries, directly or through the
# libraries it links: the engine must run where there is no display, the
# codec must be plain C++.
#
# kva_forbid_usage(target lib...)
# Fails when `target` sees one of the libraries (its headers and flags),
# directly or through what it links; a library linked PRIVATE further down
# is linked into the program but not seen, and is allowed: the seams of the
# platform layer.
function(kva_forbid_links target)
  _kva_check_links(${target} ALL ${ARGN})
endfunction()

function(kva_forbid_usage target)
  _kva_check_links(${target} SEEN ${ARGN})
endfunction()

# mode ALL follows every link, SEEN only those whose usage passes on.
function(_kva_check_links target mode)
  if(NOT TARGET ${target})
    message(FATAL_ERROR "layer check: no target ${target}")
  endif()
  set(verb link)
  if(mode STREQUAL "SEEN")
    set(verb see)
  endif()
  set(seen "")
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(type ${current} TYPE)
    set(links "")
    # A target's own links are seen by itself; below it only in mode ALL.
    if(NOT type STREQUAL "INTERFACE_LIBRARY" AND (mode STREQUAL "ALL" OR current STREQUAL target))
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(usage ${current} INTERFACE_LINK_LIBRARIES)
    if(usage)
      list(APPEND links ${usage})
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "^\\$<LINK_ONLY:(.*)>$")
        if(mode STREQUAL "SEEN")
          continue()
        endif()
        set(link "${CMAKE_MATCH_1}")
      endif()
      if(link IN_LIST ARGN)
        message(FATAL_ERROR "${target} must not ${verb} ${link} (found through ${current})")
      endif()
      list(APPEND queue ${link})
    endforeach()
  endwhile()
endfunction()
