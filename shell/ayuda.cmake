# The about box and the help window with their hooks, and the help file
# built from the pages under ayuda/.
add_library(ddjj_ayuda_ventanas STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Ayuda.h ${CMAKE_CURRENT_LIST_DIR}/Ayuda.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmAbout.h ${CMAKE_CURRENT_LIST_DIR}/frmAbout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cHtmlHelp.h ${CMAKE_CURRENT_LIST_DIR}/cHtmlHelp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VentanaAyuda.h ${CMAKE_CURRENT_LIST_DIR}/VentanaAyuda.cpp
)
target_include_directories(ddjj_ayuda_ventanas PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ddjj_ayuda_ventanas PUBLIC ddjj_shell ddjj_core ddjj_platform_ui ddjj_report
  Qt6::Widgets Qt6::Help)

# "tahelp.chm": a Qt help file (not a Windows one) compiled by qhelpgenerator.
find_program(DDJJ_QHELPGENERATOR qhelpgenerator
  HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} /usr/lib/qt6/libexec /usr/lib/qt6/bin REQUIRED)
set(_ayuda ${CMAKE_CURRENT_LIST_DIR}/ayuda)
# The pages are compiled from a staging folder that also holds, under img/,
# the window pictures of docs/ that the pages show (each file the project
# lists under img/ is taken from docs/ by its name).
set(_ayuda_armada ${CMAKE_BINARY_DIR}/ayuda)
file(GLOB _ayuda_paginas CONFIGURE_DEPENDS ${_ayuda}/*.htm)
file(STRINGS ${_ayuda}/tahelp.qhp _ayuda_imagenes REGEX "<file>img/")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_ayuda}/tahelp.qhp)
set(_ayuda_copias)
foreach(_linea ${_ayuda_imagenes})
  string(REGEX REPLACE ".*<file>img/([^<]+)</file>.*" "\\1" _img "${_linea}")
  list(APPEND _ayuda_copias ${CMAKE_SOURCE_DIR}/docs/${_img})
endforeach()
add_custom_command(
  OUTPUT ${DDJJ_ENTREGA_DIR}/tahelp.chm
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_ayuda_armada}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_ayuda_armada}/img
  COMMAND ${CMAKE_COMMAND} -E copy ${_ayuda}/tahelp.qhp ${_ayuda_paginas} ${_ayuda_armada}
  COMMAND ${CMAKE_COMMAND} -E copy ${_ayuda_copias} ${_ayuda_armada}/img
  COMMAND ${DDJJ_QHELPGENERATOR} ${_ayuda_armada}/tahelp.qhp -o ${DDJJ_ENTREGA_DIR}/tahelp.chm
  DEPENDS ${_ayuda}/tahelp.qhp ${_ayuda_paginas} ${_ayuda_copias}
  COMMENT "Compilando la ayuda tahelp.chm"
  VERBATIM)
add_custom_command(
  OUTPUT ${DDJJ_PROGRAM_DIR}/tahelp.chm
  COMMAND ${CMAKE_COMMAND} -E copy ${DDJJ_ENTREGA_DIR}/tahelp.chm ${DDJJ_PROGRAM_DIR}/tahelp.chm
  DEPENDS ${DDJJ_ENTREGA_DIR}/tahelp.chm
  VERBATIM)
add_custom_target(ddjj_ayuda DEPENDS ${DDJJ_ENTREGA_DIR}/tahelp.chm ${DDJJ_PROGRAM_DIR}/tahelp.chm)
add_dependencies(ddjj_program_files ddjj_ayuda)
