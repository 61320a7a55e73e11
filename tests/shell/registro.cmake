ddjj_add_test(registro_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegistroTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ControlDatosTest.cpp
  LIBS ddjj_registro)
