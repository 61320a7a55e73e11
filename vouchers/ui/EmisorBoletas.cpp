/*
 * Issues the voucher of the concept CboPago holds. Each path checks what the user typed and builds
 * a voucher record. It then confirms the payment code can hold the amounts and writes the register
 * row, and prints only after that. A refusal or a failed write ends a path before printing.
 * Contributions also print the extra vouchers ExtrasDeAportes returns, after the main one.
 * Differences come whole from DiferenciaDeConcepto. Imprimir builds the report from the record
 * plus the form's company and total caption, then shows the preview.
 */
#include "EmisorBoletas.h"

#include "FrmGenerarBoletas.h"

#include "vouchers/EmisionBoletas.h"
#include "ImpresionBoletas.h"
#include "MarcoIntereses.h"
#include "vouchers/PeriodosBoletas.h"
#include "vouchers/RegistroPagos.h"

#include "core/Entorno.h"
#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "shell/FrmViewer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <optional>

using namespace boletas;

namespace {

void Aviso(const QString &texto) { ui::MsgBox(texto, ui::vbOKOnly); }

// Errors marked SinIcono show as a plain notice; all others get the critical icon.
void Rechazar(const db::DbError &e) { ui::MsgBox(e.Description, e.SinIcono ? ui::vbOKOnly : ui::vbCritical); }

// Runs a check of what the user typed; false when it refused, the refusal
// shown.
template <typename F> bool Aceptado(F controlar) {
  try {
    controlar();
    return true;
  } catch (const db::DbError &e) {
    Rechazar(e);
    return false;
  }
}

// The year and month boxes of an interest voucher: the month goes back to
// its box as the check left it before a refusal is shown. The month when
// both are accepted.
std::optional<QString> MesAceptado(const DrakmorText *anio, DrakmorText *mes) {
  QString m = mes->Text();
  try {
    // ControlarAnioMes takes the month by reference and may rewrite it. The box is set from m on
    // both paths, so it shows the month the check left.
    ControlarAnioMes(anio->Text(), m);
  } catch (const db::DbError &e) {
    mes->setText(m);
    Rechazar(e);
    return std::nullopt;
  }
  mes->setText(m);
  return m;
}

// Writes a register row; a failure is shown and the voucher is not printed.
template <typename F> bool Grabar(SvrDatos &svr, F escribir) {
  try {
    escribir();
    return true;
  } catch (const db::DbError &e) {
    // After a failed write the connection is closed and the reason shown. Returning false keeps
    // the voucher unprinted.
    svr.Desconectar();
    ui::MsgBox("No se pudo grabar la boleta en el registro de pagos; no se imprime.\n" + e.Description,
               ui::vbCritical);
    return false;
  }
}

QVariant FechaDe(const DrakmorFecha *f) {
  // An empty date box gives Null; otherwise the record gets the date at midnight.
  return f->Vacia() ? QVariant(db::Null()) : QVariant(QDateTime(f->Fecha(), QTime(0, 0)));
}

}  // namespace

EmisorBoletas::EmisorBoletas(FrmGenerarBoletas &formulario, SvrDatos &svr) : f_(formulario), svr_(svr) {}

void EmisorBoletas::Emitir() {
  switch (f_.CboPago->currentIndex()) {
    case kAportes: EmitirAportes(); break;
    case kIntereses: EmitirIntereses(); break;
    case kActas: EmitirActas(); break;
    case kInteresObraSocial: EmitirInteresesObraSocial(); break;
    case kDifArt55:
    case kDifArt58:
    case kDifExtraordinario: EmitirDiferencia(f_.CboPago->currentIndex()); break;
    default: break;  // no concept chosen
  }
}

void EmisorBoletas::EmitirAportes() {
  // Amounts the payment code cannot hold: nothing is written or printed.
  if (!EntraEnCodigo(f_.Decla, "P")) {
    Aviso(kNoEntraEnCodigo);
    return;
  }
  // The register row is written before any printing. If the write fails, neither the main voucher
  // nor the extras print.
  if (!Grabar(svr_, [this] { GrabarPagoAportes(svr_, f_.Decla); })) return;
  Extras extras;
  try {
    extras = ExtrasDeAportes(f_.Decla, SumasDeLaNomina(svr_, f_.Decla), QDateTime::currentDateTime());
  } catch (const db::DbError &e) {
    svr_.Desconectar();
    ui::MsgBox(e.Description, ui::vbCritical);
  }
  // Every message before the first voucher.
  for (const QString &m : extras.Mensajes) Aviso(m);
  Imprimir(int(Impresora::Aportes), f_.Decla);
  // Each extra voucher prints after the main one, on the printer chosen by its kind under the
  // contributions concept.
  for (BoletaEmitida &b : extras.Boletas) Imprimir(int(ImpresoraDe(b.Tipo, kAportes)), b.Registro);
}

