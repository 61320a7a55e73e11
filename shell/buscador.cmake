# The record finder (its window and its settings) and the code lookup that
# the field checks open it through.
add_library(ddjj_buscador STATIC
  ${CMAKE_CURRENT_LIST_DIR}/frmVisualite.h ${CMAKE_CURRENT_LIST_DIR}/frmVisualite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Visualite.h ${CMAKE_CURRENT_LIST_DIR}/Visualite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuscarCodigo.h ${CMAKE_CURRENT_LIST_DIR}/BuscarCodigo.cpp
)
target_include_directories(ddjj_buscador PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ddjj_buscador PUBLIC ddjj_platform_ui Qt6::Widgets)
