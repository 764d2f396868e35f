# Builds a link probe and reads the shared libraries its executable needs: with EXPECT "NONE" no Qt module
# that draws (Gui, Widgets and those built on them) may be among them; with EXPECT "WIDGETS" one must be,
# which shows that the probe sees such a module when it is there.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${TARGET} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "${TARGET} does not build")
endif()
execute_process(COMMAND ${READELF} --dynamic ${BINARY} OUTPUT_VARIABLE dynamic RESULT_VARIABLE read)
if(NOT read EQUAL 0 OR NOT dynamic MATCHES "NEEDED")
  message(FATAL_ERROR "cannot read the libraries ${BINARY} needs")
endif()
string(REGEX MATCHALL
  "libQt6(Gui|Widgets|PrintSupport|Svg|SvgWidgets|Charts|OpenGL|OpenGLWidgets|WebEngineWidgets)\\.so[.0-9]*"
  drawing "${dynamic}")
if(EXPECT STREQUAL "NONE" AND drawing)
  message(FATAL_ERROR "${TARGET} links ${drawing}")
elseif(EXPECT STREQUAL "WIDGETS" AND NOT drawing)
  message(FATAL_ERROR "${TARGET} shows no widget module:\n${dynamic}")
endif()
message(STATUS "${TARGET}: ${drawing}")
