// Fuzz target: the reload of the tax agency's tables from the update
// database "ACT001.MDB" at start-up. Any bytes are written as the program
// folder's ACT001.MDB and the reload runs into a program database holding
// the four tables (built once from the shipped schema scripts). It must
// answer true with no message, or false with the one refusal of the reload
// followed by why; never crash or hang; never change the update database
// or make a file beside it.
#include "core/Actualizacion.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "platform/db/Intercalacion.h"
#include "platform/ui/Mensajes.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <sqlite3.h>

namespace {

QTemporaryDir &Carpeta() {
  static QTemporaryDir dir;
  return dir;
}

// The program database with the four tables, from the schema scripts.
void CrearBaseDelPrograma(const QString &archivo) {
  const QDir fuentes(QString::fromUtf8(DDJJ_ESQUEMAS));
  QByteArray sql;
  for (const char *script : {"sistema.sql", "afip_tablas.sql"}) {
    QFile f(fuentes.filePath(script));
    if (!f.open(QIODevice::ReadOnly)) std::abort();
    sql += f.readAll() + "\n";
  }
  sqlite3 *db = nullptr;
  if (sqlite3_open(QFile::encodeName(archivo).constData(), &db) != SQLITE_OK ||
      sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
    std::abort();
  sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  db::RegistrarIntercalacionGlobal();
  ui::prueba::Activar(true);
  const QString base = Carpeta().filePath("DBTarvine.mdb");
  CrearBaseDelPrograma(base);
  gEntorno().path = Carpeta().path();
  gSvrDatos().cConexion = "Data Source='" + base + "'";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const QString act = Carpeta().filePath(actualizacion::kArchivoActualizacion);
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  {
    QFile f(act);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    f.write(bytes);
  }
  const QStringList antes = QDir(Carpeta().path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  ui::prueba::Limpiar();
  const bool ok = actualizacion::ImportarTablasAFIP();
  const auto &m = ui::prueba::Mensajes();
  if (ok != m.isEmpty()) std::abort();  // success, or a message
  if (!ok && (m.size() != 1 || !m[0].Texto.startsWith(QString::fromUtf8(actualizacion::kMsgNoEsPosible) + "\n\n")))
    std::abort();  // the reload's refusal, then why
  if (gSvrDatos().Conexion().EnTransaccion()) std::abort();  // nothing left open
  QFile f(act);
  if (!f.open(QIODevice::ReadOnly) || f.readAll() != bytes) std::abort();  // only read
  if (QDir(Carpeta().path()).entryList(QDir::Files | QDir::Hidden, QDir::Name) != antes) std::abort();
  return 0;
}
