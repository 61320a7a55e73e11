// The roster of one sworn declaration without its window: the Empleados rows
// of one company CUIT, period and sequence in a disconnected recordset, the
// lookups the roster shows codes with, the defaults of a new row, the
// computation of a row's contributions, the required columns and the save.
// The roster form (FrmEmpleados) keeps its rows in one and writes them (a
// save's and a deletion's) through its Grabar alone, the one place roster
// rows typed by the user are written; a routine or a test uses it the same
// way without a window:
//
//   ModeloEmpleados m(svr);
//   m.Declaracion = {cuit, "2024/03", 0, false};
//   m.Leer();
//   m.Agregar();                     // a new row with its defaults
//   m.Lista().SetValue("CUIL", ...);
//   if (m.CalcularYControlar(campos) == nullptr) m.Grabar();
#pragma once

#include "ReglasEmpleados.h"
#include "calculator/CalcularAportes.h"
#include "core/NominaDeDeclaracion.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

class SvrDatos;


namespace empleados {

// The declaration whose roster is kept, and whether its company exports to
// the tax agency (its rows then carry the tax agency's data too).
struct DeclaracionNomina {
  QString cuit;
  QString periodo;
  quint8 secuencia = 0;
  bool exportaAFIP = false;
};

// A column every roster row must hold, with the description its messages
// name it by.
struct CampoRequerido {
  const char *columna;
  const char *descripcion;
};

class ModeloEmpleados {
 public:
  explicit ModeloEmpleados(SvrDatos &svr);

  SvrDatos &Servidor() { return svr_; }

  // Set before Leer.
  DeclaracionNomina Declaracion;

  // Opens the lookups of the declaration's period: the tax agency's lists,
  // the program's own, and those of the tax agency's data when the company
  // exports. An error reaches the caller.
  void AbrirAuxiliares();
  // A lookup by its stored query's name or its table's ("PM_Parentesco" is
  // "PM_Parentesco_TT"), in any letter case; closed when not opened.
  db::Recordset Auxiliar(const QString &nombre) const;

  // Reads the declaration's rows, by CUIL, and starts a new calculator (its
  // inputs persist from one computation to the next until the next Leer).
  // An empty roster has no row. An error reaches the caller.
  db::Recordset &Leer();
  db::Recordset &Lista() { return lista_; }
  const db::Recordset &Lista() const { return lista_; }
  // Whether the list is open and on a row.
  bool HayFila() const;
  CalcularAportes &Calculadora() { return calc_; }

  // The defaults of a new row, written into the current row: the
  // declaration's keys, activity 49, situation 1, health fund "104356",
  // hired `hoy`, the part-time extraordinary amount of the periods that have
  // one, and for a company that exports the tax agency's first situation,
  // day 1, locality 0, no accident, employer type 1 and regime 1.
  void ValoresNuevos(const QDate &hoy = QDate::currentDate());
  // Adds a row to the list with those defaults.
  void Agregar(const QDate &hoy = QDate::currentDate());

  // Computes the current row's contributions from `campos` and writes the
  // seven computed amounts into the row; the calculator keeps its other
  // outputs (the extraordinary and decree amounts, the additional amount,
  // the health fund's code) for the caller.
  void Calcular(const CamposAportes &campos);

  // The required columns, in the order the check walks them.
  static const QList<CampoRequerido> &Requeridos();
  // The first required column the current row holds no value in, or
  // nullptr when it holds them all (or there is no row).
  const CampoRequerido *RequeridoSinValor() const;
  // The save's check: the contributions are computed first (they stay in the
  // row even when the check then stops the save), then the required columns
  // are checked. The first one missing, or nullptr.
  const CampoRequerido *CalcularYControlar(const CamposAportes &campos);

  // Throws (db::DbError, kMsgDeclaracionEliminada) when the declaration is no
  // longer stored: another program deleted it and its roster.
  void ControlarDeclaracion();
  // Writes every pending change of the list in one batch, after
  // ControlarDeclaracion inside the same transaction. An error reaches the
  // caller with nothing written and every change still pending.
  void Grabar();

 private:
  SvrDatos &svr_;
  db::Recordset lista_;
  CalcularAportes calc_;
  QMap<QString, db::Recordset> auxiliares_;
};

}  // namespace empleados
