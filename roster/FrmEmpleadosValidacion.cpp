// The roster form's field checks: what each employee field checks when the
// focus leaves it, the codes completed from the lookup lists, the amounts
// copied to their twin field on the other tab and the contributions
// computed again. The window-less rules are in ValidacionEmpleados.h.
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
  for (int parte : {kNoRemunerativo, kSueldo, kSAC, kHorasExtras, kZonaDesfavorable, kVacaciones,
                    kAdicionales, kPremios})
    if (i == parte) return true;
  return false;
}

}  // namespace

void FrmEmpleados::txtCampos_Validate(int Index, bool &Cancel) {
  DrakmorText *t = txtCampos.value(Index);
  if (!t || t->Locked()) return;
  if (ChequearCampo(Index, Cancel)) t->setValidado(!Cancel);
}

bool FrmEmpleados::BuscarCodigoCampo(int Index) {
  const ListaCodigo *l = ListaDeCampo(Index);
  DrakmorText *t = txtCampos.value(Index);
  QLabel *descripcion = lblDescrip.value(Index);
  const CodigoBuscado r = BuscarCodigo(t->Text(), TablaAuxiliar(l->lista), l->clave, l->nombre,
                                       l->titulo, l->claveEsTexto);
  if (SinValor(r[0])) {
    if (descripcion) descripcion->clear();
    return false;
  }
  t->setText(valores::TextoDeValor(r[0]));
  if (descripcion) descripcion->setText(SinValor(r[1]) ? QString() : r[1].toString());
  return true;
}

bool FrmEmpleados::ChequearCampo(int Index, bool &Cancel) {
  DrakmorText *t = txtCampos.value(Index);
  switch (Index) {
    case kTipoDocumento: case kEstadoCivil: case kNacionalidad: case kObraSocial:
    case kSituacion: case kCondicion: case kActividad: case kModalidad:
      Cancel = !BuscarCodigoCampo(Index);
      if (!Cancel && (Index == kObraSocial || Index == kActividad) && ValorBase(kBaseObraSocial) > 0)
        CalcularAportesEmpleado();
      return true;

    case kMotivoBaja:
      // Without a leaving date any reason stands; with one it must be a code.
      Cancel = !dtpCampos.value(kFechaBaja)->Vacia() && !BuscarCodigoCampo(Index);
      // The declaration's tab follows; a refused value keeps the focus, and
      // so its tab, in front.
      if (!Cancel) SSTab1->setCurrentIndex(1);
      return true;

    case kNroDocumento: case kNombre:
      Cancel = !ControlarNoVacio(t->Text(), t->Descripcion());
      return true;

    case kSexo:
      Cancel = !ControlarSexo(t->Text());
      lbSexo->setText(Cancel ? QString() : NombreSexo(t->Text()));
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
      if (ValorBase(kBaseObraSocial) > 0) CalcularAportesEmpleado();
      return true;

    // An amount shown on two tabs: the twin takes it.
    case kRemuneracionTotal: Copiar(kRemuneracionTotal, kRemuneracionTotalAFIP); return true;
    case kRemuneracionTotalAFIP: Copiar(kRemuneracionTotalAFIP, kRemuneracionTotal); return true;
    case kAdicionalObraSocial: Copiar(kAdicionalObraSocial, kAdicionalObraSocialAFIP); return true;
    case kRemuneracion5: Copiar(kRemuneracion5, kDecreto); return true;

    case kCuil:
      // Only a new employee's CUIL is tested; a saved row keeps its own.
      if (modo_ == Agregando)
        Cancel = !ValidarCuil(Servidor(), t->Text(), cCuit, cPeriodo, qint16(nSecuencia));
      return true;

    default:
      if (EsParteAFIP(Index)) SumarRemuneracionesAFIP();
      return true;
  }
}

void FrmEmpleados::Copiar(int origen, int destino) {
  // The amount in its storage form: the target shows it as it shows any.
  txtCampos.value(destino)->setText(txtCampos.value(origen)->TextCargaBase());
}

bool FrmEmpleados::ChequearBases(int Index, bool &Cancel) {
  if (Index == kRemuneracion4) {
    Copiar(kRemuneracion4, kBaseObraSocial);
  } else {
    if (BaseOSComoZUR(cPeriodo)) {
      Copiar(kBaseObraSocial, kRemuneracionZUR);
      if (HayFilaActual()) Lista().SetValue("RemuneracionZUR", ValorBase(kBaseObraSocial));
    }
    // In the agreement's months the union base may not be below it; the
    // field's mark stays as it was.
    if (VentanaAcuerdo(cPeriodo) && ValorBase(kDecreto) > 0 &&
        ValorBase(kRemuneracionZUR) < ValorBase(kDecreto)) {
      ui::MsgBox(kMensajeAcuerdo, ui::vbCritical);
      Cancel = true;
      return false;
    }
  }
  txtCampos.value(kAdicionalObraSocial)->setText("0");
  if (ValorBase(Index) >= kBaseSinAdicional) txtCampos.value(kAdicionalObraSocialAFIP)->setText("0");
  CalcularAportesEmpleado();
  if (Index != kRemuneracion4) {
    Copiar(kBaseObraSocial, kRemuneracion4);
    Copiar(kBaseObraSocial, kRemuneracion8);
  }
  return true;
}

void FrmEmpleados::dtpCampos_Validate(int Index, bool &Cancel) {
  DrakmorFecha *d = dtpCampos.value(Index);
  if (!d || !d->isEnabled()) return;
  if (Index == kFechaNacimiento || Index == kFechaAlta) {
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

void FrmEmpleados::dtpCampos_KeyDown(int, qint16 &KeyCode, int) {
  // Enter and the arrows move between fields; the key itself goes on as it
  // came.
  TeclaComoTab(KeyCode);
}
