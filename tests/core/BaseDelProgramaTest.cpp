// The one description of the program's schema matches the shipped database
// exactly, so the check of a file cannot drift from what the program ships.
#include "core/BaseDelPrograma.h"
#include "tests/support/Prueba.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QStringList Columna(const QString &base, const QString &sql) {
  sqlite3 *db = nullptr;
  QStringList filas;
  sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW)
      filas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
  sqlite3_finalize(st);
  sqlite3_close(db);
  return filas;
}

TEST(BaseDelPrograma, ElEsquemaEsperadoEsElDeLaBaseEntregada) {
  prueba::CarpetaPrograma programa;
  const QString base = programa.archivo("DBTarvine.mdb");
  ASSERT_EQ(Columna(base, "SELECT Version FROM Parametros"), QStringList{basedatos::kPasoEntregado});
  QStringList esperadas, tablas;
  for (const basedatos::TablaEsperada &t : basedatos::EsquemaEsperado(basedatos::kPasoEntregado)) {
    esperadas << t.nombre;
    EXPECT_EQ(Columna(base, "SELECT name FROM pragma_table_info('" + t.nombre + "')"), t.columnas)
        << t.nombre.toStdString();
  }
  tablas = Columna(base, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid");
  EXPECT_EQ(tablas, esperadas);
  QString motivo = "sin tocar";
  EXPECT_TRUE(basedatos::EsBaseDelPrograma(base, &motivo));
  EXPECT_EQ(motivo, "");
}

}  // namespace
