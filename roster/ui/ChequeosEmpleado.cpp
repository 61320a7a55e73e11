// The roster form's field checks (ChequeosEmpleado.h).
#include "ChequeosEmpleado.h"
#include "FrmEmpleados.h"
#include "ValidacionEmpleados.h"

#include "platform/valores/Numeros.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Teclas.h"
#include "platform/valores/TextoDeValor.h"
#include "shell/BuscarCodigo.h"

#include <QLabel>
#include <QTabWidget>

using namespace db;
using namespace empleados;
using namespace empleados::campos;

namespace {

// The fields whose check sums the tax agency's remuneration parts.
bool EsParteAFIP(int i) {
  // Leaving the non-remunerative concept or any remuneration part recomputes the tax agency's sum.
  for (int parte : {kNoRemunerativo, kSueldo, kSAC, kHorasExtras, kZonaDesfavorable, kVacaciones,
                    kAdicionales, kPremios})
    if (i == parte) return true;
  return false;
}

}  // namespace

ChequeosEmpleado::ChequeosEmpleado(FrmEmpleados &formulario) : f_(formulario) {}

void ChequeosEmpleado::AlDejarTexto(int Index, bool &Cancel) {
  DrakmorText *t = f_.txtCampos.value(Index);
  // A missing or locked field returns at once, leaving both Cancel and the field's mark untouched.
  if (!t || t->Locked()) return;
  // The mark follows Cancel only when ChequearCampo answers true. A base refused by the agreement
  // check answers false and keeps the previous mark.
  if (ChequearCampo(Index, Cancel)) t->setValidado(!Cancel);
}

bool ChequeosEmpleado::BuscarCodigoCampo(int Index) {
  const ListaCodigo *l = ListaDeCampo(Index);
  DrakmorText *t = f_.txtCampos.value(Index);
  QLabel *descripcion = f_.lblDescrip.value(Index);
  // The switch calls this only for the coded fields and the leaving reason, which have a lookup
  // list and a text field. BuscarCodigo answers the code in r[0] and its description in r[1].
  const CodigoBuscado r = BuscarCodigo(t->Text(), f_.TablaAuxiliar(l->lista), l->clave, l->nombre,
                                       l->titulo, l->claveEsTexto);
  if (SinValor(r[0])) {
    if (descripcion) descripcion->clear();
    return false;
  }
  // The field takes the lookup's own form of the code, not the typed text.
  t->setText(valores::TextoDeValor(r[0]));
  if (descripcion) descripcion->setText(SinValor(r[1]) ? QString() : r[1].toString());
  return true;
}

bool ChequeosEmpleado::ChequearCampo(int Index, bool &Cancel) {
  DrakmorText *t = f_.txtCampos.value(Index);
  switch (Index) {
    case kTipoDocumento: case kEstadoCivil: case kNacionalidad: case kObraSocial:
    case kSituacion: case kCondicion: case kActividad: case kModalidad:
      Cancel = !BuscarCodigoCampo(Index);
      // A new health fund or activity recomputes the contributions only once a health-fund base
      // above zero exists.
      if (!Cancel && (Index == kObraSocial || Index == kActividad) && f_.ValorBase(kBaseObraSocial) > 0)
        f_.CalcularAportesEmpleado();
      return true;

    case kMotivoBaja:
      // Without a leaving date any reason stands; with one it must be a code.
      Cancel = !f_.dtpCampos.value(kFechaBaja)->Vacia() && !BuscarCodigoCampo(Index);
      // The declaration's tab follows; a refused value keeps the focus, and
      // so its tab, in front.
      if (!Cancel) f_.SSTab1->setCurrentIndex(1);
      return true;

    case kNroDocumento: case kNombre:
      Cancel = !ControlarNoVacio(t->Text(), t->Descripcion());
      return true;

    case kSexo:
      // A refused sex code also clears its shown name.
      Cancel = !ControlarSexo(t->Text());
      f_.lbSexo->setText(Cancel ? QString() : NombreSexo(t->Text()));
      return true;

    case kDia1: case kDia2: case kDia3:
      if (!DiasValidos(t->Text())) {
        ui::MsgBox(kMensajeDias, ui::vbCritical, kTituloDias);
        Cancel = true;
      }
      return true;

    case kRemuneracionZUR: case kBaseObraSocial: case kRemuneracion4:
      return ChequearBases(Index, Cancel);

    case kAdherentes:
      if (f_.ValorBase(kBaseObraSocial) > 0) f_.CalcularAportesEmpleado();
      return true;

    // An amount shown on two tabs: the twin takes it.
    case kRemuneracionTotal: Copiar(kRemuneracionTotal, kRemuneracionTotalAFIP); return true;
    case kRemuneracionTotalAFIP: Copiar(kRemuneracionTotalAFIP, kRemuneracionTotal); return true;
    case kAdicionalObraSocial: Copiar(kAdicionalObraSocial, kAdicionalObraSocialAFIP); return true;
    // The copy runs one way only: field 34 takes remuneration 5, and nothing here copies it back.
    case kRemuneracion5: Copiar(kRemuneracion5, kDecreto); return true;

    case kCuil:
      // Only a new employee's CUIL is tested; a saved row keeps its own.
      if (f_.modo() == FormularioRegistro::Agregando)
        Cancel = !ValidarCuil(f_.Servidor(), t->Text(), f_.ctx_.cCuit, f_.ctx_.cPeriodo,
                              f_.ctx_.nSecuencia);
      return true;

    default:
      // Any other field checks nothing and is marked accepted.
      if (EsParteAFIP(Index)) f_.SumarRemuneracionesAFIP();
      return true;
  }
}

