/*
 * Runs the roster's print command: the chooser's answer becomes a listing, the listing picks its
 * report file and title, and the rows are handed to the report before the preview. ImprimirNomina
 * calls ListadoElegido, then PrepararListado. PrepararListado calls FilasListado only when the
 * rows must be filtered or a row being added must be left out; otherwise it passes the roster
 * itself. A report left without rows comes back null and ends in a message instead of a preview.
 */
#include "ImpresionNomina.h"

#include "shell/FormularioRegistro.h"
#include "platform/ui/PunteroEspera.h"
#include "core/Entorno.h"
#include "platform/ui/Mensajes.h"
#include "platform/valores/Marca.h"
#include "shell/FrmListados.h"
#include "shell/FrmViewer.h"

#include <QApplication>

namespace nomina {

std::optional<Listado> ListadoElegido(const QString &respuesta) {
  if (respuesta == "0") return Listado::Aportes;
  if (respuesta == "1") return Listado::Personal;
  if (respuesta == "2") return Listado::Incompletos;
  return std::nullopt;
}

// Personal and Incompletos share one report file; only Aportes has its own.
QString ArchivoListado(Listado listado) {
  return listado == Listado::Aportes ? QStringLiteral("RpNomiApo.rpt")
                                     : QStringLiteral("RpNomiPersonal.rpt");
}

QString TituloNomina(const QString &empresa, const QString &periodo, const QString &secuencia,
                     Listado listado) {
  QString t = "Empresa: " + empresa + "   Periodo: " + periodo + "  Secuencia: " + secuencia;
  if (listado == Listado::Incompletos) t += " (Datos incompletos)";
  return t;
}

bool MarcaIncompleta(const QVariant &valor) { return valores::Marcado(valor); }

db::Recordset FilasListado(const db::Recordset &nomina, Listado listado) {
  db::Recordset copia;
  // A roster that is not open gives an empty, unopened recordset with no fields, which yields a
  // report with no rows.
  if (nomina.State() != db::adStateOpen) return copia;
  for (int i = 0; i < nomina.FieldCount(); ++i) {
    const db::CampoDef &c = nomina.FieldDef(i);
    copia.AppendField(c.Name, c.Type, c.DefinedSize);
  }
  copia.Open();
  // A negative index means the roster has no flag column; then no row passes the incomplete
  // filter.
  const int marca = nomina.FieldIndex("ControlImportacionAFIP");
  const bool soloMarcadas = listado == Listado::Incompletos;
  // A row being added is not in the roster until it is saved.
  const long agregada = nomina.EditMode() == db::adEditAdd ? nomina.AbsolutePosition() - 1 : -1;
  const QVector<QVector<QVariant>> filas = nomina.ValoresVisibles();
  for (long i = 0; i < long(filas.size()); ++i) {
    const QVector<QVariant> &fila = filas[i];
    if (i == agregada) continue;
    if (soloMarcadas && (marca < 0 || !MarcaIncompleta(fila.value(marca)))) continue;
    copia.AddNew();
    // Values are copied by position, which holds because the fields were appended above in the
    // roster's own order.
    for (int i = 0; i < fila.size(); ++i) copia.SetValue(i, fila[i]);
    copia.Update();
  }
  // The copy is left on its first row; an empty copy is left unpositioned.
  if (copia.RecordCount() > 0) copia.MoveFirst();
  return copia;
}

rpt::Reporte PrepararListado(const db::Recordset &nomina, Listado listado, const QString &titulo,
                             const QString &carpeta) {
  rpt::Reporte r = rpt::AbrirReporte(carpeta + "\\" + ArchivoListado(listado), 1);
  // The report copies the rows it is given when it takes them: the whole
  // roster, unless a row is being added, needs no copy of its own.
  const bool copiar = listado == Listado::Incompletos || nomina.EditMode() == db::adEditAdd;
  r.SetDataSource(copiar ? FilasListado(nomina, listado) : nomina);
  // No rows turns into the null report that ImprimirNomina answers with "No Existe Informacion
  // Para La Consulta".
  if (r.Filas() == 0) return rpt::Reporte();
  // The title goes as a literal of its own: a quote in a company's name
  // prints as typed.
  r.FormulaText(1, rpt::LiteralFormula(titulo));
  return r;
}

void ImprimirNomina(QWidget *formulario, const db::Recordset &nomina, const QString &empresa,
                    const QString &periodo, const QString &secuencia) {
  const QString respuesta = FrmListados::Elegir("Nomina");
  QApplication::processEvents();
  const std::optional<Listado> listado = ListadoElegido(respuesta);
  if (!listado) return;
  try {
    rpt::Reporte r;
    {
      PunteroEspera espera(formulario);
      r = PrepararListado(nomina, *listado, TituloNomina(empresa, periodo, secuencia, *listado),
                          gEntorno().path);
    }
    if (r.EsNulo()) {
      ui::MsgBox("No Existe Informacion Para La Consulta", ui::vbCritical, "Aviso !! ");
      return;
    }
    FrmViewer::Previsualizar(formulario, r);
    QApplication::processEvents();
  } catch (const std::exception &e) {
    FormularioRegistro::MostrarError(e);
  }
}

}  // namespace nomina
