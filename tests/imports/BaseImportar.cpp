/*
 * Helpers for the imports fixture. Intentar turns an import into a result or a failure message,
 * and FilasDe reads any SQLite file as text rows. SetUp points the program folder and the "temp"
 * variable at test folders, and TearDown puts "temp" back. ConDeclaracion seeds a declaration, and
 * Generar writes its exchange file from baseOrigen. UsarOtraBase moves the data server to a fresh
 * database, while baseOrigen still names the first one.
 */
#include "BaseImportar.h"

#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "declarations/ArchivoDJ.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace prueba {

// Only db::DbError is caught. On that failure importada stays false and secuencia stays -1. Any
// other exception passes through to the test.
Importacion Intentar(const std::function<importaciones::ResultadoImportacion()> &importar) {
  Importacion r;
  try {
    r.secuencia = importar().secuencia;
    r.importada = true;
  } catch (const db::DbError &e) {
    r.mensaje = e.Description;
  }
  return r;
}

QStringList FilasDe(const QString &archivo, const QString &sql) {
  QStringList r;
  sqlite3 *db = nullptr;
  // Read-only, so reading never changes the file under test.
  if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << "cannot open " << archivo.toStdString();
    // SQLite can hand back a handle even when the open fails, so it is closed here too.
    sqlite3_close(db);
    return r;
  }
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
    ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
  } else {
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList v;
      for (int i = 0; i < sqlite3_column_count(st); ++i)
        v << (sqlite3_column_type(st, i) == SQLITE_NULL
                  ? QStringLiteral("NULL")
                  : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i))));
      r << v.join('|');
    }
  }
  // Finalizing a null statement does nothing, so this line also runs after a failed prepare.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return r;
}

void BaseImportar::SetUp() {
  BaseDJ::SetUp();
  // Taken before any UsarOtraBase can change base, so Generar always writes from the first
  // database.
  baseOrigen = base;
  gEntorno().path = carpeta.ruta();
  // Kept so that TearDown can restore it.
  temporalAntes_ = qgetenv("temp");
  qputenv("temp", temporal.ruta().toUtf8());
}

void BaseImportar::TearDown() {
  qputenv("temp", temporalAntes_);
  BaseDJ::TearDown();
}

void BaseImportar::ConDeclaracion(const QString &cuit, const QString &periodo) {
  const QString cols =
      "Nombre, NroDocumento, CodigodeSituacion, CodigodeCondicion, CodigodeActividad, CantidadHoras, "
      "idSituacionRevistaSSS, RemuneracionTotal, RemuneracionImponible4, RemuneracionZUR, "
      "AumentoSalario, Sindicato, FechaAlta";
  // OR IGNORE lets the company row already exist, so a second call with the same CUIT still
  // inserts its declaration.
  Sql(QString("INSERT OR IGNORE INTO Empresa (idEmpresa, Nombre, Domicilio, Localidad, NroKOLT, "
              "ExportaAFIP, PagaAsignaciones, Web) "
              "VALUES ('%1', 'ACME SA', 'Calle 1', 'Rosario', '123', -1, 0, 'acme.example');"
              "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES ('%1', '%2', 1, '%3');"
              "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre, idParentesco) "
              "  VALUES ('20-11111111-2', 1, 'HIJO A', 3);"
              "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre, idParentesco) "
              "  VALUES ('20-11111111-2', 2, 'HIJA A', 3);"
              "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre, idParentesco) "
              "  VALUES ('20-33333333-4', 3, 'HIJO C', 3);")
          .arg(cuit, periodo, kVersion) +
      Empleado(cuit, periodo, 1, "20-11111111-2", cols,
               "'ANA', 11111111, 1, 1, '49', 1, 1, 300000, 250000, 240000, 7.5, -1, '2015-03-01 00:00:00'") +
      Empleado(cuit, periodo, 1, "20-22222222-3", cols,
               "'BETO', 22222222, 1, 1, '49', 0, 98, 150000, 120000, 110000, 3.25, 0, '2019-08-11 00:00:00'") +
      Empleado(cuit, periodo, 1, "20-33333333-4", cols,
               "'CARLA', 33333333, 2, 1, '49', 1, 1, 90000, 80000, 80000, 0, -1, '2020-01-01 00:00:00'"));
}

QString BaseImportar::Generar(const QString &carpetaDestino, bool comprimir, const QString &cuit,
                              const QString &periodo, int secuencia) {
  declaraciones::PedidoArchivoDJ p;
  p.baseDatos = baseOrigen;
  p.plantilla = carpeta.archivo(declaraciones::kPlantillaDJ);
  p.cuit = cuit;
  p.periodo = periodo;
  p.secuencia = qint16(secuencia);
  p.destino = carpetaDestino;
  p.comprimir = comprimir;
  gSvrDatos().Desconectar();
  try {
    return declaraciones::GenerarArchivoDJ(p).archivo;
  } catch (const db::DbError &e) {
    ADD_FAILURE() << e.Description.toStdString();
  }
  return QString();
}

void BaseImportar::UsarOtraBase() {
  // The fixture owns the second folder, so the database stays in place until the fixture ends.
  otra = std::make_unique<CarpetaPrograma>();
  base = otra->archivo("DBTarvine.mdb");
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = CadenaPara(base);
}

}  // namespace prueba