void ChequeosEmpleado::Copiar(int origen, int destino) {
  // The amount in its storage form: the target shows it as it shows any.
  f_.txtCampos.value(destino)->setText(f_.txtCampos.value(origen)->TextCargaBase());
}

bool ChequeosEmpleado::ChequearBases(int Index, bool &Cancel) {
  // Remuneration 4 flows into the health-fund base, while the two bases flow the other way after
  // the computation. Remuneration 8 is therefore refreshed only when field 11 or 28 was left.
  if (Index == kRemuneracion4) {
    Copiar(kRemuneracion4, kBaseObraSocial);
  } else {
    if (BaseOSComoZUR(f_.ctx_.cPeriodo)) {
      Copiar(kBaseObraSocial, kRemuneracionZUR);
      // With a current row, its union column takes the base as well.
      if (f_.HayFilaActual()) f_.Lista().SetValue("RemuneracionZUR", f_.ValorBase(kBaseObraSocial));
    }
    // In the agreement's months the union base may not be below it; the
    // field's mark stays as it was.
    if (VentanaAcuerdo(f_.ctx_.cPeriodo) && f_.ValorBase(kDecreto) > 0 &&
        f_.ValorBase(kRemuneracionZUR) < f_.ValorBase(kDecreto)) {
      ui::MsgBox(kMensajeAcuerdo, ui::vbCritical);
      Cancel = true;
      return false;
    }
  }
  // The additional amount always restarts at zero. Its tax-agency twin does too once the left
  // value reaches kBaseSinAdicional.
  f_.txtCampos.value(kAdicionalObraSocial)->setText("0");
  if (f_.ValorBase(Index) >= kBaseSinAdicional) f_.txtCampos.value(kAdicionalObraSocialAFIP)->setText("0");
  f_.CalcularAportesEmpleado();
  if (Index != kRemuneracion4) {
    Copiar(kBaseObraSocial, kRemuneracion4);
    Copiar(kBaseObraSocial, kRemuneracion8);
  }
  return true;
}

void ChequeosEmpleado::AlDejarFecha(int Index, bool &Cancel) {
  DrakmorFecha *d = f_.dtpCampos.value(Index);
  if (!d || !d->isEnabled()) return;
  if (Index == kFechaNacimiento || Index == kFechaAlta) {
    // Only birth and hire dates are tested against the field's minimum. Other enabled dates take
    // their mark from whatever Cancel the caller passed.
    switch (CompararFecha(d->Text(), d->FechaMinima())) {
      case Fecha::Aceptada: break;
      case Fecha::Vacia:
        ui::MsgBox(kMensajeFechaVacia, ui::vbCritical, TituloSeleccionar(d->Descripcion()));
        Cancel = true;
        break;
      case Fecha::FueraDeIntervalo:
        ui::MsgBox(kMensajeFechaFuera, ui::vbCritical, TituloSeleccionar(d->Descripcion()));
        Cancel = true;
        break;
    }
  }
  d->setValidado(!Cancel);
}
