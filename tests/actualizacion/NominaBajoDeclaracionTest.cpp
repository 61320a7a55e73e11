// The database keeps a roster row only under a stored declaration: the
// shipped file and one carried by the program's own step refuse an orphan
// row with the roster form's message, look the declaration up by its key,
// and let a declaration be deleted with its roster.
#include "BasesViejas.h"
#include "ConCadena.h"
#include "core/Actualizacion.h"
#include "core/Arranque.h"
#include "core/Inicio.h"
#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Prueba.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// A connection of another program: the engine's own answer to a statement.
class Conexion {
 public:
  explicit Conexion(const QString &ruta) { sqlite3_open(ruta.toUtf8().constData(), &db_); }
  ~Conexion() { sqlite3_close(db_); }
  Conexion(const Conexion &) = delete;
  Conexion &operator=(const Conexion &) = delete;
  // The error's text; empty when the statement ran.
  QString Error(const QString &sql) {
    char *e = nullptr;
    if (sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &e) == SQLITE_OK) return QString();
    const QString t = QString::fromUtf8(e ? e : "?");
    sqlite3_free(e);
    return t;
  }
  long long Valor(const QString &sql) {
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr);
    const long long v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
    sqlite3_finalize(st);
    return v;
  }
  sqlite3 *db() { return db_; }

 private:
  sqlite3 *db_ = nullptr;
};

class NominaBajoDeclaracionTest : public prueba::ConCadena {
 protected:
  QString Base() const { return programa.archivo("DBTarvine.mdb"); }

  prueba::CarpetaPrograma programa;
};

const QString kMensaje = QString::fromUtf8(kMsgDeclaracionEliminada);

// What the database answers to roster rows with and without their
// declaration, and to deleting a declaration with its roster.
void ComprobarRechazos(const QString &base) {
  Conexion c(base);
  ASSERT_EQ(c.Error("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('30-1', '2019/10', 0)"),
            QString());
  struct Caso {
    const char *sql;
    bool rechazada;
  } casos[] = {
      {"INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES ('30-1', '2019/10', 0, '20-1')", false},
      {"INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES ('30-1', '2019/10', '0', '20-2')", false},
      {"INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES ('30-1', '2019/10', 1, '20-3')", true},
      {"INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES ('30-1', '2019/11', 0, '20-3')", true},
      {"INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES ('30-2', '2019/10', 0, '20-3')", true},
      {"INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES (NULL, NULL, NULL, '20-3')", true},
      {"INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) SELECT CUIT, Periodo, 5, CUIL FROM Empleados", true},
      // A row moved to a key without declaration; other columns change freely.
      {"UPDATE Empleados SET Secuencia = 1", true},
      {"UPDATE Empleados SET Periodo = '2019/12' WHERE CUIL = '20-1'", true},
      {"UPDATE Empleados SET Nombre = 'OTRO', RemuneracionTotal = 10", false},
  };
  for (const Caso &k : casos) {
    SCOPED_TRACE(k.sql);
    EXPECT_EQ(c.Error(QString::fromLatin1(k.sql)), k.rechazada ? kMensaje : QString());
  }
  EXPECT_EQ(c.Valor("SELECT COUNT(*) FROM Empleados"), 2) << "nothing of a refused statement stays";
  // The declaration and its roster go together, in either order.
  EXPECT_EQ(c.Error("BEGIN; DELETE FROM DeclaracionesJuradas; DELETE FROM Empleados; COMMIT"), QString());
  EXPECT_EQ(c.Valor("SELECT COUNT(*) FROM Empleados"), 0);
}

TEST_F(NominaBajoDeclaracionTest, LaBaseEntregadaRechazaUnaFilaSinSuDeclaracion) {
  ComprobarRechazos(Base());
}

// A file at the previous count of the program's own steps gets the triggers
// at its next start, the same the shipped file carries, and refuses as it
// does; the rows it already held stay.
TEST_F(NominaBajoDeclaracionTest, LaActualizacionDesdeElPasoAnteriorAgregaLosDisparadores) {
  prueba::CarpetaPrograma entregada;
  const QString disparadores =
      "SELECT group_concat(name || ': ' || sql, '\n') FROM (SELECT name, sql FROM sqlite_master "
      "WHERE type = 'trigger' ORDER BY name)";
  const QString esperados = prueba::Valor(entregada.archivo("DBTarvine.mdb"), disparadores).toString();
  ASSERT_TRUE(esperados.contains(kMensaje));
  {
    Conexion c(Base());
    ASSERT_EQ(c.Error("DROP TRIGGER Empleados_Declaracion; DROP TRIGGER Empleados_DeclaracionClave; "
                      "PRAGMA user_version = 1; "
                      "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES ('30-9', '2001/01', 0, '20-9')"),
              QString());
  }
  ASSERT_EQ(Main(programa.ruta()), FinInicio::Listo) << ui::prueba::UltimoMensaje().toStdString();
  EXPECT_EQ(prueba::Valor(Base(), "PRAGMA user_version").toInt(), int(actualizacion::PasosPropios().size()));
  EXPECT_EQ(prueba::Valor(Base(), disparadores).toString(), esperados);
  EXPECT_EQ(prueba::Valor(Base(), "SELECT COUNT(*) FROM Empleados WHERE CUIL = '20-9'").toInt(), 1);
  gSvrDatos().Desconectar();
  prueba::Ejecutar(Base(), "DELETE FROM Empleados");
  ComprobarRechazos(Base());
}

