/*
 * Implements the roster fixture: SetUp seeds a copy of the program database with three companies,
 * their declarations and roster rows, points the global settings, environment and data server at
 * the test folders, and shows the main window. Abrir opens the declarations form from the main
 * menu, then the roster dialog through MostrarFrmEmpleados, runs the test body from the
 * next-dialog hook and closes the form afterwards. The control helpers find widgets of the open
 * form by object name and drive them with QTest clicks and keys, so they work only while f points
 * at a shown form. EnBase and Filas check results on a connection of their own.
 */
#include "Empleados.h"

#include "app/Formularios.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "platform/db/Conexion.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "shell/Formularios.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QAbstractItemView>
#include <QTabBar>
#include <QTest>

using namespace db;

namespace prueba {

void EmpleadosTest::SetUp() {
  base = carpeta.archivo("DBTarvine.mdb");
  ASSERT_TRUE(QFile::exists(base)) << "the program's database was not built";
  // Two employees of ACME in 2024/05 (stored out of CUIL order); one of
  // them with the tax agency's codes, the other with none; a third in the
  // third rectification of 2024/05; the special employer's rows.
  CrearBase(base, QString(R"(
INSERT INTO Empresa (idEmpresa, Nombre, ExportaAFIP, PagaAsignaciones) VALUES ('%1', 'ACME SA', 1, 0);
INSERT INTO Empresa (idEmpresa, Nombre, ExportaAFIP, PagaAsignaciones) VALUES ('%2', 'ZUR KORVEL', 0, 1);
INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%3', 'SIN NOMINA');
INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia)
VALUES ('%1', '2024/05', 0), ('%1', '2024/05', 3), ('%2', '2022/06', 0), ('%2', '2022/07', 0);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, idTipoDocumento, NroDocumento, Sexo,
  CodigodeActividad, CodigodeSituacion, CodigodeCondicion, CodigodeModalidad, CodigodeObraSocial,
  CantidadHoras, RemuneracionTotal, RemuneracionImponible4, AF_Situacion1, AF_Situacion2,
  AF_Situacion3, AF_TipoEmpresa, AF_Regimen, AF_CodigodeSiniestrado, AF_ProvinciaLocalidad,
  AF_CodigodeZona, AF_SueldoAdic)
VALUES ('%1', '2024/05', 0, '20-22222222-2', 'PEREZ JUAN', 'DU', 22222222, 'M', 49, 1, 1, 8,
  '104356', 1, 1500, 1500, 1, -1, 5, 1, 1, 0, 4, '03', 1500);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, Sexo, CodigodeActividad,
  CodigodeSituacion, CodigodeCondicion, CodigodeObraSocial, CantidadHoras, AF_Regimen)
VALUES ('%1', '2024/05', 0, '20-11111111-1', 'ALVAREZ ANA', 'F', 49, 1, 1, '104356', 0, 77);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre)
VALUES ('%1', '2024/05', 3, '20-33333333-3', 'GOMEZ LUIS');
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CodigodeActividad, CodigodeSituacion,
  CodigodeCondicion, CodigodeObraSocial, idSituacionRevistaSSS, RemuneracionImponible4)
VALUES ('%2', '2022/06', 0, '20-44444444-4', 'KORVEL UNO', 49, 1, 1, '104356', 5, 1000);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CodigodeActividad, CodigodeSituacion,
  CodigodeCondicion, CodigodeObraSocial, idSituacionRevistaSSS, RemuneracionImponible4)
