/*
 * Carries out AplicarFilas. Aplicar opens one Transaccion and then a Cierre, so on any exit the
 * readers are closed before the transaction object goes. It takes the sequence from
 * SiguienteSecuencia and hands the readers to Nomina and Familiares, each of which adds rows
 * through one db::AltaPorFilas and reports through a PasadaVaciada. Totales writes the declaration
 * row last. FamiliaresGuardados keeps only hashes of the stored family keys built by
 * ClaveFamiliar, and goes back to the database only when a new key's hash is already known.
 */
#include "roster/AplicarNomina.h"

#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "core/Transaccion.h"
#include "platform/db/PorFilas.h"
#include "platform/db/Recordset.h"
#include "platform/valores/Numeros.h"

#include <exception>

namespace aplicacion {

namespace {

// The declaration key as bound parameters, with the sequence passed as a 16-bit integer.
QVariantList Clave(const QString &cuit, const QString &periodo, int secuencia) {
  return {cuit, periodo, QVariant::fromValue(qint16(secuencia))};
}

// The next free sequence of the company and period: 0 when the period has
// no declaration, else the largest plus 1, past any key that roster rows
// without their declaration hold (a file from before the database refused
// them keeps them). Past 255 it is refused.
int SiguienteSecuencia(SvrDatos &svr, const QString &cuit, const QString &periodo) {
  db::Recordset d = svr.ObtenerRecordset(
      "SELECT MAX(Secuencia) FROM DeclaracionesJuradas WHERE CUIT = ? AND Periodo = ?", false,
      db::adCmdText, QVariantList{cuit, periodo});
  // With no declaration, MAX gives a Null value and the sequence is 0. With stored sequences 0 to
  // 3 it is 3 + 1 = 4.
  int secuencia = d.Eof() || db::SinValor(d.Value(0)) ? 0 : int(numeros::ANumero(d.Value(0))) + 1;
  // Reached only when 255 is already stored, since 255 + 1 = 256.
  if (secuencia > kSecuenciaMaxima)
    throw Rechazo(QString("La empresa %1 ya tiene una declaración del período %2 con la secuencia %3: "
                          "no se puede agregar otra.")
                      .arg(cuit, periodo)
                      .arg(kSecuenciaMaxima));
  // The keys taken by roster rows from there on, in order (by the roster's
  // primary key).
  db::Recordset h = svr.ObtenerRecordset(
      "SELECT DISTINCT Secuencia FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia >= ? "
      "ORDER BY Secuencia",
      false, db::adCmdText, QVariantList{cuit, periodo, QVariant::fromValue(qint16(secuencia))});
  // The rows come in ascending order, so each one equal to the candidate pushes it up by one. For
  // example, a candidate of 4 with roster keys 4, 5 and 7 goes 4 → 5 → 6 and stops at 7, giving 6.
  // A Null or a gap ends the walk, and the loop stops at 256 so the check below refuses it.
  for (; !h.Eof() && secuencia <= kSecuenciaMaxima; h.MoveNext()) {
    if (db::SinValor(h.Value(0)) || numeros::ANumero(h.Value(0)) != secuencia) break;
    ++secuencia;
  }
  if (secuencia > kSecuenciaMaxima)
    throw Rechazo(QString("La empresa %1 no tiene una secuencia libre en el período %2: las secuencias hasta "
                          "la %3 están tomadas por declaraciones o por filas de nómina de declaraciones que ya "
                          "no están. No se puede agregar otra declaración de ese período.")
                      .arg(cuit, periodo)
                      .arg(kSecuenciaMaxima));
  return secuencia;
}

// A pass over rows that empties the bar when it ends, also when it is cut
// short by a failure.
class PasadaVaciada : public progreso::Pasada {
 public:
  using progreso::Pasada::Pasada;
  ~PasadaVaciada() { Vaciar(); }
  PasadaVaciada(const PasadaVaciada &) = delete;
  PasadaVaciada &operator=(const PasadaVaciada &) = delete;
};

// Reconnects the recordset to the data server only for UpdateBatch, then detaches it again.
void Escribir(SvrDatos &svr, db::Recordset &rs) {
  svr.ReconectarRs(rs);
  rs.UpdateBatch();
  svr.DesconectarRs(rs);
}

// Each roster row in turn: key, the reader's columns, the recomputation.
void Nomina(SvrDatos &svr, CalcularAportes &calc, const Parametros &p, int secuencia, Filas &nomina,
            progreso::Progreso &avance, Resultado &r) {
  // One adder row is filled and added again for every roster row, and the field positions are
  // found on it once.
  db::AltaPorFilas alta(svr.Conexion(), "Empleados");
  db::Recordset &n = alta.Fila();
  const int iCuit = n.FieldIndex("CUIT"), iPeriodo = n.FieldIndex("Periodo"), iSecuencia = n.FieldIndex("Secuencia");
  const QVariant vSecuencia = QVariant::fromValue(quint8(secuencia));
  const empleados::CamposFila campos(n);
  PasadaVaciada pasada(avance, r.leidas);
  for (;;) {
    // Set again on every pass, before the reader fills the row, so each added row carries this
    // declaration's key whatever the row before left in it.
    n.SetValue(iCuit, p.cuit);
    n.SetValue(iPeriodo, p.periodo);
    n.SetValue(iSecuencia, vSecuencia);
    empleados::OpcionesFila op;
    const Filas::Paso paso = nomina.Siguiente(n, op);
    if (paso == Filas::Fin) break;
    // A Salteada row is neither computed nor added, but it still advances the pass, whose length
    // is every row read (r.leidas).
    if (paso == Filas::Lista) {
      try {
        empleados::CalcularFilaEmpleado(n, campos, calc, p.periodo, op);
      } catch (const std::exception &e) {
        // The reader may throw its own refusal here. If it returns, the original failure goes on
        // unchanged and the transaction never reaches Confirmar.
        nomina.FallaDeCalculo(e);
        throw;
      }
      // The reader sees the computed row before it is added.
      nomina.Calculada(n);
      alta.Agregar();
      ++r.empleados;
    }
    pasada.Avanzar();
  }
}

void Familiares(SvrDatos &svr, Filas &familiares, progreso::Progreso &avance, Resultado &r) {
  const long cantidad = familiares.Cantidad();
  // Without family rows, the whole Familiares table is never read into FamiliaresGuardados.
  if (cantidad == 0) return;
  FamiliaresGuardados guardados(svr);
  db::AltaPorFilas alta(svr.Conexion(), "Familiares");
  db::Recordset &f = alta.Fila();
  const int iCuil = f.FieldIndex("CUILTitular"), iDocumento = f.FieldIndex("NroDocumento");
  PasadaVaciada pasada(avance, cantidad);
  empleados::OpcionesFila sinUso;
  // Family rows take no recomputation options, so the ones Siguiente fills are ignored.
  for (Filas::Paso paso; (paso = familiares.Siguiente(f, sinUso)) != Filas::Fin;) {
    // Every row is read and checked, also one already stored.
    if (paso == Filas::Lista && guardados.Anotar(f.Value(iCuil), f.Value(iDocumento))) {
      alta.Agregar();
      // Once the row is added, its key leaves the pending set, and later look-ups search the
      // database for it.
      guardados.Escritos();
      ++r.familiares;
    }
    pasada.Avanzar();
  }
}

void Totales(SvrDatos &svr, const Parametros &p, int secuencia) {
  db::Recordset d =
      svr.ObtenerRecordset("SELECT * FROM DeclaracionesJuradas WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
                           false, db::adCmdText, Clave(p.cuit, p.periodo, secuencia));
  // The declaration row is gone: the throw ends the transaction without its commit.
  if (d.Eof()) throw db::DbError(QString::fromUtf8(kMsgDeclaracionEliminada));
  p.totales(d, secuencia);
  // The callback's changes are saved on the recordset and then sent with Escribir.
  d.Update();
  Escribir(svr, d);
}

// The readers let go of their statements before the transaction ends,
// however it ends.
class Cierre {
 public:
  Cierre(Filas *a, Filas *b) : a_(a), b_(b) {}
  ~Cierre() { (*this)(); }
  Cierre(const Cierre &) = delete;
  Cierre &operator=(const Cierre &) = delete;
  // Called explicitly before the commit and again by the destructor, so each reader's Cerrar may
  // run twice. A null reader is skipped.
  void operator()() {
    if (a_) a_->Cerrar();
    if (b_) b_->Cerrar();
  }

