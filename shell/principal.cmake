# The main window, the splash, the calendar, the preferences and the window
# registry through which every window of the program is shown.
add_library(ddjj_shell STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Formularios.h ${CMAKE_CURRENT_LIST_DIR}/Formularios.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmMain.h ${CMAKE_CURRENT_LIST_DIR}/FrmMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frmSplash.h ${CMAKE_CURRENT_LIST_DIR}/frmSplash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmCalendario.h ${CMAKE_CURRENT_LIST_DIR}/FrmCalendario.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmPreferencias.h ${CMAKE_CURRENT_LIST_DIR}/FrmPreferencias.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Externos.h ${CMAKE_CURRENT_LIST_DIR}/Externos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Iconos.h ${CMAKE_CURRENT_LIST_DIR}/Iconos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Principal.h ${CMAKE_CURRENT_LIST_DIR}/Principal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EsperaVersion.h ${CMAKE_CURRENT_LIST_DIR}/EsperaVersion.cpp
)
target_include_directories(ddjj_shell PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ddjj_shell PUBLIC ddjj_inicio ddjj_core ddjj_platform_ui Qt6::Widgets)
