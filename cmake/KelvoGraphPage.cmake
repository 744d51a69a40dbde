# kelvo_add_graph_page(target)
# Compiles the knowledge graph page into the target's resources under :/graph/: the page of
# resources/graph and, beside it, the files it uses from the pinned graph libraries
# (3d-force-graph's browser build, three's module build) with their licences. The libraries
# come from tools/node_modules, which scripts/setup installs with npm ci; they are copied when
# CMake configures, and again whenever one of them changes.
function(kelvo_add_graph_page target)
  set(page ${PROJECT_SOURCE_DIR}/resources/graph)
  set(modules ${PROJECT_SOURCE_DIR}/tools/node_modules)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/graph)
  # file in the package -> name in the resources
  set(copies
    "3d-force-graph/dist/3d-force-graph.min.js|3d-force-graph.min.js"
    "3d-force-graph/LICENSE|LICENSE.3d-force-graph"
    "three/build/three.module.js|three.module.js"
    "three/build/three.core.js|three.core.js"
    "three/LICENSE|LICENSE.three")

  file(REMOVE_RECURSE ${out})
  set(files)
  foreach(copy IN LISTS copies)
    string(REPLACE "|" ";" parts "${copy}")
    list(GET parts 0 from)
    list(GET parts 1 to)
    if(NOT EXISTS ${modules}/${from})
      message(FATAL_ERROR "The graph page needs ${modules}/${from}, which is missing; run scripts/setup "
                          "(it installs the pinned 3d-force-graph and three with npm ci).")
    endif()
    configure_file(${modules}/${from} ${out}/${to} COPYONLY)
    list(APPEND files ${out}/${to})
  endforeach()
  foreach(name graph.html graph.js message-shim.js)
    configure_file(${page}/${name} ${out}/${name} COPYONLY)
    list(APPEND files ${out}/${name})
  endforeach()
  qt_add_resources(${target} kelvo_graph_page PREFIX /graph BASE ${out} FILES ${files})
endfunction()
