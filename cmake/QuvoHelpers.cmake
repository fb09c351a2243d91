# One shared library, libquvo.so in QUVO_LIBRARY_DIR, holds the code of every layer: the host program, the
# module it loads and every test share one copy of each layer's state (the document store, the handle tables,
# the registry), and a process maps one object where it mapped one a layer. Code outside the layers links
# their names through quvo_link_libraries, which links this library in their place.
add_library(quvo SHARED)
set_target_properties(quvo PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${QUVO_LIBRARY_DIR})
target_include_directories(quvo PUBLIC ${CMAKE_SOURCE_DIR})
# A function of a library that is loaded on first use (cairo, libcurl) called but not forwarded through its
# loader fails the link (not in the fuzz build, whose libraries leave the sanitizer runtime to the program).
if(NOT QUVO_FUZZ)
  target_link_options(quvo PRIVATE -Wl,--no-undefined)
endif()

# quvo_library(<target> [STATIC|OWN] DEPS <libs...>): a layer of every .cpp in the calling folder. A layer is
# an object library whose objects go into libquvo.so; its DEPS name the layers below it and the outside
# libraries it uses. STATIC makes a static library of its own, for helpers that link static libraries
# themselves (the test support with GoogleTest); OWN a shared library of its own in QUVO_LIBRARY_DIR, for a
# layer loaded only when asked for (the desktop backend). The folder and the libraries it depends on are
# recorded for the layering check (cmake/CheckLayering.cmake).
function(quvo_library target)
  cmake_parse_arguments(ARG "STATIC;OWN" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(ARG_STATIC OR ARG_OWN)
    if(ARG_STATIC)
      add_library(${target} STATIC ${_srcs})
    else()
      add_library(${target} SHARED ${_srcs})
      set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${QUVO_LIBRARY_DIR})
    endif()
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    quvo_link_libraries(${target} PUBLIC ${ARG_DEPS})
  else()
    quvo_object_layer(${target} "${_srcs}" "${ARG_DEPS}")
  endif()
  quvo_record_layer(${target} "${ARG_DEPS}")
endfunction()

# An object library of the sources whose objects go into libquvo.so. The layers among deps give their compile
# settings; what lies outside the layers is linked into the library as well.
function(quvo_object_layer target srcs deps)
  add_library(${target} OBJECT ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  set_property(GLOBAL PROPERTY QUVO_LAYER_IN_LIBRARY_${target} TRUE)
  target_sources(quvo PRIVATE $<TARGET_OBJECTS:${target}>)
  foreach(dep ${deps})
    target_link_libraries(${target} PUBLIC ${dep})
    get_property(_layer GLOBAL PROPERTY QUVO_LAYER_IN_LIBRARY_${dep})
    if(NOT _layer)
      target_link_libraries(quvo PUBLIC ${dep})
    endif()
  endforeach()
endfunction()

# quvo_link_libraries(<target> <PUBLIC|PRIVATE|INTERFACE> <libs...>): target_link_libraries with libquvo.so in
# place of every layer it holds.
function(quvo_link_libraries target scope)
  set(_libs "")
  foreach(lib ${ARGN})
    get_property(_layer GLOBAL PROPERTY QUVO_LAYER_IN_LIBRARY_${lib})
    if(_layer)
      list(APPEND _libs quvo)
    else()
      list(APPEND _libs ${lib})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _libs)
  target_link_libraries(${target} ${scope} ${_libs})
endfunction()

