// The roster copy: the roster of one declaration of a company (the source)
// replaces the roster of another (the target). No windows: FrmCopiarDJ
// asks for the source and shows the messages.
//
// Rows of situation 2 or 7 are copied only when both declarations are of
// the same period, a row without situation never; the key takes the
// target's values; every other column is copied by name, except four that
// follow period rules (ReglasCopia); every copied row is recomputed through
// the calculator. Inside one transaction the source is counted, the target
// declaration checked (kMsgDeclaracionEliminada when another program deleted
// it), the target's old rows deleted, then each source row read, recomputed
// and added in turn (no more than one row in memory): the target keeps its
// old roster when anything fails. A declaration is not copied onto itself.
#pragma once

#include "imports/Comun.h"

#include <QString>
#include <QVariant>

class CalcularAportes;
class SvrDatos;
namespace db {
class Recordset;
}

namespace importaciones {

inline constexpr const char *kMsgFuenteVacia = "No existen Empleados en la Nómina para Copiar!!!";

struct PedidoCopia {
  QString cuit;
  QString periodoFuente;    // Ps
  int secuenciaFuente = 0;
  QString periodoDestino;   // Pt
  quint8 secuenciaDestino = 0;
};

struct ResultadoCopia {
  bool fuenteVacia = false;  // nothing to copy: nothing changed
  long leidas = 0;           // source rows
  long copiadas = 0;         // rows of the new roster
};

// Whether a source row is copied (its situation code, Ps and Pt).
bool FilaSeCopia(const QVariant &situacion, const QString &ps, const QString &pt);

// The four rule columns of a new row. `fuente` is the source row, `nueva`
// the new row with every other column already copied.
void ReglasCopia(const db::Recordset &fuente, db::Recordset &nueva, const PedidoCopia &p,
                 const CalcularAportes &calc);

// Copies through the one routine that applies rows to a declaration
// (roster/AplicarNomina.h). Throws db::DbError with the whole message when
// the copy fails (nothing changed then), also when the source and the
// target are the same declaration.
ResultadoCopia CopiarNomina(SvrDatos &svr, CalcularAportes &calc, const PedidoCopia &p,
                            progreso::Progreso *avance = nullptr);

}  // namespace importaciones
