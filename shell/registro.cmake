# The record forms' machinery: a table's rows in data controls, with the
# buttons to browse, search, add, modify, save, delete and cancel. The
# companies form and the roster form are built on it.
add_library(ddjj_registro STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FormularioRegistro.h ${CMAKE_CURRENT_LIST_DIR}/FormularioRegistro.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormularioRegistroBotones.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ControlDatos.h ${CMAKE_CURRENT_LIST_DIR}/ControlDatos.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormularioRegistroBusqueda.h
  ${CMAKE_CURRENT_LIST_DIR}/FormularioRegistroBusqueda.cpp
)
target_include_directories(ddjj_registro PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ddjj_registro PUBLIC ddjj_buscador ddjj_controles ddjj_core ddjj_platform_ui
  Qt6::Widgets)
