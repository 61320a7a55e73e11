# The main window, the window registry, the splash, the calendar and the
# preferences.
ddjj_add_test(principal_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrmMainTest.cpp
  LIBS ddjj_shell)

# Draws the main window into a picture (docs/): run under a virtual display.
add_executable(captura_principal EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/CapturaPrincipal.cpp)
target_link_libraries(captura_principal PRIVATE ddjj_shell ddjj_testsupport)
set_target_properties(captura_principal PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

# The program's registration of its windows.
ddjj_add_test(programa_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FormulariosProgramaTest.cpp
  LIBS ddjj_app_formularios)
