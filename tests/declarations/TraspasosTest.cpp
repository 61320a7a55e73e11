// The declarations form's hand-offs driven as a user drives them: the
// destination dialog's answers, "&Generar" end to end, and the roster, copy,
// imports and export buttons with a launcher that records what it opened;
// the totals follow or not per button.
#include "BaseDJ.h"
#include "app/Formularios.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "core/Inicio.h"
#include "declarations/ArchivoDJ.h"
#include "declarations/ui/FrmDeclaracionJurada.h"
#include "declarations/ui/FrmGenerar.h"
#include "declarations/ui/TraspasosDJ.h"
#include "platform/ui/Mensajes.h"
#include "roster/ui/FrmEmpleados.h"
#include "shell/Formularios.h"
#include "shell/FrmListados.h"
#include "shell/FrmMain.h"
#include "shell/Lanzador.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

using prueba::kAcme;
using prueba::kZeta;

namespace {

// A fixed old presentation date. Recalculada compares the stored date with today, so any
// declaration restamped by a click reads as recalculated.
const char *const kViejo = "2001-02-03 00:00:00";

// A launcher that only records: modal forms "close" at once.
struct Abierto {
  QString nombre;
  bool modal = false;
  QWidget *owner = nullptr;
  ContextoDJ ctx;
};
// Records each form the declarations form asks to open, with its modality and owner, and the
// context for modal forms. The close callback of a modal form runs at once, so the code after the
// modal form behaves as if the user had closed it.
class LanzadorPrueba : public LanzadorDJ {
 public:
  QList<Abierto> abiertos;
  void MostrarModal(const QString &nombre, QWidget *owner, const ContextoDJ &ctx,
                    const std::function<void()> &alCerrar) override {
    abiertos.append({nombre, true, owner, ctx});
    if (alCerrar) alCerrar();
  }
  void MostrarSinModo(const QString &nombre, QWidget *owner) override {
    abiertos.append({nombre, false, owner, {}});
  }
};

class TraspasosTest : public prueba::BaseDJ {
 protected:
  // SetUp saves the "temp" environment variable and the compression setting, then points "temp" at
  // a fresh folder. It registers the hand-offs and installs the recording launcher.
  void SetUp() override {
    prueba::BaseDJ::SetUp();
    gEntorno().path = carpeta.ruta();
    temporalAntes_ = qgetenv("temp");
    qputenv("temp", temporal.ruta().toUtf8());
    comprimirAntes_ = gComprimir;
    RegistrarTraspasosDJ();
    FijarLanzadorDJ(&lanzador);
  }
  void TearDown() override {
    // The form is destroyed before the launcher is removed and the button actions are cleared. The
    // saved global settings are restored last, so the next test starts clean.
    f.reset();
    FijarLanzadorDJ(nullptr);
    for (const char *b : {"CmNomina", "CmCopia", "CmImporta", "cmExporta", "cmGenerar"})
      RegistrarAccionDJ(b, nullptr);
    gComprimir = comprimirAntes_;
    qputenv("temp", temporalAntes_);
    gEntorno().path.clear();
    prueba::BaseDJ::TearDown();
  }
  // ACME (exports, pays allowances) with 2019/10-1 (its roster of two) and
  // 2019/10-0, both totalled long ago; ZETA with one declaration.
  void ConEmpresas() {
    // Both employee rows go into ACME's 2019/10 sequence 1, so sequence 0 has an empty roster. The
    // declarations script and the employee script run as one Sql call.
    Sql(QString("INSERT INTO Empresa (idEmpresa, Nombre, ExportaAFIP, PagaAsignaciones) "
                "  VALUES ('%1', 'ACME SA', 1, 1);"
                "INSERT INTO Empresa (idEmpresa, Nombre, ExportaAFIP) VALUES ('%2', 'ZETA', 1);"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ, FechaPresentacion) "
                "  VALUES ('%1', '2019/10', 1, '%3', '%4');"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ, FechaPresentacion) "
                "  VALUES ('%1', '2019/10', 0, '%3', '%4');"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ, FechaPresentacion) "
                "  VALUES ('%2', '2019/09', 0, '%3', '%4');")
            .arg(kAcme, kZeta, prueba::kVersion, kViejo) +
        Empleado(kAcme, "2019/10", 1, "20-11111111-2") + Empleado(kAcme, "2019/10", 1, "20-22222222-3"));
  }
  void Abrir() {
    // Recorded messages are cleared and a fresh form is built and made active. Because Abrir
    // returns void, the ASSERT here ends only this helper when the window never activates, not the
    // calling test.
    ui::prueba::Limpiar();
    f = std::make_unique<FrmDeclaracionJurada>(gSvrDatos());
    f->show();
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  }
  // Chooses list entry k of the companies (ACME, ZETA after the sample
  // company, in the list's order).
  void Empresa(const QString &cuit) {
    // Selects the first entry whose text starts with the CUIT. If no entry matches, findText
    // returns -1 and the combo is left with no current item.
    auto *c = f->findChild<QComboBox *>("CboEmpresas");
    c->setCurrentIndex(c->findText(cuit, Qt::MatchStartsWith));
  }
  void Clic(const char *boton) {
    // A missing or hidden button fails the assertion instead of being clicked, so a case cannot
    // pass by clicking nothing.
    auto *b = f->findChild<QPushButton *>(boton);
    ASSERT_TRUE(b) << boton;
    ASSERT_TRUE(b->isVisible()) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  // The defaults name ACME's 2019/10-1, which is the declaration most tests act on.
  QDate Fecha(const QString &cuit = kAcme, const QString &periodo = "2019/10", int sec = 1) {
    return EnBase(QString("SELECT FechaPresentacion FROM DeclaracionesJuradas WHERE CUIT = '%1' "
                          "AND Periodo = '%2' AND Secuencia = %3")
                      .arg(cuit, periodo)
                      .arg(sec))
        .toDate();
  }
  bool Recalculada() { return Fecha() == QDate::currentDate(); }
  // Clicks row k (0-based) of the declarations grid.
  void Fila(int k) {
    // The click lands at the centre of the row's first cell, in viewport coordinates, so the
    // grid's own selection handling runs as it would for a user.
    auto *g = f->findChild<QTableWidget *>("MSH1");
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(k, 0)).center());
  }
  QStringList Textos() {
    QStringList r;
    for (const auto &m : ui::prueba::Mensajes()) r << m.Texto;
    return r;
  }
  // The destination dialog's next answer: the folder typed and Aceptar.
  static void Destino(const QString &carpeta) {
    // The answer is queued before the click that opens the dialog. selectAll makes the typed
    // folder replace the starting text instead of being appended to it.
    ui::prueba::SiguienteDialogo([carpeta](QDialog *d) {
      auto *t = d->findChild<QLineEdit *>("TxtDestino");
      t->selectAll();
      QTest::keyClicks(t, carpeta);
      QTest::mouseClick(d->findChild<QPushButton *>("Aceptar"), Qt::LeftButton);
    });
  }
  // The import chooser's next answer: option k, or Cancelar when -1.
  static void Opcion(int k) {
    // The chooser's radio buttons are found by object names of the form OptImp(k).
    ui::prueba::SiguienteDialogo([k](QDialog *d) {
      if (k < 0) {
        QTest::mouseClick(d->findChild<QPushButton *>("Cancelar"), Qt::LeftButton);
        return;
      }
      QTest::mouseClick(d->findChild<QRadioButton *>(QString("OptImp(%1)").arg(k)), Qt::LeftButton);
      QTest::mouseClick(d->findChild<QPushButton *>("Aceptar"), Qt::LeftButton);
    });
  }

  LanzadorPrueba lanzador;
  std::unique_ptr<FrmDeclaracionJurada> f;
  prueba::CarpetaTemporal destino;
  prueba::CarpetaTemporal temporal;
  QByteArray temporalAntes_;
  quint8 comprimirAntes_ = 0;
};

}  // namespace