void EmisorBoletas::EmitirIntereses() {
  const std::optional<QString> mes = MesAceptado(f_.TextDJ[3], f_.TextDJ[2]);
  if (!mes) return;
  // The total to deposit is the interest of the period shown, never one
  // left from another period.
  if (f_.CalculoIntereses) f_.CalculoIntereses->CalcularIntereses();
  DatosIntereses d;
  d.Empresa = f_.CboEmpresas->currentText();
  d.Anio = f_.TextDJ[3]->Text();
  d.Mes = *mes;
  d.Secuencia = f_.Combo1->currentIndex();
  d.FechaPago = FechaDe(f_.dtpFechaPago);
  d.Capital = f_.TextDJ[5]->Text();
  d.Deposito = f_.TextDJ[6]->Text();
  // The order is: check the typed data, build the record, test the code fit, write the row, then
  // print. A failure at any step stops the later ones.
  if (!Aceptado([&] { ControlarIntereses(d); })) return;
  db::Recordset registro = RegistroIntereses("I", d);
  if (!EntraEnCodigo(registro, "I")) return Aviso(kNoEntraEnCodigo);
  if (!Grabar(svr_, [this, &registro] { GrabarPagoIntereses(svr_, registro); })) return;
  Imprimir(int(Impresora::Intereses), registro);
}

void EmisorBoletas::EmitirInteresesObraSocial() {
  const std::optional<QString> mes = MesAceptado(f_.TextDJ[13], f_.TextDJ[12]);
  if (!mes) return;
  DatosIntereses d;
  d.Empresa = f_.CboEmpresas->currentText();
  d.Anio = f_.TextDJ[13]->Text();
  d.Mes = *mes;
  d.Secuencia = f_.Combo2->currentIndex();
  d.FechaPago = FechaDe(f_.FechaPagoOS);
  d.Dias = f_.TextDJ[14]->Text();
  d.Capital = f_.TextDJ[15]->Text();
  d.Deposito = f_.TextDJ[8]->Text();
  // The fund's check also learns whether the payment date box shows the empty-date text.
  if (!Aceptado([&] { ControlarInteresesObraSocial(d, f_.FechaPagoOS->Text() == QLatin1String(kFechaVacia)); }))
    return;
  db::Recordset registro = RegistroIntereses("IO", d);
  if (!EntraEnCodigo(registro, "IO")) return Aviso(kNoEntraEnCodigo);
  if (!Grabar(svr_, [this, &registro] { GrabarPagoIntereses(svr_, registro); })) return;
  Imprimir(int(Impresora::InteresesExtraordinarios), registro);
}

void EmisorBoletas::EmitirActas() {
  DatosActa d;
  d.Empresa = f_.CboEmpresas->currentText();
  d.NroActa = f_.TextDJ[7]->Text();
  d.FechaActa = FechaDe(f_.fechadelActa);
  d.Capital = f_.TextDJ[9]->Text();
  d.Interes = f_.TextDJ[10]->Text();
  d.Deposito = f_.TextDJ[11]->Text();
  // The inspection-record check likewise learns whether its date box shows the empty-date text.
  if (!Aceptado([&] { ControlarActa(d, f_.fechadelActa->Text() == QLatin1String(kFechaVacia)); })) return;
  db::Recordset registro = RegistroActa(d);
  if (!EntraEnCodigo(registro, "A")) return Aviso(kNoEntraEnCodigo);
  if (!Grabar(svr_, [this, &registro] { GrabarPagoActas(svr_, registro); })) return;
  Imprimir(int(Impresora::Actas), registro);
}

void EmisorBoletas::EmitirDiferencia(int concepto) {
  // Any message shows before the voucher. This path writes no Pagos row itself and prints only
  // when a voucher was built.
  BoletaDiferencia d = DiferenciaDeConcepto(concepto, f_.Decla, QDateTime::currentDateTime());
  if (!d.Mensaje.isEmpty()) Aviso(d.Mensaje);
  if (d.Boleta) Imprimir(int(ImpresoraDe(d.Boleta->Tipo, concepto)), d.Boleta->Registro);
}

void EmisorBoletas::Imprimir(int rutina, db::Recordset &registro) {
  const Impresora impresora = Impresora(rutina);
  f_.setCursor(Qt::WaitCursor);
  DatosFormulario datos;
  datos.Empresa = f_.CboEmpresas->currentText();
  // The total caption goes to the report as its text shows it, without being computed again.
  datos.TotalAportes = f_.LbDatosDj[5]->text();
  BoletaArmada b = ArmarBoleta(impresora, registro, datos, gEntorno().path);
  // A null report means there is nothing to print, so the user gets a notice instead of a preview.
  if (b.Reporte.EsNulo()) {
    ui::MsgBox("No Existe Informacion Para La Consulta", ui::vbCritical, "Aviso !! ");
  } else {
    FrmViewer::Previsualizar(&f_, b.Reporte, b.Zoom);
    f_.Form_Activate();  // the sequence lists show "0-Original" again
    QCoreApplication::processEvents();
  }
  f_.unsetCursor();
  // Only an inspection-record voucher's record is closed after printing, and only while it is
  // still open.
  if (impresora == Impresora::Actas && registro.State() == db::adStateOpen) registro.Close();
}
