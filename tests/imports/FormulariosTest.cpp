// The two forms driven as a user does: the import dialog's two presses,
// its states and messages, and its work folder; the copy form's grid, its
// choice and its messages.
#include "BaseImportar.h"
#include "ParDBF.h"
#include "app/Formularios.h"
#include "declarations/ui/FrmDeclaracionJurada.h"
#include "declarations/ModeloDJ.h"
#include "core/SvrDatos.h"
#include "imports/ui/FrmCopiarDJ.h"
#include "imports/ui/FrmImportarDJS.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/ComaDecimal.h"
#include "tests/zip/ArchivosZip.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using prueba::kAcme;
using importaciones::kMsgUsoExclusivo;

namespace {

class FormulariosTest : public prueba::BaseImportar {
 protected:
  template <typename T>
  static T *Control(QWidget *f, const char *nombre) {
    T *c = f->findChild<T *>(nombre);
    EXPECT_TRUE(c) << nombre;
    return c;
  }
  static QString Texto(QWidget *f, const char *nombre) { return Control<QLabel>(f, nombre)->text(); }
  static void Clic(QWidget *f, const char *boton) {
    QTest::mouseClick(Control<QPushButton>(f, boton), Qt::LeftButton);
  }
  // Chooses `ruta` with "&Examinar" ("" cancels the chooser).
  static void Elegir(QWidget *f, const QString &ruta) {
    ui::prueba::SiguienteArchivo(ruta);
    Clic(f, "Command3");
  }
  // The second press: the import runs and ends as a user sees it.
  static void Procesar(QWidget *f) {
    ui::prueba::Limpiar();
    Clic(f, "Aceptar");
    EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso Finalizado !!!");
    EXPECT_EQ(ui::prueba::Mensajes().last().Icono(), ui::vbInformation);
    EXPECT_FALSE(Control<QPushButton>(f, "Aceptar")->isEnabled());
    EXPECT_EQ(Texto(f, "lbOKEmpre"), "OK");
    EXPECT_EQ(Texto(f, "lbOKEMPLE"), "OK");
  }
  static QString Separada(const QString &carpeta) {
    return QDir::toNativeSeparators(carpeta) + QDir::separator();
  }
};

TEST_F(FormulariosTest, ImportarDosPresionesYOtraEleccionVuelveAlInicio) {
  ConDeclaracion();
  const QString djz = Generar(origen.ruta(), true);
  UsarOtraBase();
  auto f = std::make_unique<FrmImportarDJS>(gSvrDatos());
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
  EXPECT_EQ(f->windowTitle(), "Importar DDJJ desde Disquette Generado");
  EXPECT_EQ(Texto(f.get(), "LbOrigen"), Separada(QDir::homePath()));
  EXPECT_EQ(Texto(f.get(), "LbArchivo"), "DJKOLT");
  EXPECT_EQ(Control<QPushButton>(f.get(), "Aceptar")->text(), "&Aceptar");
  const QString trabajo = f->CarpetaTrabajo();
  EXPECT_EQ(QFileInfo(trabajo).absolutePath(), QFileInfo(carpeta.ruta()).absoluteFilePath());

  // Nothing chosen: the default name in the home folder is not there.
  ui::prueba::Limpiar();
  Clic(f.get(), "Aceptar");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "No Exite un Presentacion Valida En el Origen Señalado");
  EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), ui::vbInformation);

  // The archive: recognised, unzipped into the work folder and summarised.
  Elegir(f.get(), djz);
  EXPECT_EQ(Texto(f.get(), "LbArchivo"), QFileInfo(djz).fileName());
  EXPECT_EQ(Texto(f.get(), "LbOrigen"), Separada(origen.ruta()));
  ui::prueba::Limpiar();
  Clic(f.get(), "Aceptar");
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty()) << ui::prueba::UltimoMensaje().toStdString();
  EXPECT_EQ(Control<QPushButton>(f.get(), "Aceptar")->text(), "&Procesar");
  EXPECT_EQ(Texto(f.get(), "LbEmpresa"), QString(kAcme) + " - ACME SA");
  EXPECT_EQ(Texto(f.get(), "LbPeriodo"), "2019/10-1");
  EXPECT_EQ(Texto(f.get(), "LbSistema"), "Tarvine");
  EXPECT_EQ(Texto(f.get(), "LbTitulares"), "3");
  EXPECT_EQ(Texto(f.get(), "LbFamiliares"), "3");
  EXPECT_EQ(Texto(f.get(), "LbRegistros"), "6");
  EXPECT_TRUE(QFileInfo::exists(QDir(trabajo).filePath("DJTARVIN.DJS")));

  // Another choice closes what was open: the next press reads it.
  prueba::EscribirArchivo(origen.archivo("otra.txt"), "texto");
  Elegir(f.get(), origen.archivo("otra.txt"));
  EXPECT_EQ(Control<QPushButton>(f.get(), "Aceptar")->text(), "&Aceptar");
  EXPECT_EQ(Texto(f.get(), "LbEmpresa"), "");
  ui::prueba::Limpiar();
  Clic(f.get(), "Aceptar");
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "No Exite un Presentacion Valida En el Origen Señalado");
  EXPECT_EQ(Control<QPushButton>(f.get(), "Aceptar")->text(), "&Aceptar");

  // A cancelled chooser leaves both labels.
  Elegir(f.get(), djz);
  Elegir(f.get(), "");
  EXPECT_EQ(Texto(f.get(), "LbArchivo"), QFileInfo(djz).fileName());

  // First and second press: the import.
  Clic(f.get(), "Aceptar");
  Procesar(f.get());
  EXPECT_EQ(Texto(f.get(), "lbOKDecla"), "");
  EXPECT_EQ(Control<QProgressBar>(f.get(), "Pbar")->value(), 0);
  EXPECT_EQ(Filas("SELECT COUNT(*) FROM Empleados WHERE CUIT = '30-71234567-1' AND Secuencia = 0"),
            QStringList{"3"});

  // Closing removes the work folder.
  f.reset();
  EXPECT_FALSE(QFileInfo::exists(trabajo));
}