// Preguntar returns the dialog's tag. That is the folder text on Aceptar, even when the text is
// empty, and "NO" only on Cancelar. Closing from the frame or with Escape gives "".
TEST_F(TraspasosTest, ElDialogoDeDestinoContestaPorSuTag) {
  const QString casa = QDir::toNativeSeparators(QDir::homePath());
  struct Caso {
    const char *nombre;
    std::function<void(FrmGenerar *)> hacer;
    QString tag;
  } casos[] = {
      {"Aceptar con la carpeta de inicio", [](FrmGenerar *d) { QTest::mouseClick(d->Aceptar, Qt::LeftButton); },
       casa},
      {"Aceptar con otra carpeta",
       [](FrmGenerar *d) {
         d->TxtDestino->selectAll();
         QTest::keyClicks(d->TxtDestino, "/datos/ddjj/");
         QTest::mouseClick(d->Aceptar, Qt::LeftButton);
       },
       "/datos/ddjj/"},
      {"Aceptar sin texto",
       [](FrmGenerar *d) {
         d->TxtDestino->selectAll();
         QTest::keyClick(d->TxtDestino, Qt::Key_Delete);
         QTest::mouseClick(d->Aceptar, Qt::LeftButton);
       },
       ""},
      {"Cancelar", [](FrmGenerar *d) { QTest::mouseClick(d->Cancelar, Qt::LeftButton); }, "NO"},
      {"cerrado desde el marco", [](FrmGenerar *d) { d->close(); }, ""},
      {"Escape", [](FrmGenerar *d) { QTest::keyClick(d, Qt::Key_Escape); }, ""},
      {"Examinar elige un archivo: queda su carpeta",
       [](FrmGenerar *d) {
         // The file dialog's next answer is queued before Examinar is clicked. The chosen file's
         // folder replaces the text, while a cancelled choice leaves the home folder.
         ui::prueba::SiguienteArchivo("/media/usb/cualquiera.txt");
         QTest::mouseClick(d->Command1, Qt::LeftButton);
         QTest::mouseClick(d->Aceptar, Qt::LeftButton);
       },
       "/media/usb"},
      {"Examinar cancelado: queda el texto",
       [](FrmGenerar *d) {
         ui::prueba::SiguienteArchivo("");
         QTest::mouseClick(d->Command1, Qt::LeftButton);
         QTest::mouseClick(d->Aceptar, Qt::LeftButton);
       },
       casa},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    QString inicial, titulo, filtro;
    // Each case queues a handler that records the title, the starting text and the browse filter
    // before acting, so those checks cover every way of closing the dialog.
    ui::prueba::SiguienteDialogo([&](QDialog *d) {
      auto *g = qobject_cast<FrmGenerar *>(d);
      ASSERT_TRUE(g);
      titulo = g->windowTitle();
      inicial = g->TxtDestino->text();
      filtro = g->CommonDialog1->property("Filter").toString();
      c.hacer(g);
    });
    EXPECT_EQ(FrmGenerar::Preguntar(), c.tag);
    EXPECT_EQ(titulo, "Generar DJ");
    // Every run starts at the home folder.
    EXPECT_EQ(inicial, casa);
    EXPECT_EQ(filtro, "Todos los archivos (*)");
  }
}

