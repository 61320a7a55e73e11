/*
 * Bases keeps a temporary program folder holding copies of the built files and opens one SvrDatos
 * per file name the first time that name is asked for. The server is cached for the fixture's
 * lifetime, and every reading method reaches the data through servidor(). The free helpers turn
 * recordsets into plain text that a test can compare.
 */
#include "BasesDatos.h"

#include <QFileInfo>

using namespace db;

namespace pruebadb {

// The variable is set before carpeta_ is created, so the CarpetaPrograma constructed next already
// runs with it in place.
Bases::Bases() {
  // The build's program folder, also when the test runner did not pass it.
  if (prueba::CarpetaProgramaConstruida().isEmpty())
    qputenv("DDJJ_PROGRAM_DIR", QByteArray(DDJJ_CARPETA_PROGRAMA_CONSTRUIDA));
  carpeta_ = std::make_unique<prueba::CarpetaPrograma>();
}

bool Bases::existe(const char *archivo) const { return QFileInfo::exists(ruta(archivo)); }

SvrDatos &Bases::servidor(const char *archivo) {
  // operator[] inserts an empty pointer the first time a name is used. Later calls with the same
  // spelling get the same server, but a different letter case creates a second one. Each server
  // lives in the map, so the reference returned stays valid for as long as Bases does.
  auto &s = servidores_[QString::fromLatin1(archivo)];
  if (!s) {
    s = std::make_unique<SvrDatos>();
    s->cConexion = prueba::CadenaPara(ruta(archivo));
  }
  return *s;
}

// The true argument reads the rows disconnected, and adCmdText runs sql as plain command text.
Recordset Bases::leer(const char *archivo, const QString &sql) {
  return servidor(archivo).ObtenerRecordset(sql, true, adCmdText);
}

// Stored queries always run against the program's database file, whatever file other calls have
// used.
Recordset Bases::consulta(const QString &nombre, const QVariant &args) {
  return servidor(kPrograma).ObtenerRecordset(nombre, true, adCmdStoredProc, args);
}

QList<CampoDef> Bases::columnas(const char *archivo, const QString &tabla) {
  QList<CampoDef> r;
  // For a missing table this returns an empty list instead of trying to open it. tablas() connects
  // and disconnects on its own before the table is opened here.
  if (!tablas(archivo).contains(tabla, Qt::CaseInsensitive)) return r;
  Recordset rs = servidor(archivo).ObtenerRecordset(tabla, true, adCmdTable);
  for (int i = 0; i < rs.FieldCount(); ++i) r.append(rs.FieldDef(i));
  return r;
}

QStringList Bases::tablas(const char *archivo) {
  SvrDatos &s = servidor(archivo);
  s.Conectar();
  Recordset rs = s.Conexion().OpenSchemaTables();
  QStringList r;
  // Only rows whose TABLE_TYPE is exactly "TABLE" are kept; any other kind of schema entry is
  // skipped.
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    if (rs.Value("TABLE_TYPE").toString() == "TABLE") r << rs.Value("TABLE_NAME").toString();
  s.Desconectar();
  return r;
}

QStringList Nombres(const QList<CampoDef> &campos) {
  QStringList r;
  for (const auto &c : campos) r << c.Name;
  return r;
}

QStringList Filas(Recordset rs) {
  QStringList r;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    QStringList v;
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const QVariant x = rs.Value(i);
      // For example, the values 7, Null and "x" give the row 7|<null>|x.
      v << (SinValor(x) ? QStringLiteral("<null>") : x.toString());
    }
    r << v.join('|');
  }
  return r;
}

bool BuscarClave(Recordset &rs, const QString &clave) {
  // A first column that is Null never matches. When nothing matches, the loop leaves the recordset
  // at Eof.
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
    if (!SinValor(rs.Value(0)) && rs.Value(0).toString() == clave) return true;
  return false;
}

}  // namespace pruebadb
