/*
 * Binds the interest frame's controls, found by object name under the form, to their checks and
 * recomputes the late-payment interest whenever a box is accepted. Each Validate handler either
 * sets cancel and shows a message, or calls CalcularIntereses. CalcularIntereses reads the rates
 * through svr_, runs intereses::Calcular and writes the due date, the totals and the detail grid.
 * detalle_ keeps the detail last shown, and avisado_ limits the end-of-rates notice to one per
 * payment date.
 */
#include "MarcoIntereses.h"

#include "Grilla.h"

#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "platform/ui/Columnas.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/valores/Fechas.h"

#include <QLabel>
#include <QTableWidget>
#include <algorithm>

using intereses::DatosInteres;
using intereses::DetalleInteres;
using intereses::ResultadoInteres;

namespace {

template <typename T>
T *Control(QWidget *formulario, const char *nombre) {
  // The assertion catches a missing name only in debug builds. Otherwise findChild gives null.
  T *w = formulario->findChild<T *>(QString::fromLatin1(nombre));
  Q_ASSERT_X(w, "MarcoIntereses", nombre);
  return w;
}

}  // namespace

// An empty hoy falls back to the clock. The form becomes the parent, so this object is deleted
// with it.
MarcoIntereses::MarcoIntereses(QWidget *formulario, SvrDatos &svr, Hoy hoy)
    : QObject(formulario),
      svr_(svr),
      hoy_(hoy ? std::move(hoy) : Hoy([] { return QDate::currentDate(); })),
      mes_(Control<DrakmorText>(formulario, "TextDJ(2)")),
      anio_(Control<DrakmorText>(formulario, "TextDJ(3)")),
      capital_(Control<DrakmorText>(formulario, "TextDJ(5)")),
      total_(Control<DrakmorText>(formulario, "TextDJ(6)")),
      fechaCapital_(Control<DrakmorFecha>(formulario, "dtpFechaCapital")),
      fechaPago_(Control<DrakmorFecha>(formulario, "dtpFechaPago")),
      vencimiento_(Control<QLabel>(formulario, "LbVencimiento")),
      lbinteres_(Control<QLabel>(formulario, "lbinteres")),
      lbResarcitorios_(Control<QLabel>(formulario, "lbResarcitorios")),
      grilla_(Control<QTableWidget>(formulario, "GrillaTrans")) {
  connect(mes_, &DrakmorText::Validate, this, &MarcoIntereses::Mes_Validate);
  connect(anio_, &DrakmorText::Validate, this, &MarcoIntereses::Anio_Validate);
  connect(capital_, &DrakmorText::Validate, this, &MarcoIntereses::Capital_Validate);
  connect(fechaCapital_, &DrakmorFecha::Validate, this, &MarcoIntereses::FechaCapital_Validate);
  connect(fechaPago_, &DrakmorFecha::Validate, this, &MarcoIntereses::FechaPago_Validate);
  // The title row is written at once, so the grid shows it before any computation.
  TitulosGrillaIntereses();
}

void MarcoIntereses::TitulosGrillaIntereses() {
  grilla::Titulos(grilla_, {"Desde", "Hasta", "Tasa", "Dias", "Tipo", "Interes"},
                  {1000, 1000, 1000, 700, 400, 1200});
}

namespace {
// An empty text passes here, but the size checks of both callers reject it.
bool SoloDigitos(const QString &t) {
  return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}
}  // namespace

// Compared as texts of fixed width; only digits, so that the period always
// gives a date ("1-" sorts between "01" and "12").
bool MarcoIntereses::MesValido(const QString &t) {
  return t.size() == 2 && SoloDigitos(t) && t >= QLatin1String("01") && t <= QLatin1String("12");
}

bool MarcoIntereses::AnioValido(const QString &t) {
  // The same fixed-width text comparison: four digits from "1995" to "2099", both included.
  return t.size() == 4 && SoloDigitos(t) && t >= QLatin1String("1995") && t <= QLatin1String("2099");
}

bool MarcoIntereses::PeriodoValido() const {
  return MesValido(mes_->Text()) && AnioValido(anio_->Text());
}

// Gives an invalid date when the period fails its checks, and FechaCapital_Validate then checks no
// bound.
QDate MarcoIntereses::VencimientoDelPeriodo() const {
  if (!PeriodoValido()) return QDate();
  // Both texts are known to be all digits here, so neither falls to zero.
  return intereses::Vencimiento(numeros::EnteroOCero(anio_->Text()), numeros::EnteroOCero(mes_->Text()));
}

