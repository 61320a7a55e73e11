ddjj_add_test(registro_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/RegistroTest.cpp
  LIBS ddjj_registro)