// A chosen file that is no declaration file is refused as every refusal of
// a file is, critical, saying which file to choose; the dialog stays in its
// first state.
TEST_F(FormulariosTest, UnArchivoQueNoEsDeclaracionSeRechazaDiciendoQueElegir) {
  const QString texto = origen.archivo("DJT3071234567120191000.DJS");
  prueba::EscribirArchivo(texto, "CUIT;PERIODO\n30-71234567-1;2019/10\n");
  FrmImportarDJS f(gSvrDatos());
  f.show();
  Elegir(&f, texto);
  ui::prueba::Limpiar();
  Clic(&f, "Aceptar");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(),
            QString("El archivo \"%1\" no es un archivo de declaración jurada: elija el archivo \".DJZ\" o \".DJS\" "
                    "que grabó \"Generar DJ\".")
                .arg(texto));
  EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), ui::vbCritical);
  EXPECT_EQ(Control<QPushButton>(&f, "Aceptar")->text(), "&Aceptar");
}

// The summary shows a company of usual name whole, as the dialog opens: the
// box is as wide as the window lets it, and the window was laid out for it.
TEST_F(FormulariosTest, ElResumenMuestraEnteraLaEmpresaDeNombreHabitual) {
  ConDeclaracion();
  Sql(QString("UPDATE Empresa SET Nombre = 'DISTRIBUIDORA DEL OESTE S.A.' WHERE idEmpresa = '%1'")
          .arg(kAcme));
  const QString djz = Generar(origen.ruta(), true);
  UsarOtraBase();
  auto f = std::make_unique<FrmImportarDJS>(gSvrDatos());
  f->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
  Elegir(f.get(), djz);
  Clic(f.get(), "Aceptar");
  QLabel *empresa = Control<QLabel>(f.get(), "LbEmpresa");
  ASSERT_EQ(empresa->text(), QString(kAcme) + " - DISTRIBUIDORA DEL OESTE S.A.");
  const auto entera = [](QLabel *l) {
    return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width();
  };
  EXPECT_TRUE(QTest::qWaitFor([&] { return entera(empresa); }, 2000))
      << empresa->contentsRect().width() << " px for "
      << empresa->fontMetrics().horizontalAdvance(empresa->text()) << " px of text";
  EXPECT_LE(f->width(), 800) << "the dialog stays of dialog size";
}

