ddjj_add_test(buscador_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/VisualiteTest.cpp
  LIBS ddjj_buscador ddjj_platform_ui)