# quvo_library_part(<target> PARENT <library> DEPS <libs...>): a part of a layer kept in a folder below the
# layer's own: every .cpp in the calling folder, compiled as an object library into libquvo.so with its
# parent. DEPS gives its compile settings and must not name the parent. For the layering check the part stands
# above its parent and may include the parent's detail/ headers too; the parent does not see the part, those
# that depend on the parent do.
function(quvo_library_part target)
  cmake_parse_arguments(ARG "" "PARENT" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  quvo_object_layer(${target} "${_srcs}" "${ARG_DEPS}")
  quvo_record_layer(${target} "${ARG_PARENT};${ARG_DEPS}")
  set_property(GLOBAL PROPERTY QUVO_LAYER_PARENT_${target} ${ARG_PARENT})
  set_property(GLOBAL APPEND PROPERTY QUVO_LAYER_PARTS_${ARG_PARENT} ${target})
endfunction()

# Records a library's folder and the libraries it depends on for the layering check.
function(quvo_record_layer target deps)
  file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set_property(GLOBAL APPEND PROPERTY QUVO_LAYER_TARGETS ${target})
  set_property(GLOBAL PROPERTY QUVO_LAYER_FOLDER_${target} ${_folder})
  set_property(GLOBAL PROPERTY QUVO_LAYER_DEPS_${target} ${deps})
  if(TARGET quvo_check_layering)
    add_dependencies(${target} quvo_check_layering)
  endif()
endfunction()

# quvo_library_folders(<out> <libs...>): the folders of the recorded libraries among libs and of every
# recorded library they depend on, directly or not, with the parts of each, in the order first met.
function(quvo_library_folders out)
  set(_folders "")
  set(_todo ${ARGN})
  set(_seen "")
  while(_todo)
    list(POP_FRONT _todo _cur)
    if(_cur IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_cur})
    get_property(_known GLOBAL PROPERTY QUVO_LAYER_FOLDER_${_cur} SET)
    if(_known)
      get_property(_folder GLOBAL PROPERTY QUVO_LAYER_FOLDER_${_cur})
      list(APPEND _folders ${_folder})
      get_property(_deps GLOBAL PROPERTY QUVO_LAYER_DEPS_${_cur})
      get_property(_parts GLOBAL PROPERTY QUVO_LAYER_PARTS_${_cur})
      list(APPEND _todo ${_parts} ${_deps})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES _folders)
  set(${out} "${_folders}" PARENT_SCOPE)
endfunction()

# Writes the layering rules of the recorded libraries: for every library folder the folders it may include
# from (its own, and those of every library it depends on, directly or not), and for a part its parent's.
function(quvo_write_layering_rules file)
  get_property(_targets GLOBAL PROPERTY QUVO_LAYER_TARGETS)
  set(_text "# Generated by quvo_write_layering_rules.\n")
  set(_folders "")
  foreach(t ${_targets})
    get_property(_folder GLOBAL PROPERTY QUVO_LAYER_FOLDER_${t})
    list(APPEND _folders ${_folder})
    get_property(_deps GLOBAL PROPERTY QUVO_LAYER_DEPS_${t})
    quvo_library_folders(_allowed ${_deps})
    string(APPEND _text "set(QUVO_LAYER_ALLOWED_${_folder} \"${_allowed}\")\n")
    get_property(_parent GLOBAL PROPERTY QUVO_LAYER_PARENT_${t})
    if(_parent)
      get_property(_parentFolder GLOBAL PROPERTY QUVO_LAYER_FOLDER_${_parent})
      string(APPEND _text "set(QUVO_LAYER_PARENT_${_folder} \"${_parentFolder}\")\n")
    endif()
  endforeach()
  string(APPEND _text "set(QUVO_LAYER_FOLDERS \"${_folders}\")\n")
  file(GENERATE OUTPUT ${file} CONTENT "${_text}")
endfunction()

# quvo_test(<name> DEPS <libs...>): one GoogleTest executable of every .cpp in the calling folder. Its main
# function is the shared one of tests/support (quvo_test_main): a registry file of the process's own and the
# process state put back after every test.
function(quvo_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${_srcs})
  quvo_link_libraries(${name} PRIVATE ${ARG_DEPS} quvo_test_main GTest::gtest Threads::Threads)
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES ENVIRONMENT "QUVO_TEST_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
                       DISCOVERY_TIMEOUT 60)
endfunction()
