// The declarations form's print button: the declaration, all the company's
// declarations or the work summary, chosen in the option chooser and
// previewed modally over the form. The rows and formula texts are built by
// ImpresionDJ.h.
#include "FrmDeclaracionJurada.h"
#include "declarations/ImpresionDJ.h"

#include "core/Entorno.h"
#include "platform/report/Reporte.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/PunteroEspera.h"
#include "shell/FrmListados.h"
#include "shell/FrmViewer.h"

#include <QApplication>
#include <QComboBox>

using namespace declaraciones;

namespace {

void SinInformacion() {
  ui::MsgBox("No Existe Informacion Para La Consulta", ui::vbCritical, "Aviso !! ");
}

rpt::Reporte Abrir(InformeDJ informe) {
  return rpt::AbrirReporte(gEntorno().path + "\\" + ArchivoInforme(informe), 1);
}

}  // namespace

void FrmDeclaracionJurada::CmImprimir_Click() {
  try {
    if (!modelo_->HayEmpresa()) {
      ui::MsgBox("Debe seleccionar una Empresa valida", ui::vbInformation);
      return;
    }
    if (!AvisoNomina().isEmpty()) {
      ui::MsgBox("Debe Completar los datos faltantes en la nomina de empleados para generar la DDJJ",
                 ui::vbInformation);
      return;
    }
    const QString respuesta = FrmListados::Elegir("DDJJ");
    QApplication::processEvents();
    const std::optional<InformeDJ> informe = InformeElegido(respuesta);
    if (!informe) return;
    switch (*informe) {
      case InformeDJ::Declaracion: ImprimirDeclaracion(true); break;
      case InformeDJ::Todas: ImprimirTodasLasDeclaraciones(); break;
      case InformeDJ::Resumen: ImprimirDeclaracion(false); break;
    }
  } catch (const std::exception &e) {
    MostrarError(e);
  }
}

void FrmDeclaracionJurada::ImprimirDeclaracion(bool declaracion) {
  // The shown declaration: the current row of the declarations.
  if (!modelo_->HayDeclaracion()) {
    SinInformacion();
    return;
  }
  const QVariantMap fila = modelo_->FilaActual();
  const db::Recordset datos = FilaDeclaracion(fila, modelo_->FilaEmpresa());
  PunteroEspera espera(this);
  rpt::Reporte r = Abrir(declaracion ? InformeDJ::Declaracion : InformeDJ::Resumen);
  if (declaracion)
    for (const auto &[n, literal] :
         FormulasDeclaracion(fila.value("Periodo").toString(), modelo_->AporteExtraordinario()))
      r.FormulaText(n, literal);
  r.SetDataSource(datos);
  FrmViewer::Previsualizar(this, r);
  QApplication::processEvents();
}

void FrmDeclaracionJurada::ImprimirTodasLasDeclaraciones() {
  // A second cursor: the shown declaration stays current.
  const db::Recordset todas = modelo_->CantidadDeclaraciones() > 0
                                  ? modelo_->rsDeclaraciones().Clone()
                                  : db::Recordset();
  PunteroEspera espera(this);
  if (todas.State() != db::adStateOpen || todas.RecordCount() == 0) {
    QApplication::processEvents();
    SinInformacion();
    return;
  }
  rpt::Reporte r = Abrir(InformeDJ::Todas);
  r.SetDataSource(todas);
  // The company as the list shows it, taken as a literal: a quote in its
  // name prints as typed.
  r.FormulaText(1, rpt::LiteralFormula(CboEmpresas->currentText()));
  FrmViewer::Previsualizar(this, r);
  QApplication::processEvents();
}
