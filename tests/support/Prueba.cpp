#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <stdexcept>

namespace prueba {

QString CarpetaProgramaConstruida() { return qEnvironmentVariable("DDJJ_PROGRAM_DIR"); }

CarpetaTemporal::CarpetaTemporal() {
  if (!dir_.isValid()) throw std::runtime_error("no temporary folder");
}

CarpetaPrograma::CarpetaPrograma()
    : CarpetaPrograma({"DBTarvine.mdb", "DBExport.MDB", "ACT001.MDB", "tahelp.chm"}) {}

CarpetaPrograma::CarpetaPrograma(const QStringList &archivos) {
  const QDir origen(CarpetaProgramaConstruida());
  for (const QString &a : archivos) {
    const QString desde = origen.filePath(a);
    if (!QFileInfo::exists(desde)) continue;
    const QString hasta = archivo(a);
    QFile::copy(desde, hasta);
    QFile(hasta).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
}

void CrearBase(const QString &ruta, const QString &sql) {
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot create " + ruta.toStdString());
  }
  char *err = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string m = err ? err : "?";
    sqlite3_free(err);
    sqlite3_close(db);
    throw std::runtime_error("fixture SQL failed: " + m);
  }
  sqlite3_close(db);
}

QString CadenaPara(const QString &ruta) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;User ID=Admin;Data Source=" +
         ruta + ";Mode=Share Deny None;Jet OLEDB:Database Password=";
}

}  // namespace prueba
