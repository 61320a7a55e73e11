// The roster form's contributions and its working-time rules.
#include "FrmEmpleados.h"

#include "calculator/RemuneracionMinima.h"
#include "platform/valores/Numeros.h"
#include "platform/ui/DrakmorText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using namespace db;
using namespace empleados;

double FrmEmpleados::ValorBase(int indice) const {
  return numeros::Val(txtCampos.value(indice)->TextCargaBase());
}

double FrmEmpleados::ValorMostrado(int indice) const {
  // The shown text carries the field's decimal comma.
  return DrakmorText::LeerNumero(txtCampos.value(indice)->Text());
}

void FrmEmpleados::PonerNumero(int indice, double valor) {
  txtCampos.value(indice)->setText(numeros::Texto(valor));
}

// ---------------------------------------------------------------------------
// Contributions

void FrmEmpleados::CalcularAportesEmpleado() {
  if (!HayFilaActual()) return;
  using namespace campos;
  CamposAportes c;
  c.actividad = txtCampos.value(kActividad)->Text();
  c.adherentes = txtCampos.value(kAdherentes)->Text();
  c.obraSocial = txtCampos.value(kObraSocial)->Text();
  c.condicion = txtCampos.value(kCondicion)->Text();
  c.incapacitado = chkCampos.value(kIncapacitado)->isChecked();
  c.monotributo = chkCampos.value(kMonotributo)->isChecked();
  c.sindicato = chkCampos.value(kSindicato)->isChecked();
  c.korvel = acuerdoEspecial_ && chkKorvel->isChecked();
  c.baseOS = ValorBase(kBaseObraSocial);
  c.baseZUR = ValorBase(kRemuneracionZUR);
  c.decreto = ValorBase(kDecreto);
  c.adicional = ValorBase(kAdicionalObraSocial);
  // The computed contributions go into the row; the rest of the outputs go
  // to the fields, which the save stores.
  modelo_.Calcular(c);
  const CalcularAportes &calc = modelo_.Calculadora();
  if (AumentoCalculado(ctx_.cPeriodo)) PonerNumero(kAumentoSalario, calc.IO_Aumento);
  if (DecretoCalculado(ctx_.cPeriodo)) PonerNumero(kDecreto, calc.IO_Decreto);
  PonerNumero(kAdicionalObraSocial, calc.IO_ImpAdicional);
  txtCampos.value(kObraSocial)->setText(calc.I_CodOS);
  MostrarAportes();
}

void FrmEmpleados::MostrarAportes() {
  aportes_.Mostrar(Lista(), HayFilaActual(), txtCampos.value(campos::kAdicionalObraSocial)->Text());
}

void FrmEmpleados::SumarRemuneracionesAFIP() {
  if (!HayFilaActual()) return;
  using namespace campos;
  QList<double> partes;
  for (int i : {kSueldo, kSAC, kHorasExtras, kZonaDesfavorable, kVacaciones, kAdicionales, kPremios})
    partes << ValorBase(i);
  const SumaAFIP r = SumarPartesAFIP(partes, ValorBase(kNoRemunerativo),
                                     cboCampos.value(kCantidadHoras)->currentIndex() == 0,
                                     ValorMostrado(kRemuneracion4), ctx_.cPeriodo);
  Recordset &l = Lista();
  l.SetValue("RemuneracionTotal", r.T);
  l.SetValue("AF_RemuneracionImponibleAportes", r.S);
  // The health-fund base is not set to S here: the save stores what its
  // fields show, and field 28 takes remuneration 4 as it was.
  // The health-fund base of tab 1 takes remuneration 4 as it was before.
  const QString anterior50 = txtCampos.value(kRemuneracion4)->Text();
  PonerNumero(kRemuneracionTotal, r.T);
  txtCampos.value(kBaseObraSocial)->setText(anterior50);
  for (int i : {kRemuneracion1, kRemuneracion2, kRemuneracion3, kRemuneracion5, kRemuneracion7})
    PonerNumero(i, r.S);
  PonerNumero(kRemuneracionTotalAFIP, r.T);
  PonerNumero(kRemuneracionZUR, r.S);
  PonerNumero(kRemuneracion9, r.T);
  PonerNumero(kRemuneracion4, r.X);
  PonerNumero(kRemuneracion8, r.X);
}

void FrmEmpleados::cboCampos_Click(int Index) {
  using namespace campos;
  // Only a change made while the row is added or modified counts.
  if (Index != kCantidadHoras || modo_ == Consultando) return;
  const bool jornadaCompleta = cboCampos.value(kCantidadHoras)->currentIndex() != 0;
  if (ExtraordinarioPorJornada(ctx_.cPeriodo))
    PonerNumero(kAumentoSalario,
                modelo_.Calculadora().SacaImporteExtraordinario2008(ctx_.cPeriodo, jornadaCompleta));
  if (BaseMinimaPorJornada(ctx_.cPeriodo) && ValorMostrado(kBaseObraSocial) < 1)
    PonerNumero(kBaseObraSocial, SacaRemuneracionMinima(ctx_.cPeriodo));
}