TEST_F(TraspasosTest, GenerarEntregaElArchivoDeLaDeclaracionMostrada) {
  ConEmpresas();
  Abrir();
  Empresa(kAcme);
  ASSERT_EQ(f->Modelo().Periodo(), "2019/10");
  ASSERT_EQ(f->Modelo().Secuencia(), 1);
  // Name of the file expected for ACME's 2019/10-1. It is the same for both runs, and only the
  // extension changes.
  const QString nombre = "DJT3071234567120191001";

  // With compression off, only the .DJS file is written. Generating also recalculates the
  // declaration's totals and leaves the temporary folder empty.
  gComprimir = 0;
  Destino(destino.ruta());
  Clic("cmGenerar");
  ASSERT_EQ(Textos(), QStringList{"Generación Finalizada"});
  EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), int(ui::vbInformation));
  EXPECT_EQ(QDir(destino.ruta()).entryList(QDir::Files), QStringList{nombre + ".DJS"});
  EXPECT_TRUE(Recalculada());
  EXPECT_TRUE(QDir(temporal.ruta()).isEmpty());

  // The zip setting is read at the click.
  gComprimir = 1;
  // With compression on, the second run adds a .DJZ file beside the existing .DJS, and the listing
  // is sorted by name.
  ui::prueba::Limpiar();
  Destino(destino.ruta());
  Clic("cmGenerar");
  ASSERT_EQ(Textos(), QStringList{"Generación Finalizada"});
  EXPECT_EQ(QDir(destino.ruta()).entryList(QDir::Files, QDir::Name),
            (QStringList{nombre + ".DJS", nombre + ".DJZ"}));
}

