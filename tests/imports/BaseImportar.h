// The imports tests' fixture: the declarations fixture (a fresh program
// database served by the data server) plus a company with declarations and
// rosters, exchange files made by the program's own writer, and a reader of
// any SQLite file.
#pragma once

#include "imports/Comun.h"
#include "tests/declarations/BaseDJ.h"

#include <QDate>
#include <QStringList>
#include <functional>

namespace prueba {

// The day the imports run on.
inline const QDate kHoy(2026, 12, 14);

// What a declaration import gave: the sequence it took, or the whole
// message of the failure it threw.
struct Importacion {
  bool importada = false;
  QString mensaje;
  int secuencia = -1;
};
Importacion Intentar(const std::function<importaciones::ResultadoImportacion()> &importar);

// Each row of a query on an SQLite file, its values joined by "|".
QStringList FilasDe(const QString &archivo, const QString &sql);

class BaseImportar : public BaseDJ {
 protected:
  void SetUp() override;
  void TearDown() override;

  // ACME with declaration 2019/10-1: three employees (one of situation 98
  // of the special employer's kind), family members of two of them.
  void ConDeclaracion(const QString &cuit = kAcme, const QString &periodo = "2019/10");
  // The exchange file of that declaration, written by the program into
  // `carpetaDestino` (".DJZ" when `comprimir`); its full path.
  QString Generar(const QString &carpetaDestino, bool comprimir = false, const QString &cuit = kAcme,
                  const QString &periodo = "2019/10", int secuencia = 1);
  // The data server on a second, fresh program database (the "other" one).
  void UsarOtraBase();
  QStringList Filas(const QString &sql) { return FilasDe(base, sql); }
  // Everything an import can write, as text.
  QStringList Todo() {
    return Filas("SELECT * FROM Empresa ORDER BY idEmpresa") +
           Filas("SELECT * FROM DeclaracionesJuradas ORDER BY 1, 2, 3") +
           Filas("SELECT * FROM Empleados ORDER BY 1, 2, 3, 4") + Filas("SELECT * FROM Familiares ORDER BY 1");
  }

  CarpetaTemporal origen;    // where the user's files lie
  CarpetaTemporal temporal;  // the writer's temporary folder
  std::unique_ptr<CarpetaPrograma> otra;
  QString baseOrigen;        // the database the files were written from

 private:
  QByteArray temporalAntes_;
};

}  // namespace prueba
