# kelvo_add_graph_page(target)
# Compiles the knowledge graph page into the target's resources under :/graph/: the page of
# resources/graph and, beside it, the files it uses from the pinned three (its module build and
# its orbit controls) with its licence. The library comes from tools/node_modules, which
# scripts/setup installs with npm ci; it is copied when CMake configures, and again whenever
# one of its files changes.
function(kelvo_add_graph_page target)
  set(page ${PROJECT_SOURCE_DIR}/resources/graph)
  set(modules ${PROJECT_SOURCE_DIR}/tools/node_modules)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/graph)
  # file in the package -> name in the resources
  set(copies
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
                          "(it installs the pinned three with npm ci).")
    endif()
    configure_file(${modules}/${from} ${out}/${to} COPYONLY)
    list(APPEND files ${out}/${to})
  endforeach()
  # The controls import the module by its package name, which a page without an import map
  # cannot resolve: they import the copy beside them instead.
  set(controls ${modules}/three/examples/jsm/controls/OrbitControls.js)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${controls})
  file(READ ${controls} text)
  string(REPLACE "from 'three';" "from './three.module.js';" rewritten "${text}")
  if(rewritten STREQUAL text)
    message(FATAL_ERROR "${controls} no longer imports 'three' as the graph page expects.")
  endif()
  file(WRITE ${out}/OrbitControls.js "${rewritten}")
  list(APPEND files ${out}/OrbitControls.js)
  foreach(name graph.html graph.js graph-camera.js graph-layout.js graph-scene.js graph-solids.js message-shim.js)
    configure_file(${page}/${name} ${out}/${name} COPYONLY)
    list(APPEND files ${out}/${name})
  endforeach()
  qt_add_resources(${target} kelvo_graph_page PREFIX /graph BASE ${out} FILES ${files})
endfunction()