TEST_F(TraspasosTest, GenerarRechazaYConservaLosTotales) {
  ConEmpresas();
  // VACIA's only declaration has ControlImportacionAFIP 2, which is the incomplete-roster case.
  // SIN DJ has no declarations at all.
  Sql("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-60000000-1', 'VACIA');"
      "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ, ControlImportacionAFIP, "
      "  FechaPresentacion) VALUES ('30-60000000-1', '2020/01', 0, '001900000000', 2, '2020-02-01 00:00:00');"
      "INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-70000000-1', 'SIN DJ');");
  Abrir();
  struct Caso {
    const char *nombre;
    std::function<void()> preparar;
    QStringList mensajes;
    // When a case expects no dialog, a queued handler sets preguntado if any dialog opens anyway.
    // Every case must leave the destination folder empty.
    bool dialogo;  // the destination dialog was asked
    std::function<void()> revisar;
  } casos[] = {
      {"sin empresa", [&] { f->findChild<QComboBox *>("CboEmpresas")->setCurrentIndex(0); },
       {"Debe seleccionar una Empresa valida"}, false, nullptr},
      {"nómina incompleta", [&] { Empresa("30-60000000-1"); },
       {"Debe Completar los datos faltantes en la nomina de empleados para generar la DDJJ"}, false,
       nullptr},
      {"diálogo cancelado",
       [&] {
         Empresa(kAcme);
         ui::prueba::SiguienteDialogo(
             [](QDialog *d) { QTest::mouseClick(d->findChild<QPushButton *>("Cancelar"), Qt::LeftButton); });
       },
       {}, true, [&] { EXPECT_EQ(Fecha(), QDate(2001, 2, 3)); }},
      {"sin declaración",
       [&] {
         Empresa("30-70000000-1");
         Destino(destino.ruta());
       },
       {"Debe seleccionar una Declaracion Jurada Válida "}, true, nullptr},
      {"nómina vacía: los totales quedan",
       [&] {
         Empresa(kAcme);
         // Row 1 is ACME's 2019/10-0, whose roster is empty. Generation is refused, yet that
         // declaration's totals are still restamped with today's date.
         Fila(1);
         Destino(destino.ruta());
       },
       {declaraciones::kMsgSinNomina}, true, [&] { EXPECT_EQ(Fecha(kAcme, "2019/10", 0), QDate::currentDate()); }},
      {"destino que no existe",
       [&] {
         Empresa(kAcme);
         Fila(0);
         // The destination does not exist, so the message names the path. The shown declaration is
         // still recalculated.
         Destino(destino.archivo("falta"));
       },
       {"No se pudo grabar la DDJJ en " + destino.archivo("falta") + ": la carpeta no existe."}, true,
       [&] { EXPECT_TRUE(Recalculada()); }},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    ui::prueba::Limpiar();
    c.preparar();
    bool preguntado = false;
    if (!c.dialogo) ui::prueba::SiguienteDialogo([&](QDialog *) { preguntado = true; });
    Clic("cmGenerar");
    EXPECT_EQ(Textos(), c.mensajes);
    for (const auto &m : ui::prueba::Mensajes()) EXPECT_EQ(m.Icono(), int(ui::vbInformation));
    if (!c.dialogo) { EXPECT_FALSE(preguntado); }
    EXPECT_TRUE(QDir(destino.ruta()).isEmpty());
    if (c.revisar) c.revisar();
  }
}

