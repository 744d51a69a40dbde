# kelvo_add_gtest(name SOURCES ... [LIBS ...] [GUI])
# One GoogleTest program, each case registered with ctest on its own. Every case runs in a
# temporary home (see tests/support/Common/TestHome) on the offscreen platform. In a GUI
# program, the cases whose names hold "Screenshot" are listed a second time, as
# French.<case>, and run with the interface in French. A folder
# "fixtures" beside the test sources is reachable through KelvoTest::fixturePath().
function(kelvo_add_gtest name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    set(main kelvo_gui_test_main)
  else()
    set(main kelvo_test_main)
  endif()
  target_link_libraries(${name} PRIVATE kelvo_common ${main} ${ARG_LIBS})
  target_compile_definitions(${name} PRIVATE
    KELVO_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
    KELVO_TEST_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  set_target_properties(${name} PROPERTIES AUTOMOC ON
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
               TIMEOUT 120)
  if(ARG_GUI)
    # The cases that write screenshots run once more in French, writing <name>-fr files.
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      TEST_FILTER "*Screenshot*"
      TEST_PREFIX "French."
      PROPERTIES ENVIRONMENT "KELVO_TEST_LANGUAGE=fr"
                 TIMEOUT 120)
  endif()
endfunction()