 private:
  Filas *a_, *b_;
};

Resultado Aplicar(SvrDatos &svr, CalcularAportes &calc, const Parametros &p, Filas *nomina, Filas *familiares,
                  progreso::Progreso &avance) {
  Resultado r;
  Transaccion t(svr);
  // Declared after the transaction, so it is destroyed first: on a throw the readers close before
  // the transaction ends.
  Cierre cerrar(nomina, familiares);
  // An existing declaration keeps the caller's sequence.
  r.secuencia = p.declaracionNueva ? SiguienteSecuencia(svr, p.cuit, p.periodo) : p.secuencia;
  if (nomina) nomina->Abrir(svr);
  if (familiares) familiares->Abrir(svr);
  r.leidas = nomina ? nomina->Cantidad() : 0;
  // Returns before anything is written and without Confirmar.
  if (r.leidas == 0 && p.sinFilasNoCambia) {
    r.sinFilas = true;
    return r;
  }
  // The callback gets the sequence before any write, and it can refuse with a Rechazo.
  if (p.controlar) p.controlar(r.secuencia);
  if (p.empresa) {
    p.empresa(svr);
    avance.Paso(kPasoEmpresa, true);
  }
  if (p.declaracionNueva) {
    svr.Ejecutar("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES (?, ?, ?)", db::adCmdText,
                 Clave(p.cuit, p.periodo, r.secuencia));
  } else {
    nominadj::ControlarDeclaracion(svr, p.cuit, p.periodo, qint16(r.secuencia));
  }
  if (p.borrar == Borrar::Nomina)
    svr.Ejecutar("DELETE FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?", db::adCmdText,
                 Clave(p.cuit, p.periodo, r.secuencia));
  // The merged batch goes in before the reader's roster rows.
  if (p.lote) Escribir(svr, *p.lote);
  if (nomina) Nomina(svr, calc, p, r.secuencia, *nomina, avance, r);
  // Reported after the roster step, even when there is no roster reader.
  if (p.empresa) avance.Paso(kPasoEmpleados, true);
  if (familiares) Familiares(svr, *familiares, avance, r);
  if (p.totales) Totales(svr, p, r.secuencia);
  // The readers let go of their statements before the commit, not after.
  cerrar();
  t.Confirmar();
  return r;
}

QString ClaveFamiliar(const QVariant &cuil, const QVariant &documento) {
  // A missing CUIL or document gives the empty key, which matches nothing. Otherwise, for example,
  // CUIL " ab1 " with document 123.9 gives "AB1|123", because the qint64 cast drops the fraction.
  if (db::SinValor(cuil) || db::SinValor(documento)) return QString();
  return cuil.toString().trimmed().toUpper() + '|' + QString::number(qint64(numeros::ANumero(documento)));
}

}  // namespace

Resultado AplicarFilas(SvrDatos &svr, CalcularAportes &calc, const Parametros &p, Filas *nomina,
                       Filas *familiares, progreso::Progreso *avance) {
  progreso::Progreso &a = progreso::O(avance);
  try {
    return Aplicar(svr, calc, p, nomina, familiares, a);
  } catch (const Rechazo &) {
    throw;
  } catch (const std::exception &e) {
    // The steps are undone only when they were reported, that is, with a company.
    if (p.empresa) {
      a.Paso(kPasoEmpresa, false);
      a.Paso(kPasoEmpleados, false);
    }
    a.Valor(0);
    throw db::DbError(nominadj::MensajeFallaNomina(e, p.antesDeLaFalla, p.despuesDeLaFalla));
  }
}

// Every stored key is read once, and only its hash is kept. Rows with a missing CUIL or document
// are left out.
FamiliaresGuardados::FamiliaresGuardados(SvrDatos &svr) : svr_(svr) {
  svr.Conectar();
  db::LecturaPorFilas k(svr.Conexion(), "SELECT CUILTitular, NroDocumento FROM Familiares");
  while (k.Siguiente()) {
    const QString clave = ClaveFamiliar(k.Fila().Value(0), k.Fila().Value(1));
    if (!clave.isEmpty()) hashes_.insert(qHash(clave));
  }
}

FamiliaresGuardados::~FamiliaresGuardados() = default;

bool FamiliaresGuardados::Anotar(const QVariant &cuilTitular, const QVariant &documento) {
  const QString clave = ClaveFamiliar(cuilTitular, documento);
  // A member without a full key is always written and never noted.
  if (clave.isEmpty()) return true;
  const size_t h = qHash(clave);
  // A known hash is only a hint, so Guardado confirms it. When the hash collides with a different
  // stored key, the member is noted and written like a new one.
  if (hashes_.contains(h) && Guardado(clave, cuilTitular, documento)) return false;
  hashes_.insert(h);
  pendientes_.insert(clave);
  return true;
}

// Whether a member of key `clave` is stored: by the index of holder and
// document first, then, for a stored key written otherwise (blanks around
// the CUIL), among every member.
bool FamiliaresGuardados::Guardado(const QString &clave, const QVariant &cuilTitular, const QVariant &documento) {
  // A member noted in this import but not written yet is not in the database, so the pending set
  // answers first.
  if (pendientes_.contains(clave)) return true;
  const QVariantList valores{cuilTitular.toString().trimmed().toUpper(), qint64(numeros::ANumero(documento))};
  // The keyed statement is prepared on first use and reused with new values after that.
  if (!porClave_) {
    porClave_ = std::make_unique<db::LecturaPorFilas>(
        svr_.Conexion(), "SELECT CUILTitular, NroDocumento FROM Familiares WHERE CUILTitular = ? AND NroDocumento = ?",
        valores);
  } else {
    porClave_->Reiniciar(valores);
  }
  bool hallado = false;
  while (!hallado && porClave_->Siguiente())
    hallado = ClaveFamiliar(porClave_->Fila().Value(0), porClave_->Fila().Value(1)) == clave;
  porClave_->Reiniciar(valores);  // no statement left half-read
  if (hallado) return true;
  // Scans the whole table, but only after a hash hit that neither the pending set nor the keyed
  // query confirmed.
  db::LecturaPorFilas todos(svr_.Conexion(), "SELECT CUILTitular, NroDocumento FROM Familiares");
  while (todos.Siguiente())
    if (ClaveFamiliar(todos.Fila().Value(0), todos.Fila().Value(1)) == clave) return true;
  return false;
}

}  // namespace aplicacion
