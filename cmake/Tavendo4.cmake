# Shared helpers for the folders' CMakeLists.

# t4_library(name [DEPS targets...] [PRIVATE_DEPS targets...]): one static library from every source of
# the calling folder. Its own folder is its only include folder, so a library sees its own headers and
# those of the libraries it depends on, never those of a library above it.
function(t4_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT _src)
    # A folder whose code has not arrived yet still builds as an empty library.
    set(_stub ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${_stub} "// This library has no code yet.\n")
    set(_src ${_stub})
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# t4_tests([SUPPORT target] LIBS targets...): one test executable per test_*.cpp of the calling folder,
# linked to the test support library (the one with the widget parts unless SUPPORT names another).
function(t4_tests)
  cmake_parse_arguments(ARG "" "SUPPORT" "LIBS" ${ARGN})
  if(NOT ARG_SUPPORT)
    set(ARG_SUPPORT t4testsupport)
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  get_filename_component(_folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  foreach(_t ${_tests})
    get_filename_component(_name ${_t} NAME_WE)
    set(_target ${_folder}_${_name})
    add_executable(${_target} ${_t})
    set_target_properties(${_target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin)
    target_link_libraries(${_target} PRIVATE ${ARG_SUPPORT} ${ARG_LIBS} Qt6::Test)
    add_test(NAME ${_target} COMMAND ${_target})
    set_tests_properties(${_target} PROPERTIES TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;T4_SOURCE_DIR=${CMAKE_SOURCE_DIR};T4_PROGRAM_DIR=${T4_PROGRAM_DIR}")
  endforeach()
endfunction()