VALUES ('%2', '2022/07', 0, '20-44444444-4', 'KORVEL UNO', 49, 1, 1, '104356', 5, 1000);
INSERT INTO Familiares (CUILTitular, Nombre) VALUES ('20-22222222-2', 'PEREZ HIJO');
)").arg(kAcme, kEspecial, kSinNomina));
  // Settings go to the fixture's temporary folder; TearDown sets the folder back to an empty path.
  RegistroConfig::FijarCarpeta(config.ruta());
  gEntorno().path = QDir::toNativeSeparators(carpeta.ruta());
  gEntorno().idSistema = "DJK001";
  // The global server may still hold a connection from an earlier test, so it is closed before its
  // connection string is pointed at this test's copy.
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = CadenaPara(base);
  // Recorded messages are cleared so Textos and Mensajes see only what this test shows.
  ui::prueba::Limpiar();
  // The forms are registered before the main window is built, since Abrir finds the declarations
  // form it opens by name.
  RegistrarFormularios();
  principal = std::make_unique<FrmMain>();
  principal->show();
}

void EmpleadosTest::TearDown() {
  // The declarations form is deleted before the main window that opened it, then the connection is
  // closed, undoing SetUp in reverse.
  if (QWidget *w = FormularioAbierto("FrmDeclaracionJurada")) delete w;
  principal.reset();
  gSvrDatos().Desconectar();
  RegistroConfig::FijarCarpeta(QString());
  ui::prueba::Limpiar();
}

// The INSERT runs only when no declaration with that CUIT, period and sequence exists, so
// declarations SetUp or a test already stored are not doubled.
bool EmpleadosTest::Abrir(const Declaracion &d, const std::function<void()> &prueba) {
  // A roster opens from its declaration, which the save finds in the file.
  CrearBase(base, QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) SELECT '%1', "
                          "'%2', %3 WHERE NOT EXISTS (SELECT 1 FROM DeclaracionesJuradas WHERE "
                          "CUIT = '%1' AND Periodo = '%2' AND Secuencia = %3);")
                      .arg(d.cuit, d.periodo)
                      .arg(d.secuencia));
  principal->mnuDDJJ->trigger();
  QWidget *declaraciones = FormularioAbierto("FrmDeclaracionJurada");
  // EXPECT and not ASSERT, because gtest's fatal assertions need a function returning void; the
  // lambda below returns void and may use them, and a failed ASSERT there only leaves the lambda.
  EXPECT_TRUE(declaraciones);
  bool cerrado = false;
  bool despuesDeCerrar = false;
  ui::prueba::SiguienteDialogo([&](QDialog *dlg) {
    f = qobject_cast<FrmEmpleados *>(dlg);
    ASSERT_TRUE(f);
    QApplication::setActiveWindow(f);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    prueba();
    // When the test left the form open, a "&Cancelar" caption means a row is being edited: the
    // first click cancels the edit and the second closes the form.
    if (f->isVisible()) {
      if (Boton("Deshacer")->text() == "&Cancelar") Clic("Deshacer");
      Clic("Deshacer");
    }
    // The closing callback copies cerrado into the result, so Abrir answers true only when the
    // form was already hidden when that callback ran.
    cerrado = !f->isVisible();
  });
  const ContextoDJ ctx{d.cuit, d.nombre, d.periodo, d.secuencia, d.exportaAFIP, d.sistemaUnico, {}};
  MostrarFrmEmpleados(gSvrDatos(), declaraciones, ctx, [&] { despuesDeCerrar = cerrado; });
  // Reset so that no helper reaches a form that is gone.
  f = nullptr;
  return despuesDeCerrar;
}

// findChild gives null when no child has the name, and callers dereference the result, so the
// index must exist on the form.
DrakmorText *EmpleadosTest::Campo(int i) {
  return f->findChild<DrakmorText *>(FormularioRegistro::NombreArreglo("txtCampos", i));
}
QCheckBox *EmpleadosTest::Check(int i) {
  return f->findChild<QCheckBox *>(FormularioRegistro::NombreArreglo("chkCampos", i));
}
QComboBox *EmpleadosTest::Combo(int i) {
  return f->findChild<QComboBox *>(FormularioRegistro::NombreArreglo("cboCampos", i));
}
QComboBox *EmpleadosTest::ComboAF(int i) {
  return f->findChild<QComboBox *>(FormularioRegistro::NombreArreglo("cboCamposAF", i));
}
QLabel *EmpleadosTest::Etiqueta(const char *nombre) { return f->findChild<QLabel *>(nombre); }
QPushButton *EmpleadosTest::Boton(const char *n) { return f->findChild<QPushButton *>(n); }
QTabWidget *EmpleadosTest::Solapas() { return f->findChild<QTabWidget *>("SSTab1"); }
void EmpleadosTest::Clic(const char *boton) { QTest::mouseClick(Boton(boton), Qt::LeftButton); }