TEST_F(TraspasosTest, CadaBotonAbreSuFormularioConLaDeclaracionMostrada) {
  ConEmpresas();
  struct Caso {
    const char *boton;
    // Each case resets every presentation date to kViejo and reopens the form, so Recalculada
    // reflects only this click. The export and the cancelled import leave the totals old.
    int opcion;  // the import chooser's answer (-1: cancelled, -2: not asked)
    const char *forma;  // nullptr: nothing opened
    bool modal;
    bool conDueno;
    bool totales;
  } casos[] = {
      {"CmNomina", -2, "FrmEmpleados", true, true, true},
      {"CmCopia", -2, "FrmCopiarDJ", true, false, true},
      {"CmImporta", 0, "FrmImportarDJXXX", true, true, true},
      {"CmImporta", 1, "FrmImportarSIJP", true, true, true},
      {"CmImporta", 2, "FrmImportarDJS", false, false, true},
      {"CmImporta", -1, nullptr, false, false, false},
      {"cmExporta", -2, "FrmExportaAFIP", true, false, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.boton) + " " + std::to_string(c.opcion));
    Sql(QString("UPDATE DeclaracionesJuradas SET FechaPresentacion = '%1'").arg(kViejo));
    Abrir();
    Empresa(kAcme);
    ASSERT_EQ(f->Modelo().Periodo(), "2019/10");
    ASSERT_EQ(f->Modelo().Secuencia(), 1);
    lanzador.abiertos.clear();
    ui::prueba::Limpiar();
    if (c.opcion != -2) Opcion(c.opcion);
    Clic(c.boton);
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" / ").toStdString();
    EXPECT_EQ(Recalculada(), c.totales);
    if (!c.forma) {
      EXPECT_TRUE(lanzador.abiertos.isEmpty());
      continue;
    }
    ASSERT_EQ(lanzador.abiertos.size(), 1);
    const Abierto &a = lanzador.abiertos.first();
    EXPECT_EQ(a.nombre, c.forma);
    EXPECT_EQ(a.modal, c.modal);
    // The roster and two of the imports are owned by this form. The copy, the export and the
    // declaration-file import have no owner.
    EXPECT_EQ(a.owner, c.conDueno ? f.get() : nullptr);
    // Modeless forms carry an empty context, so the context is checked only for modal forms. The
    // copy's record set holds ACME's two declarations.
    if (!c.modal) continue;
    EXPECT_EQ(a.ctx.cCuit, kAcme);
    EXPECT_EQ(a.ctx.cNombre, "ACME SA");
    EXPECT_EQ(a.ctx.cPeriodo, "2019/10");
    EXPECT_EQ(a.ctx.nSecuencia, 1);
    EXPECT_TRUE(a.ctx.ExportaAFIP);
    EXPECT_TRUE(a.ctx.SistemaUnico);
    if (QString(c.forma) == "FrmCopiarDJ") { EXPECT_EQ(a.ctx.rsDecla.RecordCount(), 2); }
  }
  // The other declarations keep their old totals.
  EXPECT_EQ(Fecha(kAcme, "2019/10", 0), QDate(2001, 2, 3));
}

// Each rejection shows exactly one information message, opens nothing and asks no dialog. The copy
// needs more than one declaration, so ZETA, with one declaration, is refused for the copy only.
TEST_F(TraspasosTest, LosBotonesRechazanSinEmpresaOSinDeclaraciones) {
  ConEmpresas();
  Sql("INSERT INTO Empresa (idEmpresa, Nombre, ExportaAFIP) VALUES ('30-70000000-1', 'SIN DJ', 1);");
  Abrir();
  struct Caso {
    const char *empresa;  // nullptr: the list's prompt
    const char *boton;
    const char *mensaje;
  } casos[] = {
      {nullptr, "CmNomina", "Debe seleccionar una Empresa valida"},
      {nullptr, "CmCopia", "Debe seleccionar una Empresa valida"},
      {nullptr, "CmImporta", "Debe seleccionar una Empresa valida"},
      {"30-70000000-1", "CmNomina", "Debe Primero Crear un Declaracion Jurada"},
      {"30-70000000-1", "CmCopia", "Debe Tener generada mas de una Declaración para esta Operación"},
      {"30-70000000-1", "CmImporta", "Debe seleccionar una Declaración valida"},
      {"30-70000000-1", "cmExporta", "Debe seleccionar una Declaración valida"},
      {kZeta, "CmCopia", "Debe Tener generada mas de una Declaración para esta Operación"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.empresa ? c.empresa : "-") + " " + c.boton);
    if (c.empresa) Empresa(c.empresa);
    else f->findChild<QComboBox *>("CboEmpresas")->setCurrentIndex(0);
    lanzador.abiertos.clear();
    ui::prueba::Limpiar();
    bool preguntado = false;
    ui::prueba::SiguienteDialogo([&](QDialog *) { preguntado = true; });
    Clic(c.boton);
    EXPECT_EQ(Textos(), QStringList{c.mensaje});
    EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), int(ui::vbInformation));
    EXPECT_TRUE(lanzador.abiertos.isEmpty());
    EXPECT_FALSE(preguntado);
  }
  // With one declaration the roster and the imports do open.
  Empresa(kZeta);
  lanzador.abiertos.clear();
  ui::prueba::Limpiar();
  Clic("CmNomina");
  // The chooser's answer is queued before the imports click. The roster click before it opens no
  // chooser, so two forms are recorded, the first with ZETA's period.
  Opcion(0);
  Clic("CmImporta");
  ASSERT_EQ(lanzador.abiertos.size(), 2);
  EXPECT_EQ(lanzador.abiertos[0].ctx.cPeriodo, "2019/09");
}

