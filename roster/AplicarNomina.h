// The one way rows read from somewhere else become a declaration's roster:
// the fund import, the tax-agency merge, the exchange-file and dBASE imports
// and the roster copy each read their rows (a reader: Filas, or a merged
// batch) and hand them, with their parameters, to AplicarFilas.
//
// AplicarFilas works in one transaction (core/Transaccion.h) on the data
// server's connection, in this order:
//   1. a new declaration takes the next free sequence of its company and
//      period: after the largest stored, past any key that roster rows
//      without their declaration still hold (a sequence past 255 is
//      refused);
//   2. the readers open (Filas::Abrir), inside the transaction, so what they
//      count and read is what the transaction sees; an empty roster source
//      ends here when the parameters say so (Resultado::sinFilas);
//   3. the caller's checks (Parametros::controlar), before anything is
//      written;
//   4. the company (Parametros::empresa), then the declaration: a new one is
//      written with its key only, an existing one is checked to be stored
//      (nominadj::ControlarDeclaracion);
//   5. the rows deleted first (Parametros::borrar);
//   6. a merged batch (Parametros::lote) written as it is;
//   7. the roster rows, one at a time (db::AltaPorFilas): each row gets the
//      declaration's key, the reader's columns, and the recomputation
//      through empleados::CalcularFilaEmpleado;
//   8. the family members a reader gives that are not stored yet
//      (FamiliaresGuardados);
//   9. the declaration's totals (Parametros::totales), on its stored row;
//  10. the commit.
// A failure anywhere rolls everything back: the database stays as it was.
// A refusal (Rechazo) reaches the caller as it was thrown; any other failure
// as a db::DbError whose text is nominadj::MensajeFallaNomina with the
// parameters' texts around it. Progress: a pass over the roster rows read
// and one over the family members (progreso::Pasada; the bar empties when a
// pass ends, also when it is cut short); with a company, the steps
// kPasoEmpresa and kPasoEmpleados, undone again (and the bar emptied) on a
// failure that is not a refusal.
#pragma once

#include "platform/db/Ado.h"
#include "platform/progreso/Progreso.h"
#include "roster/CalculoFila.h"

#include <QSet>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class CalcularAportes;
class SvrDatos;
namespace db {
class Conexion;
class LecturaPorFilas;
class Recordset;
}  // namespace db

namespace aplicacion {

// The refusal of what a reader produced (a file that cannot become the
// roster): its text is the whole message the user sees, and it is passed on
// as it is.
class Rechazo : public db::DbError {
 public:
  using db::DbError::DbError;
};

// The largest sequence a declaration can have (the column holds a byte).
inline constexpr int kSecuenciaMaxima = 255;

// The steps reported when the rows come with their company.
inline constexpr int kPasoEmpresa = 0;
inline constexpr int kPasoEmpleados = 1;

// Rows for one table, handed one at a time.
class Filas {
 public:
  enum Paso {
    Fin,       // no more rows
    Salteada,  // a row read and not written (the pass still advances)
    Lista,     // the row is filled
  };
  virtual ~Filas() = default;
  // Called inside the transaction before anything else is read or written.
  virtual void Abrir(SvrDatos &) {}
  // Lets go of what Abrir opened on the data server's connection; called
  // before the transaction ends, also on a failure (more than once is fine).
  virtual void Cerrar() {}
  // The rows a pass over them counts (asked after Abrir).
  virtual long Cantidad() const = 0;
  // Fills `fila` (a new row of the table: the key of the declaration set
  // for a roster row, every other field never set or left from the row
  // before) with the next row, and for a roster row the options of its
  // recomputation.
  virtual Paso Siguiente(db::Recordset &fila, empleados::OpcionesFila &opciones) = 0;
  // A roster row after its recomputation, before it is added.
  virtual void Calculada(db::Recordset &) {}
  // The recomputation of a roster row failed with `e`: a reader may throw
  // its own refusal; returning passes `e` on.
  virtual void FallaDeCalculo(const std::exception &) {}
};

enum class Borrar {
  Nada,    // rows are only added
  Nomina,  // the declaration's roster is deleted first
};

struct Parametros {
  QString cuit;
  QString periodo;
  qint16 secuencia = 0;  // ignored for a new declaration
  // A new declaration: the next free sequence, its row written with its key
  // only before its roster (the database takes a roster row only under a
  // stored declaration). Otherwise the declaration must be stored.
  bool declaracionNueva = false;
  // An empty roster source changes nothing (Resultado::sinFilas).
  bool sinFilasNoCambia = false;
  // Checks run before anything is written, given the sequence: they throw a
  // Rechazo to refuse.
  std::function<void(int secuencia)> controlar;
  // Writes the company before the declaration; steps are reported with it.
  std::function<void(SvrDatos &)> empresa;
  Borrar borrar = Borrar::Nada;
  // A batch of the roster already merged in memory (rows deleted, updated
  // and added, each already recomputed), written as it is.
  db::Recordset *lote = nullptr;
  // Sets the totals on the declaration's stored row (one row, with every
  // column), last; the routine writes it.
  std::function<void(db::Recordset &cabecera, int secuencia)> totales;
  // Around the text of a failure that is not a refusal.
  QString antesDeLaFalla;
  QString despuesDeLaFalla;
};

struct Resultado {
  int secuencia = 0;       // the declaration's
  bool sinFilas = false;   // the roster source was empty: nothing changed
  long leidas = 0;         // roster rows read
  long empleados = 0;      // roster rows added
  long familiares = 0;     // family members added
};

// Applies `nomina` (may be null: no roster rows) and `familiares` (may be
// null) with `calc` under `p`; see above.
Resultado AplicarFilas(SvrDatos &svr, CalcularAportes &calc, const Parametros &p, Filas *nomina,
                       Filas *familiares = nullptr, progreso::Progreso *avance = nullptr);

// The family members stored (holder CUIL and document number), read once
// and kept up to date with the members an import adds, so that a look-up
// sees this import's rows too. A member without CUIL or document matches
// none, as the engine compares. Only a hash of each key is kept: when two
// hashes meet, the member is looked up in the database (and among the
// members noted but not written yet), so a hash never stands for a match.
class FamiliaresGuardados {
 public:
  explicit FamiliaresGuardados(SvrDatos &svr);
  ~FamiliaresGuardados();
  // True when the member is not stored yet; it then counts as stored.
  bool Anotar(const QVariant &cuilTitular, const QVariant &documento);
  // The members noted so far are written: a look-up finds them in the
  // database from now on.
  void Escritos() { pendientes_.clear(); }

 private:
  bool Guardado(const QString &clave, const QVariant &cuilTitular, const QVariant &documento);

  SvrDatos &svr_;
  QSet<size_t> hashes_;
  QSet<QString> pendientes_;  // noted, not written yet
  std::unique_ptr<db::LecturaPorFilas> porClave_;
};

}  // namespace aplicacion
