// The about box: both versions, the temporary folder, the bar-code font, and
// the system information program started from the settings store or the
// message that it is not available.
#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"
#include "shell/frmAbout.h"
#include "tests/maintenance/Comun.h"
#include "tests/support/Lectura.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const char *const kClaveRuta = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
const char *const kClaveCarpeta = "SOFTWARE\\Microsoft\\Shared Tools Location";

class AcercaDeTest : public ::testing::Test {
 protected:
  void SetUp() override { RegistroConfig::FijarCarpeta(config.ruta()); }
  void TearDown() override { RegistroConfig::FijarCarpeta(QString()); }
  QString Texto(frmAbout &f, const char *n) { return f.findChild<QLabel *>(n)->text(); }
  // A program that leaves a mark file when it runs.
  QString Programa(const QString &ruta, const QString &marca) {
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(("#!/bin/sh\ntouch '" + marca + "'\n").toUtf8());
    f.close();
    QFile(ruta).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return ruta;
  }
  void Grabar(const char *clave, const char *nombre, const QString &valor) {
    ASSERT_TRUE(gRegistroConfig().GrabarValorRegistro(HKEY_LOCAL_MACHINE, clave, nombre, valor));
  }

  prueba::ProgramaEnUso p;
  prueba::CarpetaTemporal config;
};

TEST_F(AcercaDeTest, ShowsProgramAndDataVersionsAndTheTemporaryFolder) {
  frmAbout f(gSvrDatos());
  EXPECT_EQ(f.windowTitle(), "Acerca de Tarvine");
  EXPECT_EQ(Texto(f, "lblTitle"), "Tarvine");
  EXPECT_EQ(Texto(f, "lblVersion"), "19.0.0");
  EXPECT_EQ(Texto(f, "lbversiondatos"), "010010");
  EXPECT_EQ(Texto(f, "LbTemp"), QDir::toNativeSeparators(DirectorioTemporal()));
  EXPECT_EQ(f.findChild<QLabel *>("Label3")->font().family(), "BarCode 128");
  EXPECT_EQ(f.findChild<QLabel *>("Label3")->font().pointSize(), 12);
  EXPECT_EQ(gSvrDatos().State(), db::adStateClosed) << "it reads and disconnects";
}

// The words of the voucher's bar-code font show as its bars, drawn by the
// program: a scanner reads them back from the box as the user sees it.
TEST_F(AcercaDeTest, TheBarCodeLabelShowsBarsThatReadAsItsText) {
  frmAbout f(gSvrDatos());
  f.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
  QLabel *etiqueta = f.findChild<QLabel *>("Label3");
  ASSERT_TRUE(etiqueta);
  EXPECT_EQ(etiqueta->text(), "Error Fuente 128");
  EXPECT_LE(etiqueta->geometry().right(), f.width());
  // The window as drawn, cut to the label: the label paints at its place in
  // the window, not only when drawn alone.
  const QImage imagen = f.grab().toImage().copy(etiqueta->geometry());
  const QString archivo = config.archivo("etiqueta.png");
  ASSERT_TRUE(imagen.scaled(imagen.size() * 3).save(archivo));
  EXPECT_EQ(prueba::LeerCodigos(archivo), QStringList{"Error Fuente 128"});
}

TEST_F(AcercaDeTest, UnreadableParametrosLeavesTheDataVersionEmpty) {
  gSvrDatos().cConexion = prueba::CadenaPara(p.archivo("no-existe/DBTarvine.mdb"));
  frmAbout f(gSvrDatos());
  EXPECT_EQ(Texto(f, "lbversiondatos"), "");
  EXPECT_EQ(Texto(f, "lblVersion"), "19.0.0");
}

TEST_F(AcercaDeTest, SystemInformationStartsTheProgramFoundOrSaysItIsNotAvailable) {
  const QString noDisponible = "La información del sistema no está disponible en este momento";
  QDir().mkpath(p.archivo("msinfo"));
  QDir().mkpath(p.archivo("vacia"));
  struct Caso {
    QString ruta, carpeta;  // the two settings values ("" = missing)
    bool arranca;
  } casos[] = {
      {Programa(p.archivo("informacion"), p.archivo("marca")), "", true},
      {"", p.archivo("msinfo"), true},
      {"", p.archivo("vacia"), false},
      {p.archivo("no-existe"), "", false},
      {"", "", false},
  };
  Programa(p.archivo("msinfo/MSINFO32.EXE"), p.archivo("marca"));
  for (const Caso &c : casos) {
    QFile::remove(RegistroConfig::ArchivoDeClave(HKEY_LOCAL_MACHINE, kClaveRuta));
    QFile::remove(RegistroConfig::ArchivoDeClave(HKEY_LOCAL_MACHINE, kClaveCarpeta));
    if (!c.ruta.isEmpty()) Grabar(kClaveRuta, "PATH", c.ruta);
    if (!c.carpeta.isEmpty()) Grabar(kClaveCarpeta, "MSINFO", c.carpeta);
    QFile::remove(p.archivo("marca"));
    ui::prueba::Limpiar();
    frmAbout f(gSvrDatos());
    ASSERT_TRUE(prueba::Activar(&f));
    QTest::mouseClick(f.cmdSysInfo, Qt::LeftButton);
    if (c.arranca) {
      EXPECT_TRUE(ui::prueba::Mensajes().isEmpty()) << c.ruta.toStdString() << c.carpeta.toStdString();
      EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(p.archivo("marca")); }, 5000))
          << "the program ran: " << c.ruta.toStdString() << c.carpeta.toStdString();
    } else {
      EXPECT_EQ(ui::prueba::UltimoMensaje(), noDisponible) << c.ruta.toStdString() << c.carpeta.toStdString();
    }
  }
}

TEST_F(AcercaDeTest, AceptarClosesTheBox) {
  frmAbout f(gSvrDatos());
  ASSERT_TRUE(prueba::Activar(&f));
  QTest::keyClick(&f, Qt::Key_Escape);
  EXPECT_FALSE(f.isVisible());
  ASSERT_TRUE(prueba::Activar(&f));
  QTest::keyClick(&f, Qt::Key_Return);
  EXPECT_FALSE(f.isVisible());
}

}  // namespace
