// The roster form's field checks: what each employee field checks when the
// focus leaves it, the codes completed from the lookup lists, the amounts
// copied to their twin field on the other tab and the contributions
// computed again. The window-less rules are in ValidacionEmpleados.h.
#include "FrmEmpleados.h"
#include "ValidacionEmpleados.h"

#include "core/Numeros.h"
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

namespace {

// The fields whose check sums the tax agency's remuneration parts.
bool EsParteAFIP(int i) { return i == 20 || (i >= 40 && i <= 44) || i == 53 || i == 55; }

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
    case 0: case 18: case 19: case 26: case 30: case 31: case 32: case 33:
      Cancel = !BuscarCodigoCampo(Index);
      if (!Cancel && (Index == 26 || Index == 32) && ValorBase(28) > 0) CalcularAportesEmpleado();
      return true;

    case 5:
      // Without a leaving date any reason stands; with one it must be a code.
      Cancel = !dtpCampos.value(3)->Vacia() && !BuscarCodigoCampo(Index);
      // The declaration's tab follows; a refused value keeps the focus, and
      // so its tab, in front.
      if (!Cancel) SSTab1->setCurrentIndex(1);
      return true;

    case 1: case 2:
      Cancel = !ControlarNoVacio(t->Text(), t->Descripcion());
      return true;

    case 17:
      Cancel = !ControlarSexo(t->Text());
      lbSexo->setText(Cancel ? QString() : NombreSexo(t->Text()));
      return true;

    case 37: case 38: case 39:
      if (!DiasValidos(t->Text())) {
        ui::MsgBox(kMensajeDias, ui::vbCritical, kTituloDias);
        Cancel = true;
      }
      return true;

    case 11: case 28: case 50:
      return ChequearBases(Index, Cancel);

    case 25:
      if (ValorBase(28) > 0) CalcularAportesEmpleado();
      return true;

    case 27: Copiar(27, 46); return true;
    case 46: Copiar(46, 27); return true;
    case 29: Copiar(29, 52); return true;
    case 51: Copiar(51, 34); return true;

    case 12:
      // Only a new employee's CUIL is tested; a saved row keeps its own.
      if (modo_ == Agregando)
        Cancel = !ValidarCuil(t->Text(), cCuit, cPeriodo, qint16(nSecuencia));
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
  if (Index == 50) {
    Copiar(50, 28);
  } else {
    if (BaseOSComoZUR(cPeriodo)) {
      Copiar(28, 11);
      if (HayFilaActual()) Lista().SetValue("RemuneracionZUR", ValorBase(28));
    }
    // In the agreement's months the union base may not be below it; the
    // field's mark stays as it was.
    if (VentanaAcuerdo(cPeriodo) && ValorBase(34) > 0 && ValorBase(11) < ValorBase(34)) {
      ui::MsgBox(kMensajeAcuerdo, ui::vbCritical);
      Cancel = true;
      return false;
    }
  }
  txtCampos.value(29)->setText("0");
  if (ValorBase(Index) >= kBaseSinAdicional) txtCampos.value(52)->setText("0");
  CalcularAportesEmpleado();
  if (Index != 50) {
    Copiar(28, 50);
    Copiar(28, 56);
  }
  return true;
}

void FrmEmpleados::dtpCampos_Validate(int Index, bool &Cancel) {
  DrakmorFecha *d = dtpCampos.value(Index);
  if (!d || !d->isEnabled()) return;
  if (Index == 0 || Index == 2) {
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
