# The upkeep windows (backup and restore, purge), the about box and the help
# window, and the help file built from the pages under ayuda/.
add_library(ddjj_mantenimiento STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frmResguardo.h ${CMAKE_CURRENT_LIST_DIR}/frmResguardo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmDepurar.h ${CMAKE_CURRENT_LIST_DIR}/FrmDepurar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmAbout.h ${CMAKE_CURRENT_LIST_DIR}/frmAbout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cHtmlHelp.h ${CMAKE_CURRENT_LIST_DIR}/cHtmlHelp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VentanaAyuda.h ${CMAKE_CURRENT_LIST_DIR}/VentanaAyuda.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mantenimiento.h ${CMAKE_CURRENT_LIST_DIR}/Mantenimiento.cpp
)
target_include_directories(ddjj_mantenimiento PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ddjj_mantenimiento PUBLIC ddjj_shell ddjj_controles ddjj_core ddjj_platform_ui Qt6::Widgets Qt6::Help)

# "tahelp.chm": a Qt help file (not a Windows one) compiled by qhelpgenerator.
find_program(DDJJ_QHELPGENERATOR qhelpgenerator
  HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_LIBEXECS} /usr/lib/qt6/libexec /usr/lib/qt6/bin REQUIRED)
set(_ayuda ${CMAKE_CURRENT_LIST_DIR}/ayuda)
add_custom_command(
  OUTPUT ${DDJJ_ENTREGA_DIR}/tahelp.chm
  COMMAND ${DDJJ_QHELPGENERATOR} ${_ayuda}/tahelp.qhp -o ${DDJJ_ENTREGA_DIR}/tahelp.chm
  DEPENDS ${_ayuda}/tahelp.qhp ${_ayuda}/index.htm ${_ayuda}/novedadesdelaversion.htm
  COMMENT "Compilando la ayuda tahelp.chm"
  VERBATIM)
add_custom_command(
  OUTPUT ${DDJJ_PROGRAM_DIR}/tahelp.chm
  COMMAND ${CMAKE_COMMAND} -E copy ${DDJJ_ENTREGA_DIR}/tahelp.chm ${DDJJ_PROGRAM_DIR}/tahelp.chm
  DEPENDS ${DDJJ_ENTREGA_DIR}/tahelp.chm
  VERBATIM)
add_custom_target(ddjj_ayuda DEPENDS ${DDJJ_ENTREGA_DIR}/tahelp.chm ${DDJJ_PROGRAM_DIR}/tahelp.chm)
add_dependencies(ddjj_program_files ddjj_ayuda)
