# The report preview window and the option chooser.
ddjj_add_test(visor_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrmListadosTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FrmViewerTest.cpp
  LIBS ddjj_visor ddjj_prueba_muestras)

# The documentation's screenshots of the preview (not a test).
add_executable(captura_visor EXCLUDE_FROM_ALL ${CMAKE_CURRENT_LIST_DIR}/CapturaVisor.cpp)
target_link_libraries(captura_visor PRIVATE ddjj_visor ddjj_testsupport ddjj_prueba_muestras)
set_target_properties(captura_visor PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