// A new user's way: the pair with its names in mixed case, in a folder
// whose name holds ";" and "=", chosen as "pmbenef0.dbf"; summarised,
// imported, and shown by the declarations form, which stamps it.
TEST_F(FormulariosTest, ElParDbaseSeResumeSeImportaYLasDeclaracionesLoActualizan) {
  prueba::ComaDecimal coma;
  ASSERT_TRUE(coma.Activa());
  const QString dir = QDir(origen.ruta()).filePath("DSN=x;DBQ=y");
  ASSERT_TRUE(QDir().mkpath(dir));
  prueba::ParDBF().Escribir(dir, "Pmempre0.DBF", "PMBENEF0.Dbf");
  gSvrDatos().Desconectar();
  auto f = std::make_unique<FrmImportarDJS>(gSvrDatos());
  f->show();
  Elegir(f.get(), QDir(dir).filePath("pmbenef0.dbf"));
  ui::prueba::Limpiar();
  Clic(f.get(), "Aceptar");
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty()) << ui::prueba::UltimoMensaje().toStdString();
  EXPECT_TRUE(f->lOrigenDBF);
  EXPECT_EQ(Control<QPushButton>(f.get(), "Aceptar")->text(), "&Procesar");
  EXPECT_EQ(Texto(f.get(), "LbSistema"), "DJKOLT");
  EXPECT_EQ(Texto(f.get(), "LbVersion"), "3.07");
  EXPECT_EQ(Texto(f.get(), "LbEmpresa"), QString::fromUtf8("30-71234567-1 - PEÑA HNOS"));
  EXPECT_EQ(Texto(f.get(), "LbPeriodo"), "2005/01");
  EXPECT_EQ(Texto(f.get(), "LbTitulares"), "2");
  EXPECT_EQ(Texto(f.get(), "LbFamiliares"), "2");
  EXPECT_EQ(Texto(f.get(), "LbRegistros"), "4");

  Procesar(f.get());
  EXPECT_EQ(Filas("SELECT Periodo, Secuencia, vTDJ FROM DeclaracionesJuradas WHERE CUIT = '30-71234567-1'"),
            QStringList{"2005/01|0|NULL"});
  f.reset();

  // The declarations form shows it: the upgrade's last stage stamps it.
  ConectarGanchos();
  std::unique_ptr<FrmDeclaracionJurada> dj;
  ASSERT_TRUE(AbrirFormulario(dj));
  auto *empresas = Control<QComboBox>(dj.get(), "CboEmpresas");
  const int acme = empresas->findText(QString::fromUtf8("PEÑA HNOS"), Qt::MatchContains);
  ASSERT_GE(acme, 0) << "the company's name with its accent";
  empresas->setCurrentIndex(acme);
  EXPECT_EQ(Filas("SELECT vTDJ FROM DeclaracionesJuradas WHERE CUIT = '30-71234567-1'"),
            QStringList{prueba::kVersion});
  dj.reset();
  declaraciones::GanchosDJ() = {};
}

// What cannot be opened: the message (the opening's, critical, with its
// title; or the period's), the first state, nothing written; a press once
// the files are right opens them.
TEST_F(FormulariosTest, UnParQueNoSeAbreDejaElPrimerEstado) {
  prueba::ComaDecimal coma;
  prueba::ParDBF periodo;
  periodo.empresa["PERIODO"] = "1300";
  struct Caso {
    const char *que;
    QByteArray empresa, personas;
    const char *mensaje;
    int icono;
  } casos[] = {
      {"basura", prueba::ParDBF().BytesEmpresa(), "dbase", kMsgUsoExclusivo, ui::vbCritical},
      {"PMEMPRE0 sin registros", QByteArray(), prueba::ParDBF().BytesPersonas(), kMsgUsoExclusivo,
       ui::vbCritical},
      {"PERIODO 1300", periodo.BytesEmpresa(), periodo.BytesPersonas(), nullptr, ui::vbCritical},
  };
  {
    prueba::TablaDBF t;
    t.campos = prueba::CamposEmpresaDBF();
    casos[1].empresa = prueba::BytesDBF(t);
  }
  const QStringList antes = Todo();
  FrmImportarDJS f(gSvrDatos());
  f.show();
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    prueba::EscribirArchivo(origen.archivo("PMEMPRE0.DBF"), c.empresa);
    prueba::EscribirArchivo(origen.archivo("PMBENEF0.DBF"), c.personas);
    Elegir(&f, origen.archivo("PMBENEF0.DBF"));
    ui::prueba::Limpiar();
    Clic(&f, "Aceptar");
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    const ui::MensajeMostrado m = ui::prueba::Mensajes().first();
    if (c.mensaje) {
      EXPECT_EQ(m.Texto, QString::fromUtf8(c.mensaje));
      EXPECT_EQ(m.Titulo, "Aviso !! ");
    } else {
      EXPECT_TRUE(m.Texto.contains("\"1300\"")) << m.Texto.toStdString();
    }
    EXPECT_EQ(m.Icono(), c.icono);
    EXPECT_TRUE(f.lOrigenDBF);
    EXPECT_EQ(Control<QPushButton>(&f, "Aceptar")->text(), "&Aceptar");
    EXPECT_EQ(Texto(&f, "LbEmpresa"), "");
    ui::prueba::Limpiar();
    Clic(&f, "Aceptar");  // still the first press
    EXPECT_EQ(ui::prueba::Mensajes().size(), 1);
  }
  EXPECT_EQ(Todo(), antes);
  prueba::ParDBF().Escribir(origen.ruta());
  ui::prueba::Limpiar();
  Clic(&f, "Aceptar");
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty()) << ui::prueba::UltimoMensaje().toStdString();
  EXPECT_EQ(Control<QPushButton>(&f, "Aceptar")->text(), "&Procesar");
}

