# What the declarations form hands the forms it opens, and the launcher that
# opens them.
add_library(ddjj_traspasos STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ContextoDJ.h
  ${CMAKE_CURRENT_LIST_DIR}/Lanzador.h ${CMAKE_CURRENT_LIST_DIR}/Lanzador.cpp
)
target_include_directories(ddjj_traspasos PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ddjj_traspasos PUBLIC ddjj_shell ddjj_platform_ui Qt6::Widgets)
