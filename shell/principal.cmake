# The main window, the splash, the calendar, the preferences and the window
# registry through which every window of the program is shown.
add_library(ddjj_shell STATIC
  ${CMAKE_CURRENT_LIST_DIR}/Formularios.h ${CMAKE_CURRENT_LIST_DIR}/Formularios.cpp
)
target_include_directories(ddjj_shell PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ddjj_shell PUBLIC ddjj_core ddjj_platform_ui Qt6::Widgets)
