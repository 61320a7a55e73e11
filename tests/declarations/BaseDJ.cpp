/*
 * Prepares and restores the state each declarations test runs in. SetUp requires the database
 * file, points the settings at a temporary folder, fixes the short-date format and the version,
 * and repoints the data server at the file; TearDown undoes this. Both empty the declarations
 * hooks and the recorded messages so nothing carries from one test to the next. The helpers write
 * rows straight into the file, read one value, build employee SQL and open the form on the data
 * server.
 */
#include "BaseDJ.h"

#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "core/VerificaCR.h"
#include "declarations/ui/FrmDeclaracionJurada.h"
#include "declarations/ModeloDJ.h"
#include "platform/db/Conexion.h"
#include "platform/db/Recordset.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QFile>
#include <QTest>

namespace prueba {

void BaseDJ::SetUp() {
  base = carpeta.archivo("DBTarvine.mdb");
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs without the file.
  ASSERT_TRUE(QFile::exists(base)) << "the program's database was not built";
  RegistroConfig::FijarCarpeta(config.ruta());
  OlvidarFormatoFechaCorta();
  VerificaCR().EnsureShortDate("dd/MM/yyyy");
  gEntorno().Version = kVersion;
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = CadenaPara(base);
  declaraciones::GanchosDJ() = {};
  ui::prueba::Limpiar();
}

void BaseDJ::TearDown() {
  declaraciones::GanchosDJ() = {};
  gSvrDatos().Desconectar();
  RegistroConfig::FijarCarpeta(QString());
  OlvidarFormatoFechaCorta();
  ui::prueba::Limpiar();
}

void BaseDJ::Sql(const QString &sql) { CrearBase(base, sql); }

::testing::AssertionResult BaseDJ::AbrirFormulario(std::unique_ptr<FrmDeclaracionJurada> &f) {
  ui::prueba::Limpiar();
  f = std::make_unique<FrmDeclaracionJurada>(gSvrDatos());
  f->show();
  QApplication::setActiveWindow(f.get());
  f->activateWindow();
  if (!QTest::qWaitForWindowActive(f.get()))
    return ::testing::AssertionFailure() << "the declarations form did not become active";
  return ::testing::AssertionSuccess();
}

// Reads through its own connection to the file rather than through the data server's.
QVariant BaseDJ::EnBase(const QString &sql) {
  db::Conexion cx;
  cx.Open(CadenaPara(base));
  db::Comando c;
  c.ActiveConnection = &cx;
  c.CommandText = sql;
  db::Recordset r = c.Open();
  return r.RecordCount() ? r.Value(0) : QVariant();
}

// Placeholders fill in order: %1 takes the extra column list, and %2 to %6 take the key and the
// values. For example, Empleado("X", "2024/05", 0, "20-1") yields the header insert plus INSERT
// INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES ('X', '2024/05', 0, '20-1'). INSERT OR
// IGNORE lets several employees share a header that already exists.
QString BaseDJ::Empleado(const QString &cuit, const QString &periodo, int secuencia,
                         const QString &cuil, const QString &columnas, const QString &valores) {
  // A roster row is stored only under its declaration.
  return QString("INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%2', '%3', %4);\n"
                 "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL%1) VALUES ('%2', '%3', %4, '%5'%6);\n")
      .arg(columnas.isEmpty() ? QString() : ", " + columnas, cuit, periodo)
      .arg(secuencia)
      .arg(cuil, valores.isEmpty() ? QString() : ", " + valores);
}

}  // namespace prueba
