/*
 * Gives the declarations form's hand-off buttons their actions: RegistrarTraspasosDJ files the
 * roster, copy, import, export and file-generation handlers under the buttons' object names. Each
 * handler first checks the form's model for a company and stops with a message when there is none.
 * The first four open the owning window through Lanzador with a ContextoDJ taken from the model,
 * and the roster, copy and import paths then recompute the shown declaration's totals with
 * CalcularTotalesDJ. The generation instead asks FrmGenerar for a folder and writes the file
 * itself through GenerarArchivoDJ.
 */
#include "TraspasosDJ.h"

#include "declarations/ArchivoDJ.h"
#include "FrmDeclaracionJurada.h"
#include "FrmGenerar.h"
#include "core/Entorno.h"
#include "core/Inicio.h"
#include "core/SvrDatos.h"
#include "platform/archivos/Archivos.h"
#include "platform/db/Conexion.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/PunteroEspera.h"
#include "shell/FrmListados.h"
#include "shell/FrmMain.h"
#include "shell/Lanzador.h"

#include <QApplication>
#include <QDir>
#include <optional>

using namespace declaraciones;

namespace {

constexpr const char *kSinEmpresaTraspaso = "Debe seleccionar una Empresa valida";
constexpr const char *kSinDeclaracion = "Debe seleccionar una Declaración valida";

void Informar(const QString &texto) { ui::MsgBox(texto, ui::vbInformation); }

// The company and the shown declaration, in the names the other forms use.
ContextoDJ Contexto(ModeloDJ &m) {
  // The fields are read from the model at the click, so the window gets the company and
  // declaration shown at that moment.
  ContextoDJ c;
  c.cCuit = m.Cuit();
  c.cNombre = m.Nombre();
  c.cPeriodo = m.Periodo();
  c.nSecuencia = m.Secuencia();
  c.ExportaAFIP = m.ExportaAFIP();
  c.SistemaUnico = m.PagaAsignaciones();
  return c;
}

}  // namespace

void CmNomina_Click(FrmDeclaracionJurada &f) {
  ModeloDJ &m = f.Modelo();
  if (!m.HayEmpresa()) return Informar(kSinEmpresaTraspaso);
  if (!m.HayDeclaracion()) return Informar("Debe Primero Crear un Declaracion Jurada");
  // Closed with or without changes, the totals are recomputed.
  Lanzador().MostrarModal(ventanas::FrmEmpleados, &f, Contexto(m), [&m] { m.CalcularTotalesDJ(); });
}

void CmCopia_Click(FrmDeclaracionJurada &f) {
  ModeloDJ &m = f.Modelo();
  if (!m.HayEmpresa()) return Informar(kSinEmpresaTraspaso);
  if (m.CantidadDeclaraciones() < 2)
    return Informar("Debe Tener generada mas de una Declaración para esta Operación");
  ContextoDJ c = Contexto(m);
  // The copy window gets a clone of the declarations, so its moves leave the form's current
  // declaration in place.
  c.rsDecla = m.rsDeclaraciones().Clone();
  Lanzador().MostrarModal(ventanas::FrmCopiarDJ, nullptr, c, [&m] {
    m.CalcularTotalesDJ();
    QApplication::processEvents();
  });
}

void CmImporta_Click(FrmDeclaracionJurada &f) {
  ModeloDJ &m = f.Modelo();
  if (!m.HayEmpresa()) return Informar(kSinEmpresaTraspaso);
  if (!m.HayDeclaracion()) return Informar(kSinDeclaracion);
  const QString eleccion = FrmListados::Elegir("Importar");
  QApplication::processEvents();
  if (eleccion.isEmpty()) return;
  if (eleccion == "2") {
    // The declaration-file import makes a declaration of its own and stays
    // open beside this form; the shown one is recomputed at once.
    Lanzador().MostrarSinModo(ventanas::FrmImportarDJS, nullptr);
    f.unsetCursor();
    m.CalcularTotalesDJ();
    return;
  }
  // "0" picks FrmImportarDJXXX. Every other non-empty answer except "2", for example "1", picks
  // FrmImportarSIJP.
  const char *destino = eleccion == "0" ? ventanas::FrmImportarDJXXX : ventanas::FrmImportarSIJP;
  Lanzador().MostrarModal(destino, &f, Contexto(m), [&m] { m.CalcularTotalesDJ(); });
}

