// What the imports and the copy share: the steps they report as done (to
// a progreso::Progreso, with their passes over rows), how they save, the special employer's agreement on a row, and what the
// two declaration imports check before they write: the next sequence, the
// same CUIL twice, the family members already stored.
#pragma once

#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/progreso/Progreso.h"
#include "roster/ReglasEmpleados.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

namespace db {
class LecturaPorFilas;
}

namespace importaciones {

// Writes a recordset's pending rows in one batch on the data server's
// connection (inside the caller's transaction when one is open).
inline void Grabar(SvrDatos &svr, db::Recordset &rs) {
  svr.ReconectarRs(rs);
  rs.UpdateBatch();
  svr.DesconectarRs(rs);
}

// I_Korvel of a row: the special employer's row marked 98 in a period its
// agreement covers; a missing value in any of the three makes it false.
inline bool AcuerdoEnFila(const QString &cuit, const QString &periodo, const QVariant &situacion) {
  if (periodo.isEmpty() || db::SinValor(situacion)) return false;
  return empleados::AcuerdoEspecial(cuit, periodo) &&
         numeros::ANumero(situacion) == empleados::kMarcaEmpleadorEspecial;
}

inline constexpr const char *kMsgProcesoFinalizado = "Proceso Finalizado !!!";
// The largest sequence a declaration can have (the column holds a byte).
inline constexpr int kSecuenciaMaxima = 255;

struct ResultadoImportacion {
  bool importada = false;
  QString mensaje;     // what the user is told
  int secuencia = -1;  // the new declaration's sequence
};

// The next free sequence of the company and period: 0 when the period has
// none, else the largest plus 1 (which may pass 255: see RechazoSecuencia).
int SiguienteSecuencia(SvrDatos &svr, const QString &cuit, const QString &periodo);

// The refusal of a sequence past 255; empty when it fits.
QString RechazoSecuencia(const QString &cuit, const QString &periodo, int secuencia);
// The refusal of a roster that holds a CUIL twice (compared trimmed, in
// upper case); empty when every CUIL is there once.
QString RechazoCuilRepetido(const QStringList &cuils);
// The same refusal over CUILs read one at a time, holding a hash of each,
// never the texts: `recorrer` hands every CUIL, in order, to the function
// it is given. It runs a second time, keeping only the CUILs whose hashes
// met, when two hashes are equal.
QString RechazoCuilRepetido(const std::function<void(const std::function<void(const QVariant &)> &)> &recorrer);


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

// The new declaration's row, holding only its key, written before its
// roster: the database takes a roster row only under a stored declaration.
// The import gives it its totals at the end, on the row LeerCabecera reads.
void AgregarCabecera(SvrDatos &svr, const QString &cuit, const QString &periodo, int secuencia);
db::Recordset LeerCabecera(SvrDatos &svr, const QString &cuit, const QString &periodo, int secuencia);

// The steps a declaration import reports (progreso::Progreso::Paso): its
// company and its roster.
inline constexpr int kPasoEmpresa = 0;
inline constexpr int kPasoEmpleados = 1;

// The steps of a declaration import, in one transaction on `svr`. `pasos`
// gets the next free sequence of the company and period; it returns a
// refusal (checked before it writes anything) or an empty text once it has
// written everything. The result: "Proceso Finalizado !!!" when the
// transaction was committed; the refusal; or, when a step throws, the
// transaction rolled back, both steps reported undone and the bar emptied,
// and a message that says nothing was saved and why.
ResultadoImportacion ImportarEnTransaccion(SvrDatos &svr, const QString &cuit, const QString &periodo,
                                           progreso::Progreso &avance, const std::function<QString(int)> &pasos);

}  // namespace importaciones
