/*
 * Points the program's environment and its data server at a temporary program folder for as long
 * as a ProgramaEnUso lives, and undoes this on destruction. Tests read their results back through
 * a separate read-only SQLite connection, run setup SQL through a connection of their own, and
 * bring windows to the front before driving them with clicks.
 */
#include "tests/maintenance/Comun.h"

#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QWidget>
#include <sqlite3.h>
#include <stdexcept>

namespace prueba {

// Disconnects before changing the connection text, so the next use opens this folder's file.
// Clears any recorded messages.
ProgramaEnUso::ProgramaEnUso() {
  if (!QFile::exists(base())) throw std::runtime_error("the program's database was not built");
  gEntorno().path = carpeta.ruta();
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = CadenaPara(base());
  ui::prueba::Limpiar();
}

ProgramaEnUso::~ProgramaEnUso() {
  gSvrDatos().Desconectar();
  gEntorno().path.clear();
  ui::prueba::Limpiar();
}

// Only the first statement of sql runs. A failed open or prepare yields an empty list, and a NULL
// value becomes an empty text.
QStringList Columna(const QString &base, const QString &sql) {
  sqlite3 *db = nullptr;
  QStringList filas;
  if (sqlite3_open_v2(QFile::encodeName(base).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
      SQLITE_OK) {
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        filas << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return filas;
}

void Ejecutar(const QString &base, const QString &sql) { CrearBase(base, sql); }

bool Activar(QWidget *w) {
  w->show();
  QApplication::setActiveWindow(w);
  w->activateWindow();
  return QTest::qWaitForWindowActive(w);
}

}  // namespace prueba