TEST_F(FormulariosTest, CopiarEligeEnLaGrillaYCopia) {
  Sql(QString("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', 'ACME SA');"
              "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2019/09', 0);"
              "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2019/10', 0);"
              "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2019/10', 1);")
          .arg(kAcme) +
      Empleado(kAcme, "2019/09", 0, "A", "Nombre, CodigodeSituacion", "'ANA', 1") +
      Empleado(kAcme, "2019/09", 0, "B", "Nombre, CodigodeSituacion", "'BETO', 7") +
      Empleado(kAcme, "2019/10", 1, "Z", "Nombre, CodigodeSituacion", "'VIEJO', 1"));
  ContextoDJ ctx;
  ctx.cCuit = kAcme;
  ctx.cNombre = "ACME SA";
  ctx.cPeriodo = "2019/10";
  ctx.nSecuencia = 1;
  ctx.rsDecla = gSvrDatos().ObtenerRecordset(
      QString("SELECT * FROM DeclaracionesJuradas WHERE CUIT = '%1' ORDER BY Periodo, Secuencia").arg(kAcme), false,
      db::adCmdText);
  FrmCopiarDJ f(gSvrDatos(), ctx);
  f.Cargar();
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  EXPECT_EQ(f.windowTitle(), "Copiar  Declaración Jurada");
  EXPECT_EQ(Texto(&f, "LbEmpresa"), QString(kAcme) + " ACME SA");
  EXPECT_EQ(Texto(&f, "lbSecuencia"), "1");
  auto *g = Control<QTableWidget>(&f, "MSH1");
  EXPECT_EQ(g->horizontalHeaderItem(0)->text(), "Periodo");
  EXPECT_EQ(g->horizontalHeaderItem(1)->text(), "Sec");
  EXPECT_EQ(g->columnWidth(0), 60);
  EXPECT_EQ(g->columnWidth(1), 30);
  ASSERT_EQ(g->rowCount(), 2) << "the target is not offered";
  EXPECT_EQ(Texto(&f, "LbDjCopiar"), "2019/09- 0");

  // 2019/10-0 has no roster: the message, and Aceptar stays.
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(1, 0)).center());
  EXPECT_EQ(Texto(&f, "LbDjCopiar"), "2019/10- 0");
  ui::prueba::Limpiar();
  Clic(&f, "Aceptar");
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "No existen Empleados en la Nómina para Copiar!!!");
  EXPECT_TRUE(Control<QPushButton>(&f, "Aceptar")->isEnabled());
  EXPECT_EQ(Filas("SELECT CUIL FROM Empleados WHERE Periodo = '2019/10'"), QStringList{"Z"});

  // 2019/09-0: situation 7 stays out of another period.
  QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(0, 1)).center());
  ui::prueba::Limpiar();
  Clic(&f, "Aceptar");
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso Finalizado !!!");
  EXPECT_FALSE(Control<QPushButton>(&f, "Aceptar")->isEnabled());
  EXPECT_EQ(Filas("SELECT CUIL, Nombre FROM Empleados WHERE Periodo = '2019/10' AND Secuencia = 1"),
            QStringList{"A|ANA"});
}

}  // namespace