// With the program's launcher and registrations, each hand-off button opens
// the program's own form of its name: the roster owned by this form with the
// shown declaration, the copy without owner, the three imports and the
// export.
TEST_F(TraspasosTest, ElLanzadorDelProgramaAbreElFormularioDeCadaBoton) {
  // With the program's registrations and the launcher reset to null, the clicks open real forms,
  // and each queued handler closes one of them.
  RegistrarFormularios();
  FijarLanzadorDJ(nullptr);
  ConEmpresas();
  Abrir();
  Empresa(kAcme);
  QString visto;
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    // The roster dialog must be an FrmEmpleados owned by this form. Its labels show the company,
    // the period and the sequence of the declaration on display.
    ASSERT_TRUE(qobject_cast<FrmEmpleados *>(d));
    visto = d->findChild<QLabel *>("LbEmpresa")->text() + " " + d->findChild<QLabel *>("lbPeriodo")->text() +
            "-" + d->findChild<QLabel *>("lbSecuencia")->text();
    EXPECT_EQ(d->parentWidget(), f.get());
    d->close();
  });
  Clic("CmNomina");
  EXPECT_EQ(visto, QString(kAcme) + " ACME SA 2019/10-1");
  EXPECT_TRUE(Recalculada());

  // The roster copy, without owner, gets the shown declaration.
  visto.clear();
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    visto = d->objectName() + " " + d->findChild<QLabel *>("lbPeriodo")->text() + "-" +
            d->findChild<QLabel *>("lbSecuencia")->text();
    EXPECT_EQ(d->parentWidget(), nullptr);
    QTest::mouseClick(d->findChild<QPushButton *>("Cancelar"), Qt::LeftButton);
  });
  Clic("CmCopia");
  EXPECT_EQ(visto, "FrmCopiarDJ 2019/10-1");

  // The fund's payroll file and the tax agency's roster file: modal forms of
  // their own class, closed as they open.
  const struct {
    const char *boton;
    int opcion;  // the import chooser's option, or -1 for the export
    const char *clase;
  } modales[] = {{"CmImporta", 0, "FrmImportarDJXXX"},
                 {"CmImporta", 1, "FrmImportarSIJP"},
                 {"cmExporta", -1, "FrmExportaAFIP"}};
  for (const auto &m : modales) {
    SCOPED_TRACE(m.clase);
    QString clase;
    if (m.opcion >= 0) Opcion(m.opcion);
    ui::prueba::SiguienteDialogo([&](QDialog *d) {
      // metaObject's className gives the concrete class of the dialog that was opened, not only
      // the QDialog it is handled as.
      clase = d->metaObject()->className();
      d->close();
    });
    Clic(m.boton);
    EXPECT_EQ(clase, m.clase);
    ui::prueba::Limpiar();
  }

  // The declaration-file import: the window of the program's registry,
  // modeless.
  Opcion(2);
  Clic("CmImporta");
  // The modeless import is found through the program's window registry by name. It is closed at
  // the end so it does not outlive the test.
  QWidget *djs = FormularioAbierto(ventanas::FrmImportarDJS);
  ASSERT_TRUE(djs);
  EXPECT_STREQ(djs->metaObject()->className(), "FrmImportarDJS");
  EXPECT_TRUE(djs->isVisible());
  djs->close();
}
