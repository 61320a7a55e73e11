// The compaction from the menu's hook: it asks first, clears an old work
// file, compacts into it and renames it over the database, leaving the
// database sound and smaller, and a failure shows SQLite's
// code and message with the database file untouched.
#include "core/Arranque.h"
#include "core/SvrDatos.h"
#include "platform/ui/Mensajes.h"
#include "maintenance/ui/Mantenimiento.h"
#include "tests/maintenance/Comun.h"
#include "tests/zip/ArchivosZip.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Fixture construction builds the program folder in p before SetUp runs, so the maintenance hooks
// are connected to a data server that already points at the temporary database. TearDown puts back
// the program's own hooks so that later tests do not inherit these.
class CompactarTest : public ::testing::Test {
 protected:
  void SetUp() override { ConectarGanchosMantenimiento(gSvrDatos()); }
  void TearDown() override { Ganchos() = GanchosPrograma(); }
  prueba::ProgramaEnUso p;
};

TEST_F(CompactarTest, CompactsThroughTempManteLeavingTheDatabaseSound) {
  QString filas;
  // Each month's declaration is needed for the employee rows below. The 3000 rows go round-robin
  // over months 1 to 12 (i % 12 + 1), which gives 250 rows per month.
  for (int m = 1; m <= 12; ++m)
    filas += QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('30-71234567-1', '2019/%1', 0);")
                 .arg(m, 2, 10, QChar('0'));
  for (int i = 0; i < 3000; ++i)
    filas += QString("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) VALUES "
                     "('30-71234567-1', '2019/%1', 0, '20-%2-1', '%3');")
                 .arg(i % 12 + 1, 2, 10, QChar('0')).arg(i, 8, 10, QChar('0')).arg(QString(25, 'N'));
  // Deleting every month but 2019/01 leaves 250 rows and the pages of the other 2750 free, so a
  // compaction has something to reclaim and the file must shrink.
  prueba::Ejecutar(p.base(), "BEGIN;" + filas + "DELETE FROM Empleados WHERE Periodo <> '2019/01'; COMMIT;");
  // A stale work file whose text shows whether the compaction touched it.
  prueba::EscribirArchivo(p.archivo("TempMante.mdb"), "restos de una compactación anterior");
  const qint64 antes = QFileInfo(p.base()).size();

  // Answering No must stop before any file work, so the stale work file keeps its text.
  ui::prueba::SiguienteRespuesta(ui::vbNo);
  LlamarMantenimiento();
  EXPECT_EQ(prueba::LeerArchivo(p.archivo("TempMante.mdb")), "restos de una compactación anterior")
      << "No does nothing";

  // Clears the messages of the first call so the count below covers only the second.
  ui::prueba::Limpiar();
  ui::prueba::SiguienteRespuesta(ui::vbYes);
  LlamarMantenimiento();
  // Two messages: the question and then the success notice.
  ASSERT_EQ(ui::prueba::Mensajes().size(), 2);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, "¿Desea Realizar El Mantenimiento del Sistema ?");
  EXPECT_EQ(ui::prueba::Mensajes()[0].Botones, ui::vbYesNo);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "El Mantenimiento del sistema ha Finalizado Con Exito");
  EXPECT_EQ(gSvrDatos().State(), db::adStateOpen);
  // Closed so that the size and the checks below read the file through connections of their own.
  gSvrDatos().Desconectar();
  EXPECT_LT(QFileInfo(p.base()).size(), antes);
  EXPECT_EQ(prueba::Columna(p.base(), "PRAGMA integrity_check"), QStringList{"ok"});
  EXPECT_EQ(prueba::Columna(p.base(), "SELECT COUNT(*) FROM Empleados"), QStringList{"250"});
  // The shipped parameter row survives compaction unchanged.
  EXPECT_EQ(prueba::Columna(p.base(), "SELECT Version FROM Parametros"), QStringList{"010010"});
  EXPECT_FALSE(QFile::exists(p.archivo("TempMante.mdb")))
      << "the work file became the database: the old one is gone, no new one stays";
}

TEST_F(CompactarTest, FailureShowsSqliteCodeAndLeavesTheFileAlone) {
  // 200 repetitions of plain text make a file SQLite cannot open as a database. 26 below is
  // SQLite's result code for a file that is not a database.
  prueba::EscribirArchivo(p.base(), QByteArray("esto no es una base de datos").repeated(200));
  const QByteArray antes = prueba::LeerArchivo(p.base());
  ui::prueba::SiguienteRespuesta(ui::vbYes);
  LlamarMantenimiento();
  ASSERT_EQ(ui::prueba::Mensajes().size(), 2);
  const QString mensaje = ui::prueba::UltimoMensaje();
  EXPECT_TRUE(mensaje.startsWith("¡Falló Compactar !\nNúmero de error: 26\n")) << mensaje.toStdString();
  // section('\n', 2) is everything from the third line on, which must hold the engine's own
  // description.
  EXPECT_GT(mensaje.section('\n', 2).size(), 10) << "the engine's description follows";
  EXPECT_EQ(prueba::LeerArchivo(p.base()), antes);
  EXPECT_EQ(gSvrDatos().State(), db::adStateClosed) << "not reopened after a failure";
}

}  // namespace