void MarcoIntereses::CalcularIntereses() {
  // An invalid period empties only the total. The due date, the labels and the grid keep the last
  // result.
  if (!PeriodoValido()) {
    total_->setText(QString());
    return;
  }
  DatosInteres datos;
  datos.vencimiento = VencimientoDelPeriodo();
  vencimiento_->setText(fechas::EscribirDiaMesAnio(datos.vencimiento));
  // A blank capital box is told apart from a zero amount. The amount itself is read from
  // TextCargaBase.
  datos.hayCapital = !capital_->Text().isEmpty();
  datos.capital = numeros::Val(capital_->TextCargaBase());
  datos.fechaCapital = fechaCapital_->Fecha();
  datos.fechaPago = fechaPago_->Fecha();

  // The rates that cannot be read and a capital paid before the due date:
  // nothing to deposit.
  QList<intereses::TasaInteres> tasas;
  ResultadoInteres r;
  try {
    tasas = intereses::LeerTasas(svr_);
    r = intereses::Calcular(tasas, datos);
  } catch (const db::DbError &e) {
    total_->setText(QString());
    ui::MsgBox(e.Description, ui::vbCritical);
    return;
  }
  switch (r.estado) {
    // NoVencido shows a total of 0 but leaves the grid and the labels untouched.
    case ResultadoInteres::NoVencido:
      ui::MsgBox(kMsgNoVencido, ui::vbInformation);
      total_->setText("0");
      return;
    case ResultadoInteres::SinCapital:
      // SinCapital returns with nothing changed, the total included.
      return;
    case ResultadoInteres::SinTasas:
    case ResultadoInteres::Calculado:
      break;
  }

  // Runs for both SinTasas and Calculado, before the old detail is cleared.
  AvisarFinDeTasas(tasas, datos.fechaPago);
  detalle_.clear();
  // Vaciar also wipes row 0, which is why the titles are written again.
  grilla::Vaciar(grilla_, 1);
  TitulosGrillaIntereses();
  // SinTasas ends with only the title row. The labels and the total keep their previous texts.
  if (r.estado == ResultadoInteres::SinTasas) return;

  detalle_ = r.detalle;
  lbinteres_->setText(numeros::Texto(r.resarcitorios));
  lbResarcitorios_->setText(numeros::Texto(r.capitalizados));
  total_->setText(numeros::Texto(r.Total()));
  // One row per detail entry plus the title row, with entry i in row i + 1. For example, three
  // entries make four rows.
  grilla_->setRowCount(int(detalle_.size()) + 1);
  for (int i = 0; i < detalle_.size(); ++i) {
    const DetalleInteres &d = detalle_[i];
    // An entry whose Importe is not positive (NaN included) leaves its row blank but still takes
    // its row.
    if (!(d.Importe > 0)) continue;
    const int f = i + 1;
    grilla::Poner(grilla_, f, 0, fechas::EscribirDiaMesAnio(d.desde));
    grilla::Poner(grilla_, f, 1, fechas::EscribirDiaMesAnio(d.hasta));
    grilla::Poner(grilla_, f, 2, numeros::Texto(d.tasa));
    grilla::Poner(grilla_, f, 3, numeros::Texto(d.Dias));
    grilla::Poner(grilla_, f, 4, d.Tipo);
    grilla::Poner(grilla_, f, 5, d.Interes);
  }
  ui::AjustarColumnas(grilla_);
}

void MarcoIntereses::AvisarFinDeTasas(const QList<intereses::TasaInteres> &tasas, const QDate &pago) {
  QDate ultima;
  for (const intereses::TasaInteres &t : tasas)
    if (!ultima.isValid() || t.FechaHasta > ultima) ultima = t.FechaHasta;
  // Nothing is shown for a payment on or before that date, or for a date already told about.
  if (!ultima.isValid() || !(pago > ultima) || pago == avisado_) return;
  avisado_ = pago;
  ui::MsgBox(kMsgTasasHasta + fechas::EscribirDiaMesAnio(ultima) + ".", ui::vbInformation);
}

void MarcoIntereses::Mes_Validate(bool &cancel) {
  // An accepted month recomputes the interest, then moves the focus to the capital box.
  cancel = !MesValido(mes_->Text());
  if (cancel) {
    ui::MsgBox(kMsgMesIncorrecto, ui::vbCritical);
    return;
  }
  CalcularIntereses();
  capital_->setFocus();
}

void MarcoIntereses::Anio_Validate(bool &cancel) {
  cancel = !AnioValido(anio_->Text());
  if (cancel) {
    ui::MsgBox(kMsgAnioIncorrecto, ui::vbCritical);
    return;
  }
  // A new year is another period: the total shown must follow it.
  CalcularIntereses();
}

void MarcoIntereses::Capital_Validate(bool &cancel) {
  // The check uses the raw Text, while CalcularIntereses reads TextCargaBase.
  cancel = !(numeros::Val(capital_->Text()) > 0);
  if (cancel) {
    ui::MsgBox(kMsgCapitalIncorrecto, ui::vbCritical);
    return;
  }
  CalcularIntereses();
}

void MarcoIntereses::FechaCapital_Validate(bool &cancel) {
  // The due date of the period as it stands, not the one last shown.
  const QDate vto = VencimientoDelPeriodo();
  // With no valid period there is no due date yet, so any capital date is accepted.
  cancel = vto.isValid() && !(fechaCapital_->Fecha() >= vto);
  if (cancel) {
    ui::MsgBox(kMsgFechaCapital, ui::vbCritical);
    return;
  }
  // The payment date is reset to the capital date before the recomputation.
  fechaPago_->setText(fechaCapital_->Text());
  CalcularIntereses();
}

void MarcoIntereses::FechaPago_Validate(bool &cancel) {
  // Today comes from hoy_, and today itself is accepted.
  cancel = !(fechaPago_->Fecha() >= hoy_());
  if (cancel) {
    ui::MsgBox(kMsgFechaPago, ui::vbCritical);
    return;
  }
  CalcularIntereses();
}