// Another program dropped the guard of a file that had it, or left a
// trigger of its name that guards nothing: the next start puts the shipped
// triggers back (a changed one is foreign code, removed with a notice
// first), the file refuses an orphan row again, and the rows it held stay,
// a roster row without its declaration too.
TEST_F(NominaBajoDeclaracionTest, CadaArranqueReponeLosDisparadoresQueOtroProgramaQuito) {
  const QString disparadores =
      "SELECT group_concat(name || ': ' || sql, '\n') FROM (SELECT name, sql FROM sqlite_master "
      "WHERE type = 'trigger' ORDER BY name)";
  const QString esperados = prueba::Valor(Base(), disparadores).toString();
  ASSERT_TRUE(esperados.contains(kMensaje));
  const struct {
    const char *titulo;
    QString sql;
    bool aviso;  // the foreign trigger is removed with a notice
  } casos[] = {
      {"both dropped", prueba::SinGuardaNomina(), false},
      {"one dropped", "DROP TRIGGER Empleados_DeclaracionClave;", false},
      {"one that guards nothing",
       "DROP TRIGGER Empleados_Declaracion; "
       "CREATE TRIGGER Empleados_Declaracion BEFORE INSERT ON Empleados WHEN 0 BEGIN SELECT 1; END;",
       true},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.titulo);
    prueba::CarpetaPrograma p;
    const QString base = p.archivo("DBTarvine.mdb");
    {
      // A roster row from before the guard, then what the other program did.
      Conexion otro(base);
      ASSERT_EQ(otro.Error(prueba::SinGuardaNomina() +
                           "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) "
                           "VALUES ('30-9', '2001/01', 0, '20-9');" +
                           nominadj::DisparadoresNomina().join(";\n") + ";" + c.sql),
                QString());
    }
    ui::prueba::Limpiar();
    ASSERT_EQ(Main(p.ruta()), FinInicio::Listo) << ui::prueba::UltimoMensaje().toStdString();
    gSvrDatos().Desconectar();
    EXPECT_EQ(prueba::Valor(base, disparadores).toString(), esperados);
    EXPECT_EQ(prueba::Valor(base, "SELECT COUNT(*) FROM Empleados WHERE CUIL = '20-9'").toInt(), 1);
    bool aviso = false;
    for (const ui::MensajeMostrado &m : ui::prueba::Mensajes())
      aviso = aviso || m.Texto.contains("el disparador \"Empleados_Declaracion\"");
    EXPECT_EQ(aviso, c.aviso);
    // Started again, nothing more changes.
    ui::prueba::Limpiar();
    ASSERT_EQ(Main(p.ruta()), FinInicio::Listo);
    EXPECT_TRUE(ui::prueba::Mensajes().isEmpty()) << ui::prueba::UltimoMensaje().toStdString();
    gSvrDatos().Desconectar();
    prueba::Ejecutar(base, "DELETE FROM Empleados");
    ComprobarRechazos(base);
  }
}

// Each new row looks its declaration up by the declaration's primary key:
// among thousands of declarations, an insert never scans their table.
TEST_F(NominaBajoDeclaracionTest, ElDisparadorBuscaLaDeclaracionPorSuClave) {
  Conexion c(Base());
  ASSERT_EQ(c.Error("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                    "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) "
                    "SELECT printf('30-%08d-1', i), '2019/10', 0 FROM n"),
            QString());
  for (const char *cuit : {"30-00019999-1", "30-99999999-9"}) {
    SCOPED_TRACE(cuit);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(c.db(),
                                 "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES (?, '2019/10', 0, '20-1')",
                                 -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(st, 1, cuit, -1, SQLITE_STATIC);
    sqlite3_step(st);
    EXPECT_EQ(sqlite3_stmt_status(st, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0), 0);
    EXPECT_LT(sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 0), 500);
    sqlite3_finalize(st);
  }
  EXPECT_EQ(c.Valor("SELECT COUNT(*) FROM Empleados"), 1);
}

}  // namespace
