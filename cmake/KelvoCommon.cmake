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

# Every library of the application is one folder under Dunlith/, named after its path:
# Dunlith/DesignSystem/Tokens is kelvo_design_system_tokens, Dunlith/KelvoCore is kelvo_core.
# Includes name the module from the one include root: #include "Accounts/ProfileManager.h".
set(KELVO_INCLUDE_ROOT ${PROJECT_SOURCE_DIR}/Dunlith)

# kelvo_library_name(out folder): the library name a folder under Dunlith/ must carry.
function(kelvo_library_name out folder)
  file(RELATIVE_PATH path ${KELVO_INCLUDE_ROOT} ${folder})
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" path "${path}")
  string(REPLACE "/" "_" path "${path}")
  string(TOLOWER "${path}" path)
  string(REGEX REPLACE "^kelvo_" "" path "${path}")
  set(${out} kelvo_${path} PARENT_SCOPE)
endfunction()

# kelvo_add_library(name [CORE] SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library. Under Dunlith/ its name must follow its folder and its headers are
# reached through the include root; elsewhere (the memory server) its folder is the include
# folder. CORE marks a library that must never link Qt Gui or Widgets (see
# kelvo_check_core_libraries).
function(kelvo_add_library name)
  cmake_parse_arguments(ARG "CORE" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  string(FIND "${CMAKE_CURRENT_SOURCE_DIR}/" "${KELVO_INCLUDE_ROOT}/" under_root)
  if(under_root EQUAL 0)
    kelvo_library_name(expected ${CMAKE_CURRENT_SOURCE_DIR})
    if(NOT name STREQUAL expected)
      message(FATAL_ERROR "The library of ${CMAKE_CURRENT_SOURCE_DIR} must be named ${expected}, not ${name}")
    endif()
    set(include_dir ${KELVO_INCLUDE_ROOT})
  else()
    set(include_dir ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${include_dir})
  target_link_libraries(${name} PUBLIC kelvo_common ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS})
  set_target_properties(${name} PROPERTIES AUTOMOC ON POSITION_INDEPENDENT_CODE ON)
  if(ARG_CORE)
    set_property(GLOBAL APPEND PROPERTY KELVO_CORE_LIBRARIES ${name})
  endif()
endfunction()

# kelvo_add_header_library(name [CORE] HEADERS ... [LIBS ...])
# Headers only (enumerations that models without Gui share with the views).
function(kelvo_add_header_library name)
  cmake_parse_arguments(ARG "CORE" "" "HEADERS;LIBS" ${ARGN})
  kelvo_library_name(expected ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT name STREQUAL expected)
    message(FATAL_ERROR "The library of ${CMAKE_CURRENT_SOURCE_DIR} must be named ${expected}, not ${name}")
  endif()
  add_library(${name} INTERFACE ${ARG_HEADERS})
  target_include_directories(${name} INTERFACE ${KELVO_INCLUDE_ROOT})
  target_link_libraries(${name} INTERFACE kelvo_common ${ARG_LIBS})
  if(ARG_CORE)
    set_property(GLOBAL APPEND PROPERTY KELVO_CORE_LIBRARIES ${name})
  endif()
endfunction()

# Collects every library a target links, directly or through others.
function(kelvo_collect_links target out)
  set(seen ${${out}})
  get_target_property(type ${target} TYPE)
  set(links)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND links ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND links ${iface})
  endif()
  foreach(link IN LISTS links)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
    if(TARGET ${link} AND NOT link IN_LIST seen)
      list(APPEND seen ${link})
      kelvo_collect_links(${link} seen)
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Fails the configure when a library marked CORE links Qt Gui or Widgets, directly or
# through another library: the memory server and the models must stay free of them.
function(kelvo_check_core_libraries)
  get_property(core GLOBAL PROPERTY KELVO_CORE_LIBRARIES)
  foreach(lib IN LISTS core)
    set(links)
    kelvo_collect_links(${lib} links)
    foreach(forbidden Qt6::Gui Qt6::Widgets Qt6::GuiPrivate Qt6::WidgetsPrivate)
      if(forbidden IN_LIST links)
        message(FATAL_ERROR "${lib} is a Qt Core library but links ${forbidden}")
      endif()
    endforeach()
  endforeach()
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
  # The translation test reads back what the build compiled: "<target> <.qm path>".
  set_property(GLOBAL APPEND PROPERTY KELVO_COMPILED_TRANSLATIONS
    "${target} ${CMAKE_CURRENT_BINARY_DIR}/${target}_fr.qm")
endfunction()