void cmExporta_Click(FrmDeclaracionJurada &f) {
  ModeloDJ &m = f.Modelo();
  if (!m.HayEmpresa()) return Informar(kSinEmpresaTraspaso);
  // Without a declaration there is nothing to export.
  if (!m.HayDeclaracion()) return Informar(kSinDeclaracion);
  // The export writes a file and changes no data: nothing follows.
  Lanzador().MostrarModal(ventanas::FrmExportaAFIP, nullptr, Contexto(m), nullptr);
}

void cmGenerar_Click(FrmDeclaracionJurada &f) {
  ModeloDJ &m = f.Modelo();
  if (!m.HayEmpresa()) return Informar(kSinEmpresaTraspaso);
  if (!f.AvisoNomina().isEmpty())
    return Informar("Debe Completar los datos faltantes en la nomina de empleados para generar la DDJJ");
  const QString destino = FrmGenerar::Preguntar();
  QApplication::processEvents();
  if (destino.isEmpty() || destino == "NO") return;

  // The wait cursor is held in an optional so informar can drop it before each message. Every
  // return from here on goes through informar, and an escaping exception drops the cursor as the
  // stack unwinds.
  std::optional<PunteroEspera> reloj(&f);
  auto informar = [&](const QString &texto, int estilo = ui::vbInformation) {
    reloj.reset();
    ui::MsgBox(texto, estilo);
  };
  // This check comes after the destination is asked, so a missing declaration is reported only
  // once a folder has been chosen.
  if (m.CantidadDeclaraciones() == 0 || !m.HayDeclaracion())
    return informar("Debe seleccionar una Declaracion Jurada Válida ");
  // The shown declaration is the one written.
  db::Recordset &d = m.rsDeclaraciones();
  PedidoArchivoDJ p;
  p.cuit = d.Value("CUIT").toString();
  p.periodo = d.Value("Periodo").toString();
  p.secuencia = qint16(d.Value("Secuencia").toInt());
  // The name is checked before the totals are recomputed, so a failed check changes no data.
  if (RaizArchivoDJ(p.cuit, p.periodo, p.secuencia).isEmpty())
    return informar("No se pudo generar la DDJJ: el CUIT " + p.cuit + ", el período " + p.periodo +
                    " y la secuencia de la declaración no forman un nombre de archivo válido.");
  // The file carries fresh totals; they stay saved whatever follows.
  m.CalcularTotalesDJ();

  // Only the "data source" entry of the server's connection string is passed on.
  p.baseDatos = db::LeerCadenaConexion(m.Servidor().cConexion).value("data source");
  // The template is looked for in the program folder without regard to case. When none is found,
  // the path is still built with kPlantillaDJ as written.
  const QString plantilla = archivos::ExistenteSinMayusculas(gEntorno().path, kPlantillaDJ);
  p.plantilla = plantilla.isEmpty() ? QDir(gEntorno().path).filePath(kPlantillaDJ) : plantilla;
  p.destino = QDir::fromNativeSeparators(destino);
  // The setting as it is at the click.
  p.comprimir = gComprimir == 1;
  try {
    GenerarArchivoDJ(p);
  } catch (const db::DbError &e) {
    // A database error ends the run with its description, shown with a plain OK and no icon when
    // SinIcono is set.
    return informar(e.Description, e.SinIcono ? int(ui::vbOKOnly) : int(ui::vbInformation));
  }
  informar(kMsgFinalizada);
}

// Each name must equal the objectName that ArmarBotones gives the button.
void RegistrarTraspasosDJ() {
  RegistrarAccionDJ("CmNomina", CmNomina_Click);
  RegistrarAccionDJ("CmCopia", CmCopia_Click);
  RegistrarAccionDJ("CmImporta", CmImporta_Click);
  RegistrarAccionDJ("cmExporta", cmExporta_Click);
  RegistrarAccionDJ("cmGenerar", cmGenerar_Click);
}
