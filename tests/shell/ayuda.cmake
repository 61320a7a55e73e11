# The help's page of file formats, read as built.
ddjj_add_test_fixture(ddjj_prueba_pagina_formatos
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/PaginaFormatos.h ${CMAKE_CURRENT_LIST_DIR}/PaginaFormatos.cpp
  LIBS ddjj_ayuda_ventanas)

# The about box and the help.
ddjj_add_test(ayuda_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/AcercaDeTest.cpp ${CMAKE_CURRENT_LIST_DIR}/AyudaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ContenidoAyudaTest.cpp ${CMAKE_CURRENT_LIST_DIR}/AyudaVentanaTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FormatosAyudaTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FormatosImportacionTest.cpp
  LIBS ddjj_ayuda_ventanas ddjj_payroll_files ddjj_payroll_files_ui ddjj_archivo_afip
       ddjj_declaraciones SQLite::SQLite3 ddjj_prueba_mantenimiento ddjj_prueba_pagina_formatos)
