/*
 * Sets up the month's fixture and carries out its steps by driving the program's own windows.
 * SetUp lays two data folders from the built program folder and routes settings into a temporary
 * folder. Arrancar runs the program's start-up, and the fixture owns the main window it creates.
 * Each step opens a window through a picture button, types into controls named like arrays
 * ("txtCampos(2)"), and clicks Grabar. It then checks only the messages shown since the click, and
 * the rows read on the test's own connection. The steps depend on one another: the declaration
 * needs the company, and the roster needs the declaration of sequence 0.
 */
#include "MesCompleto.h"

#include "Usuario.h"
#include "app/Formularios.h"
#include "core/CarpetaDatos.h"
#include "core/Inicio.h"
#include "core/SvrDatos.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"
#include "shell/Formularios.h"
#include "tests/imports/BaseImportar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QTest>

using namespace usuario;

namespace mes {

namespace {

// Builds a control-array name from a name and an index, e.g. Arreglo("txtCampos", 12) gives
// "txtCampos(12)".
QString Arreglo(const char *nombre, int i) { return QString("%1(%2)").arg(nombre).arg(i); }

// The two employees' family members and the three employees of the month.
const Alta kEmpleados[] = {
    {"20111111112", "ALVAREZ ANA", "11111111", "f", false, false, "850000", "900000"},
    {"27222222228", "BENITEZ CARLA", "22222222", "f", true, false, "1200000", "1250000"},
    {"20333333334", "CASTRO LUIS", "33333333", "m", true, true, "1400000", "1500000"},
};

}  // namespace

// The settings folder is fixed first, so anything start-up or later steps write to settings lands
// in the temporary folder.
void MesCompleto::SetUp() {
  RegistroConfig::FijarCarpeta(config.ruta());
  // An empty result means no built program folder was found, and every later step would fail, so
  // the test stops here.
  const QString entrega = prueba::CarpetaProgramaConstruida();
  ASSERT_FALSE(entrega.isEmpty());
  ASSERT_NO_THROW(datos::PrepararCarpetaDatos(entrega, datos.ruta()));
  ASSERT_NO_THROW(datos::PrepararCarpetaDatos(entrega, otros.ruta()));
  RegistrarFormularios();
  ConectarGanchos();
  // Messages recorded during setup are dropped, so each test counts only its own.
  ui::prueba::Limpiar();
}

void MesCompleto::TearDown() {
  // Windows are closed before the connection is dropped, and the settings folder is reset last.
  CerrarPrograma();
  gSvrDatos().Desconectar();
  RegistroConfig::FijarCarpeta(QString());
  ui::prueba::Limpiar();
}

::testing::AssertionResult MesCompleto::Arrancar(const QString &carpeta) {
  // Any connection left from an earlier start-up is dropped, so start-up opens the database in
  // `carpeta`.
  gSvrDatos().Desconectar();
  // Start-up calls the lambda to build the main window, and `principal` keeps ownership of it.
  const FinInicio fin = Main(carpeta, [this] { principal = std::make_unique<FrmMain>(); });
  if (fin != FinInicio::Listo) return ::testing::AssertionFailure() << "start-up ended " << int(fin);
  if (!principal) return ::testing::AssertionFailure() << "no main window";
  return Activar(principal.get());
}

void MesCompleto::CerrarPrograma() {
  if (!principal) return;
  // Windows are held as QPointer because closing one may delete another; the null check at the
  // close loop skips those already gone.
  QList<QPointer<QWidget>> abiertas;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w != principal.get() && w->isVisible()) abiertas << w;
  for (const QPointer<QWidget> &w : abiertas)
    if (w) w->close();
  principal.reset();
  // Lets the deferred deletions of the closed windows run before the test goes on.
  QApplication::processEvents();
}

QWidget *MesCompleto::Boton(int i, const char *ventana) {
  // A window closed before is gone, as the event loop leaves it before the
  // user's next click.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QTest::mouseClick(principal->Image2(i), Qt::LeftButton);
  QWidget *w = FormularioAbierto(ventana);
  EXPECT_TRUE(w) << ventana;
  // A missing window has already been recorded as a failure; the null is returned so callers can
  // ASSERT_TRUE on it.
  if (w) {
    EXPECT_TRUE(Activar(w));
  }
  return w;
}

