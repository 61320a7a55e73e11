// The roster form's contributions, its working-time rules and the tax
// agency's drop-down lists of tab 3.
#include "FrmEmpleados.h"

#include "calculator/RemuneracionMinima.h"
#include "platform/valores/Numeros.h"
#include "platform/ui/DrakmorText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

using namespace db;
using namespace empleados;

namespace {

// A drop-down list of tab 3: its control, column, list and key column.
struct ComboAFIP {
  int indice;
  const char *columna;
  const char *consulta;
  const char *clave;
  bool itemVacio;
};

constexpr ComboAFIP kCombosAFIP[] = {
    {1, "AF_CodigodeSiniestrado", "AF_Siniestrados_TT", "CodigodeSiniestrado", false},
    {2, "AF_ProvinciaLocalidad", "AF_LocalidadesGeograficas_TT", "idLocalidadesGeograficas", false},
    {3, "AF_Regimen", "AF_Regimen_TT", "CodRegimen", false},
    {4, "AF_TipoEmpresa", "AF_TiposEmpleador_TT", "CodTipoEmpleador", false},
    {7, "AF_Situacion1", "AF_SituaciondeRevista_TT_CBO", "CodigodeSituacion", false},
    {5, "AF_Situacion2", "AF_SituaciondeRevista_TT_CBO", "CodigodeSituacion", true},
    {6, "AF_Situacion3", "AF_SituaciondeRevista_TT_CBO", "CodigodeSituacion", true},
};

constexpr int kLocalidad = 2;

}  // namespace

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
  if (AumentoCalculado(cPeriodo)) PonerNumero(kAumentoSalario, calc.IO_Aumento);
  if (DecretoCalculado(cPeriodo)) PonerNumero(kDecreto, calc.IO_Decreto);
  PonerNumero(kAdicionalObraSocial, calc.IO_ImpAdicional);
  txtCampos.value(kObraSocial)->setText(calc.I_CodOS);
  MostrarAportes();
}

void FrmEmpleados::MostrarAportes() {
  const bool hay = HayFilaActual();
  auto valor = [this, hay](const char *columna) { return hay ? Lista().Value(columna) : Null(); };
  lbImpArt57->setText(TextoAporte(valor("ImpArt57")));
  lbImpArt58->setText(TextoAporte(valor("ImpArt58")));
  lbImpArt55->setText(TextoAporte(valor("ImpArt55")));
  lbImp1273->setText(TextoAporte(valor("Imp1273")));
  lbImpAPOS->setText(TextoAporte(valor("ImpApOS")));
  lbImpCos->setText(TextoAporte(valor("ImpCOS")));
  lbAporteAdicionaldeOS->setText(txtCampos.value(campos::kAdicionalObraSocial)->Text());
  LbTotalAPOS->setText(TextoAporte(valor("ImpApOS")));
  lbTotalCOS->setText(TextoTotalCOS(valor("ImpCOS"), valor("Imp1273"), valor("ImpAdicOS")));
}

void FrmEmpleados::SumarRemuneracionesAFIP() {
  if (!HayFilaActual()) return;
  using namespace campos;
  QList<double> partes;
  for (int i : {kSueldo, kSAC, kHorasExtras, kZonaDesfavorable, kVacaciones, kAdicionales, kPremios})
    partes << ValorBase(i);
  const SumaAFIP r = SumarPartesAFIP(partes, ValorBase(kNoRemunerativo),
                                     cboCampos.value(kCantidadHoras)->currentIndex() == 0,
                                     ValorMostrado(kRemuneracion4), cPeriodo);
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
  if (ExtraordinarioPorJornada(cPeriodo))
    PonerNumero(kAumentoSalario,
                modelo_.Calculadora().SacaImporteExtraordinario2008(cPeriodo, jornadaCompleta));
  if (BaseMinimaPorJornada(cPeriodo) && ValorMostrado(kBaseObraSocial) < 1)
    PonerNumero(kBaseObraSocial, SacaRemuneracionMinima(cPeriodo));
}

// ---------------------------------------------------------------------------
// The tax agency's drop-down lists

void FrmEmpleados::CargarCombosAFIP() {
  listasAF_.clear();
  ajenosAF_.clear();
  zonas_.clear();
  for (const ComboAFIP &d : kCombosAFIP) {
    ListaCombo lista;
    lista.itemVacio = d.itemVacio;
    QComboBox *c = cboCamposAF.value(d.indice);
    c->clear();
    if (d.itemVacio) c->addItem(QString());
    Recordset rs = TablaAuxiliar(d.consulta);
    if (rs.State() == adStateOpen && rs.RecordCount() > 0) {
      Recordset r = rs.Clone();
      const bool conZona = d.indice == kLocalidad && r.FieldIndex("CodigodeZona") >= 0;
      for (r.MoveFirst(); !r.Eof(); r.MoveNext()) {
        lista.claves << r.Value(d.clave);
        c->addItem(r.Value("Descripcion").toString());
        if (conZona) zonas_ << r.Value("CodigodeZona");
      }
    }
    listasAF_.insert(d.indice, lista);
  }
}

void FrmEmpleados::MostrarCombosAFIP() {
  const bool hay = HayFilaActual();
  for (const ComboAFIP &d : kCombosAFIP) {
    QComboBox *c = cboCamposAF.value(d.indice);
    // The extra item of the row shown before goes.
    if (ajenosAF_.contains(d.indice)) {
      c->removeItem(c->count() - 1);
      ajenosAF_.remove(d.indice);
    }
    const QVariant codigo = hay ? Lista().Value(d.columna) : Null();
    int posicion = PosicionDeCodigo(listasAF_.value(d.indice), codigo);
    if (posicion < 0 && nuevoEnCurso_) {
      // A new row's default that the period's list lacks, or none: the
      // first item (the empty one of the second and third situations).
      posicion = 0;
    } else if (posicion == kCodigoAjeno) {
      // A stored code the period's list lacks is shown, and kept.
      c->addItem(TextoCodigoAjeno(codigo));
      ajenosAF_.insert(d.indice, codigo);
      posicion = c->count() - 1;
    }
    c->setCurrentIndex(posicion);
  }
}

void FrmEmpleados::GuardarCombosAFIP() {
  Recordset &l = Lista();
  for (const ComboAFIP &d : kCombosAFIP) {
    QComboBox *c = cboCamposAF.value(d.indice);
    const int posicion = c->currentIndex();
    if (ajenosAF_.contains(d.indice) && posicion == c->count() - 1) {
      l.SetValue(d.columna, ajenosAF_.value(d.indice));
      continue;
    }
    // No selection (a Null code the user left alone) keeps the column.
    const QVariant codigo = CodigoDePosicion(listasAF_.value(d.indice), posicion);
    if (!codigo.isValid()) continue;
    l.SetValue(d.columna, codigo);
    if (d.indice == kLocalidad && posicion >= 0 && posicion < zonas_.size())
      l.SetValue("AF_CodigodeZona", zonas_[posicion]);
  }
}