// Clicking the centre of the tab's rectangle goes through the tab bar's own mouse handling, as a
// user's click does.
void EmpleadosTest::Solapa(int i) {
  QTabBar *barra = Solapas()->tabBar();
  QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
}

// Selecting all and deleting first makes the typed text replace what the field held instead of
// being added to it.
void EmpleadosTest::Escribir(DrakmorText *t, const QString &texto) {
  QTest::mouseClick(t, Qt::LeftButton);
  t->selectAll();
  QTest::keyClick(t, Qt::Key_Delete);
  QTest::keyClicks(t, texto);
}

void EmpleadosTest::CargarDatosPersonales(const QString &cuil, const QString &nombre) {
  // An empty CUIL leaves the CUIL field as it is.
  if (!cuil.isEmpty()) Escribir(Campo(12), cuil);
  for (const auto &[i, t] : {std::pair<int, QString>{2, nombre}, {0, "du"}, {1, "5555555"},
                             {13, "SAN MARTIN"}, {3, "MORON"}, {4, "1708"}, {17, "m"}, {18, "1"},
                             {19, "1"}})
    Escribir(Campo(i), t);
  // The click puts the focus inside the date control, so the keys go to whatever widget now has
  // the focus.
  QTest::mouseClick(f->findChild<QWidget *>("dtpCampos(0)"), Qt::LeftButton);
  QTest::keyClicks(QApplication::focusWidget(), "01021990");
  auto *alta = f->findChild<DrakmorFecha *>("dtpCampos(2)");
  QTest::mouseClick(alta, Qt::LeftButton);
  // The entry date is typed only when empty, so a date already there is kept.
  if (alta->Vacia()) QTest::keyClicks(alta, "01012020");
  // The final Tab leaves the last field, which makes the form check it.
  Tab();
}

void EmpleadosTest::CargarCodigos() {
  // The fields come after the switch to tab 1, the tab where they are shown.
  Solapa(1);
  Escribir(Campo(31), "1");
  Escribir(Campo(33), "8");
}

void EmpleadosTest::Tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }

// Moves with the arrow keys from the current entry: from 3 to 1, the first loop does nothing and
// the second sends two Up keys; Return then commits the choice.
void EmpleadosTest::ElegirEnCombo(QComboBox *c, int posicion) {
  QTest::mouseClick(c, Qt::LeftButton);  // opens the list
  QWidget *lista = c->view();
  for (int i = c->currentIndex(); i < posicion; ++i) QTest::keyClick(lista, Qt::Key_Down);
  for (int i = c->currentIndex(); i > posicion; --i) QTest::keyClick(lista, Qt::Key_Up);
  QTest::keyClick(lista, Qt::Key_Return);
}

// A new connection on each call, so the value is what the form stored in the file; with no rows
// the result is a null QVariant.
QVariant EmpleadosTest::EnBase(const QString &sql) {
  Conexion cx;
  cx.Open(CadenaPara(base));
  Comando c;
  c.ActiveConnection = &cx;
  c.CommandText = sql;
  Recordset r = c.Open();
  return r.RecordCount() ? r.Value(0) : QVariant();
}

int EmpleadosTest::Filas(const QString &donde) {
  // The condition is pasted into the query as it is given; COUNT always returns one row.
  return EnBase("SELECT COUNT(*) FROM Empleados WHERE " + donde).toInt();
}

QStringList EmpleadosTest::Textos() {
  QStringList r;
  // The texts of the messages recorded since the last Limpiar.
  for (const auto &m : ui::prueba::Mensajes()) r << m.Texto;
  return r;
}

}  // namespace prueba