void MesCompleto::AgregarEmpresa() {
  QWidget *f = Boton(1, "FrmEmpresa");
  ASSERT_TRUE(f);
  Clic(f, "Nuevo");
  Escribir(f, Arreglo("txtCampos", 1), "30711111111");
  Tab();
  Escribir(f, Arreglo("txtCampos", 2), kNombre);
  Escribir(f, Arreglo("txtCampos", 3), "AV. MITRE 1200");
  // The company pays its own family allowances (the family tab shows) and
  // exports to the tax agency.
  auto *asignaciones = Control<QCheckBox>(f, Arreglo("chkCampos", 0));
  auto *afip = Control<QCheckBox>(f, Arreglo("chkCampos", 1));
  // Each box is clicked only when its state differs, so the end state is always "allowances off,
  // exports on" whatever the default. These are stored as 0 and -1.
  if (asignaciones->isChecked()) Clic(asignaciones);
  if (!afip->isChecked()) Clic(afip);
  // The count before Grabar lets a failure print only the messages this save raised.
  const int antes = CantidadMensajes();
  Clic(f, "Grabar");
  // The Deshacer button reading "&Salir" is the sign that the save went through.
  EXPECT_TRUE(Control<QPushButton>(f, "Deshacer")->text() == "&Salir") << MensajesDesde(antes).join("|").toStdString();
  Clic(f, "Deshacer");
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(Filas(QString("SELECT Nombre, Domicilio, PagaAsignaciones, ExportaAFIP FROM Empresa "
                          "WHERE idEmpresa = '%1'").arg(kCuit)),
            QStringList{QString(kNombre) + "|AV. MITRE 1200|0|-1"});
}

void MesCompleto::CrearDeclaracion(QWidget *dj, int secuencia) {
  ASSERT_TRUE(Activar(dj));
  Clic(dj, "Nuevo");
  // Year and month are typed apart; the count query finds them stored together as kPeriodo.
  Escribir(dj, "TextDJ(0)", "2024");
  Escribir(dj, "TextDJ(1)", "03");
  ElegirEnCombo(Control<QComboBox>(dj, "CboSecuencia"), secuencia);
  const int antes = CantidadMensajes();
  Clic(dj, "Grabar");
  EXPECT_EQ(MensajesDesde(antes), QStringList{});
  EXPECT_EQ(Filas(QString("SELECT COUNT(*) FROM DeclaracionesJuradas WHERE CUIT = '%1' AND Periodo = '%2' "
                          "AND Secuencia = %3").arg(kCuit, kPeriodo).arg(secuencia)),
            QStringList{"1"});
}

void MesCompleto::CargarEmpleado(QDialog *n, const Alta &a) {
  auto *solapas = Control<QTabWidget>(n, "SSTab1");
  Solapa(solapas, 0);
  Clic(n, "Nuevo");
  // Pairs of control index and text. The CUIL is typed without dashes and is stored with them,
  // e.g. "20111111112" becomes "20-11111111-2".
  const QList<std::pair<int, QString>> personales = {
      {12, a.cuil}, {2, a.nombre}, {0, "du"},  {1, a.documento}, {13, "SAN MARTIN 45"},
      {3, "MORON"}, {4, "1708"},   {17, a.sexo}, {18, "1"},        {19, "1"}};
  for (const auto &[i, texto] : personales) Escribir(n, Arreglo("txtCampos", i), texto);
  Escribir(n, "dtpCampos(0)", "01021990");
  Escribir(n, "dtpCampos(2)", "01012020");
  Tab();
  Solapa(solapas, 1);
  Escribir(n, Arreglo("txtCampos", 31), "1");
  Escribir(n, Arreglo("txtCampos", 33), "8");
  // Item 1 is picked only for full time, which the roster check sees as CantidadHoras 1; part-time
  // ALVAREZ stays at 0.
  if (a.jornadaCompleta) ElegirEnCombo(Control<QComboBox>(n, Arreglo("cboCampos", 0)), 1);
  if (a.sindicato) Clic(n, Arreglo("chkCampos", 0));
  Escribir(n, Arreglo("txtCampos", 28), a.base);
  Escribir(n, Arreglo("txtCampos", 27), a.total);
  Escribir(n, Arreglo("txtCampos", 11), a.base);  // the union's base
  Tab();
  const int antes = CantidadMensajes();
  Clic(n, "Grabar");
  EXPECT_EQ(MensajesDesde(antes), QStringList{}) << a.nombre.toStdString();
  EXPECT_EQ(Control<QPushButton>(n, "Deshacer")->text(), "&Salir") << a.nombre.toStdString();
}

void MesCompleto::CargarFamiliar(QDialog *n, const QString &nombre, const QString &documento) {
  // Family members go to tab 2 of the same dialog and attach to the employee just saved:
  // CargarNomina calls this right after BENITEZ CARLA, so both rows carry "27-22222222-8".
  Solapa(Control<QTabWidget>(n, "SSTab1"), 2);
  Clic(n, "Nuevo");
  const QList<std::pair<int, QString>> campos = {{0, "du"}, {1, documento}, {2, nombre}};
  for (const auto &[i, texto] : campos) Escribir(n, Arreglo("txtCamposFami", i), texto);
  Escribir(n, "dtpCamposFami(1)", "01022015");
  const QList<std::pair<int, QString>> codigos = {{5, "m"}, {6, "1"}, {4, "1"}, {3, "3"}};
  for (const auto &[i, texto] : codigos) Escribir(n, Arreglo("txtCamposFami", i), texto);
  const int antes = CantidadMensajes();
  Clic(n, "Grabar");
  EXPECT_EQ(MensajesDesde(antes), QStringList{}) << nombre.toStdString();
}

