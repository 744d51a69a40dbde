# Settings every target of the project links.
add_library(kelvo_common INTERFACE)
target_compile_features(kelvo_common INTERFACE cxx_std_20)
target_compile_options(kelvo_common INTERFACE -Wall -Wextra -Wpedantic)
if(KELVO_WARNINGS_AS_ERRORS)
  target_compile_options(kelvo_common INTERFACE -Werror)
endif()
target_compile_definitions(kelvo_common INTERFACE
  QT_NO_CONTEXTLESS_CONNECT
  QT_NO_FOREACH)

# Adds each listed folder that holds a CMakeLists.txt. Folders arrive one by one as the
# libraries are written, so the parent lists may name folders that do not exist yet.
function(kelvo_add_subdirectories_if_present)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# kelvo_add_library(name SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose folder is its public include folder.
function(kelvo_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC kelvo_common ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
endfunction()

# kelvo_add_translations(target)
# Compiles the French translation of a library's texts, resources/translations/<target>_fr.ts,
# into the library under :/i18n/. InterfaceLanguage loads every file found there at start.
# `cmake --build --preset ci --target <target>_lupdate` refreshes the .ts from the sources.
function(kelvo_add_translations target)
  find_package(Qt6 REQUIRED COMPONENTS LinguistTools)
  qt_add_translations(${target}
    TS_FILES ${PROJECT_SOURCE_DIR}/resources/translations/${target}_fr.ts
    RESOURCE_PREFIX /i18n
    LUPDATE_OPTIONS -no-obsolete -locations none)
endfunction()
