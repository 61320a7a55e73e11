// A database laid at an older step (or with a Version that is no step) and
// carried through the whole chain ends equal to the shipped one: its objects, every column's declaration
// (type, collation, not-null, default, key), indexes, stored queries and the
// rows of the reloaded tables.
#include "BasesViejas.h"
#include "ConCadena.h"
#include "core/Actualizacion.h"
#include "core/Arranque.h"
#include "core/Inicio.h"
#include "core/SvrDatos.h"
#include "platform/db/Conexion.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

QStringList Filas(sqlite3 *db, const QString &sql) {
  QStringList filas;
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
    return {"error: " + QString::fromUtf8(sqlite3_errmsg(db))};
  while (sqlite3_step(st) == SQLITE_ROW) {
    QStringList celdas;
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      const int tipo = sqlite3_column_type(st, i);
      celdas << (tipo == SQLITE_NULL ? QStringLiteral("<Null>")
                                     : QString::number(tipo) + ":" +
                                           QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
    }
    filas << celdas.join(" | ");
  }
  sqlite3_finalize(st);
  return filas;
}

// Everything of the schema but the SQL text (which ALTER TABLE rewrites).
QStringList Esquema(const QString &ruta) {
  db::Conexion cx;
  cx.Open(prueba::CadenaPara(ruta));
  sqlite3 *db = cx.handle();
  QStringList e = Filas(db, "SELECT type, name, tbl_name FROM sqlite_master ORDER BY type, name");
  e << Filas(db, "PRAGMA user_version");
  for (const QString &t : Filas(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")) {
    const QString tabla = t.section(':', 1);
    for (const QString &c : Filas(db, "PRAGMA table_xinfo('" + tabla + "')")) {
      const QString columna = c.split(" | ")[1].section(':', 1);
      const char *tipo = nullptr, *intercalacion = nullptr;
      int noNulo = 0, clave = 0, auto_ = 0;
      sqlite3_table_column_metadata(db, nullptr, tabla.toUtf8().constData(), columna.toUtf8().constData(), &tipo,
                                    &intercalacion, &noNulo, &clave, &auto_);
      e << tabla + ": " + c + " | " + QString::fromUtf8(intercalacion ? intercalacion : "?");
    }
    for (const QString &i : Filas(db, "SELECT name FROM pragma_index_list('" + tabla + "') ORDER BY name")) {
      const QString indice = i.section(':', 1);
      for (const QString &c : Filas(db, "PRAGMA index_xinfo('" + indice + "')")) e << tabla + "." + indice + ": " + c;
    }
  }
  return e;
}

// The rows of a table in their order (the stored queries by name: the chain
// creates CalcularDJ again, so it stands last in the file's own order).
QStringList Contenido(const QString &ruta, const QString &tabla) {
  db::Conexion cx;
  cx.Open(prueba::CadenaPara(ruta));
  return Filas(cx.handle(), "SELECT * FROM " + tabla + (tabla == "SysConsultas" ? " ORDER BY Nombre" : " ORDER BY rowid"));
}

class EsquemaIgualTest : public prueba::ConCadena {};

// From each kind of starting point: the oldest step, steps past the reload,
// and the values that are no step (Null, empty, "010006"), which go through
// the reload again on a file laid at the oldest step.
TEST_F(EsquemaIgualTest, DesdeCadaVersionQuedaIgualALaEntregada) {
  const QVariant nulo = QVariant::fromValue(nullptr);
  struct Caso {
    const char *nombre;
    const char *version;  // the schema the file is laid at
    QVariant guardada;    // the Version stored
    int arranques;
  };
  const Caso casos[] = {
      {"010001", "010001", {}, 4},
      {"sin Version (Null)", "010001", nulo, 5},
      {"Version vacía", "010001", QString("  "), 5},
      {"010006", "010001", QString("010006"), 5},
      {"010003", "010003", {}, 4},
      {"010008", "010008", {}, 2},
  };
  prueba::CarpetaPrograma entregada;
  ASSERT_EQ(Main(entregada.ruta()), FinInicio::Listo);
  const QString b = entregada.archivo("DBTarvine.mdb");
  const QStringList eb = Esquema(b);
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    prueba::CarpetaPrograma vieja;
    const QString a = vieja.archivo("DBTarvine.mdb");
    prueba::LlevarAVersion(a, c.version, c.guardada);
    ASSERT_NE(Esquema(a), eb);
    for (int i = 0; i < c.arranques; ++i) {
      ui::prueba::Limpiar();
      ASSERT_EQ(Main(vieja.ruta()), FinInicio::Listo) << i << ": " << ui::prueba::UltimoMensaje().toStdString();
    }
    EXPECT_EQ(prueba::Valor(a, "SELECT Version FROM Parametros").toString(), actualizacion::kUltimaVersion);

    const QStringList ea = Esquema(a);
    for (qsizetype i = 0; i < qMax(ea.size(), eb.size()); ++i)
      ASSERT_EQ(ea.value(i).toStdString(), eb.value(i).toStdString()) << "first difference at line " << i;
    for (const char *t : {"SysConsultas", "Parametros", "AF_Actividades", "AF_ModalidaddeContratacion",
                          "AF_Zonas_Geograficas", "AF_LocalidadesGeograficas"}) {
      SCOPED_TRACE(t);
      EXPECT_EQ(Contenido(a, t).join('\n').toStdString(), Contenido(b, t).join('\n').toStdString());
    }
  }
}

TEST_F(EsquemaIgualTest, LosNombresDeLasTablasDeCodigosSeOrdenanEnCastellano) {
  // The shipped file and one carried by the program's own step alike.
  prueba::CarpetaPrograma entregada;
  prueba::CarpetaPrograma llevada;
  prueba::LlevarAVersion(llevada.archivo("DBTarvine.mdb"), "010010");
  ASSERT_EQ(Main(llevada.ruta()), FinInicio::Listo);
  for (const prueba::CarpetaPrograma *c : {&entregada, &llevada}) {
    const QString base = c->archivo("DBTarvine.mdb");
    prueba::Ejecutar(base, "DELETE FROM PM_ART");
    prueba::Ejecutar(base, "INSERT INTO PM_ART (idART, Nombre) VALUES ('1', 'Zapata'), ('2', 'Ñandú'), "
                           "('3', 'Ávila'), ('4', 'nube'), ('5', 'Oca')");
    SvrDatos svr;
    svr.cConexion = prueba::CadenaPara(base);
    db::Recordset rs = svr.ObtenerRecordset("PM_ART_TT", true, db::adCmdStoredProc);
    QStringList nombres;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) nombres << rs.Value(1).toString();
    EXPECT_EQ(nombres, (QStringList{"Ávila", "nube", "Ñandú", "Oca", "Zapata"}));
    EXPECT_EQ(prueba::Valor(base, "SELECT COUNT(*) FROM AF_Actividades WHERE Descripcion = 'actividad 26 - convenio zur'")
                  .toInt(),
              1)
        << "still without regard to case";
  }
}

}  // namespace
