// The one description of the program's schema matches the shipped database
// exactly, so the check of a file cannot drift from what the program ships.
#include "core/BaseDelPrograma.h"
#include "tests/mantenimiento/Comun.h"

#include <gtest/gtest.h>

namespace {

TEST(BaseDelPrograma, ElEsquemaEsperadoEsElDeLaBaseEntregada) {
  prueba::CarpetaPrograma programa;
  const QString base = programa.archivo("DBTarvine.mdb");
  ASSERT_EQ(prueba::Columna(base, "SELECT Version FROM Parametros"), QStringList{basedatos::kPasoEntregado});
  QStringList esperadas, tablas;
  for (const basedatos::TablaEsperada &t : basedatos::EsquemaEsperado(basedatos::kPasoEntregado)) {
    esperadas << t.nombre;
    EXPECT_EQ(prueba::Columna(base, "SELECT name FROM pragma_table_info('" + t.nombre + "')"), t.columnas)
        << t.nombre.toStdString();
  }
  tablas = prueba::Columna(base, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
  EXPECT_EQ(tablas, esperadas);
  QString motivo = "sin tocar";
  EXPECT_TRUE(basedatos::EsBaseDelPrograma(base, &motivo));
  EXPECT_EQ(motivo, "");
}

}  // namespace