void MesCompleto::CargarNomina(QWidget *dj) {
  bool visto = false;
  // The roster opens as a modal dialog whose exec blocks the click, so its handling is registered
  // before the click; `visto` proves the handler ran.
  AlAbrirse([&](QDialog *n) {
    visto = true;
    EXPECT_EQ(n->objectName(), "FrmEmpleados");
    EXPECT_EQ(Control<QLabel>(n, "lbPeriodo")->text(), kPeriodo);
    CargarEmpleado(n, kEmpleados[0]);
    CargarEmpleado(n, kEmpleados[1]);
    CargarFamiliar(n, "BENITEZ TOMAS", "45111222");
    CargarFamiliar(n, "BENITEZ LUCAS", "46111333");
    CargarEmpleado(n, kEmpleados[2]);
    Clic(n, "Deshacer");
    EXPECT_FALSE(n->isVisible());
  });
  Clic(dj, "CmNomina");
  ASSERT_TRUE(visto);
  const QString w = QString("CUIT = '%1' AND Periodo = '%2' AND Secuencia = 0").arg(kCuit, kPeriodo);
  EXPECT_EQ(Filas("SELECT CUIL, Nombre, CantidadHoras, Sindicato, RemuneracionImponible4, RemuneracionTotal "
                  "FROM Empleados WHERE " + w + " ORDER BY CUIL"),
            (QStringList{"20-11111111-2|ALVAREZ ANA|0|0|850000.0|900000.0",
                         "20-33333333-4|CASTRO LUIS|1|-1|1400000.0|1500000.0",
                         "27-22222222-8|BENITEZ CARLA|1|0|1200000.0|1250000.0"}));
  EXPECT_EQ(Filas("SELECT CUILTitular, Nombre, NroDocumento FROM Familiares ORDER BY Nombre"),
            (QStringList{"27-22222222-8|BENITEZ LUCAS|46111333", "27-22222222-8|BENITEZ TOMAS|45111222"}));
  // Every row was computed: the health-fund amounts of all, the union's of
  // its member only.
  EXPECT_EQ(Filas("SELECT COUNT(*) FROM Empleados WHERE ImpCOS > 0 AND ImpApOS > 0 AND " + w), QStringList{"3"});
  // The union amount is checked on CASTRO LUIS alone, the one employee typed with `sindicato` set.
  EXPECT_EQ(Filas("SELECT CUIL FROM Empleados WHERE ImpArt57 > 0 AND " + w), QStringList{"20-33333333-4"});
}

void MesCompleto::RevisarTotales(QWidget *dj) {
  auto dato = [&](int i) { return Control<QLabel>(dj, Arreglo("LbDatosDj", i))->text(); };
  EXPECT_EQ(dato(22), "3");  // employees
  EXPECT_EQ(dato(4), "1");   // part time
  EXPECT_EQ(dato(5), "2");   // full time
  EXPECT_EQ(dato(19), "2");  // family members
  EXPECT_EQ(dato(7), "1");   // union members
  // The header's totals are the sums of its roster, as stored.
  ASSERT_TRUE(Activar(dj));
  const QString w = QString("CUIT = '%1' AND Periodo = '%2' AND Secuencia = 0").arg(kCuit, kPeriodo);
  // Both sides are formatted with printf '%.2f', so stored floating sums compare as equal text
  // rather than as doubles.
  const QStringList sumas = Filas(
      "SELECT printf('%.2f|%.2f|%.2f', SUM(ImpArt57), SUM(ImpArt58), SUM(ImpApOS)) FROM Empleados WHERE " + w);
  const QStringList cabecera = Filas(
      "SELECT printf('%.2f|%.2f|%.2f', AporteArt57, AporteArt58, AporteOS_Personales) FROM DeclaracionesJuradas WHERE " + w);
  EXPECT_EQ(cabecera, sumas);
  // Expected counts: 1 part time and 2 full time out of the three employees typed, and the two
  // family members loaded.
  EXPECT_EQ(Filas("SELECT PersonalMJ, PersonalJC, PersonalZUR, CantidaddeFamiliares FROM DeclaracionesJuradas "
                  "WHERE " + w),
            QStringList{"1|2|1|2"});
}

QString MesCompleto::GenerarArchivoDJ(QWidget *dj) {
  // The handler answers the dialog the click opens: it points the destination at `archivos` and
  // accepts.
  AlAbrirse([&](QDialog *d) {
    Escribir(d, "TxtDestino", archivos.ruta());
    Clic(d, "Aceptar");
  });
  const int antes = CantidadMensajes();
  Clic(dj, "cmGenerar");
  EXPECT_EQ(MensajesDesde(antes), QStringList{"Generación Finalizada"});
  // The path is fixed text matching kCuit, kPeriodo and sequence 0, not read back from the dialog;
  // the caller checks that it exists.
  return archivos.archivo("DJT3071111111120240300.DJZ");
}

// The static overload reads any file, while the const one reads the month's database through
// Base().
QStringList MesCompleto::Filas(const QString &base, const QString &sql) { return prueba::FilasDe(base, sql); }

}  // namespace mes
