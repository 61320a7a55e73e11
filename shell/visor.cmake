# The report preview window and the option chooser.
add_library(ddjj_visor STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FrmViewer.h ${CMAKE_CURRENT_LIST_DIR}/FrmViewer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrmListados.h ${CMAKE_CURRENT_LIST_DIR}/FrmListados.cpp
)
target_include_directories(ddjj_visor PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ddjj_visor PUBLIC ddjj_report ddjj_platform_ui Qt6::Widgets Qt6::PrintSupport)

# Every subsystem's report layouts. Their libraries only register layouts
# and nothing refers to them, so they are linked whole.
add_library(ddjj_informes INTERFACE)
target_link_libraries(ddjj_informes INTERFACE
  "$<LINK_LIBRARY:WHOLE_ARCHIVE,ddjj_informes_roster,ddjj_informes_declarations,ddjj_informes_vouchers>"
  ddjj_report)
target_link_libraries(ddjj_visor PUBLIC ddjj_informes)
