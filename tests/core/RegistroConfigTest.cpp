// The settings store: values under the software house's key and the system
// identifier, read and write failures as the caller sees them.
#include "platform/settings/RegistroConfig.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class RegistroConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { RegistroConfig::FijarCarpeta(dir.ruta()); }
  void TearDown() override { RegistroConfig::FijarCarpeta(QString()); }
  prueba::CarpetaTemporal dir;
  RegistroConfig reg;
};

TEST_F(RegistroConfigTest, GrabaYLeeBajoLaClaveDelSistema) {
  QString v = "sin tocar";
  EXPECT_FALSE(reg.LeerValorRegistro(HKEY_LOCAL_MACHINE, "Software\\Drakmor\\DJK001", "Comprimir", v));
  EXPECT_EQ(v, "sin tocar");
  EXPECT_TRUE(reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", "Comprimir", "1"));
  EXPECT_TRUE(QFileInfo(QDir(dir.ruta()).filePath("Drakmor/DJK001.ini")).isFile());
  // The reads spell the key with another letter case: the same key.
  EXPECT_TRUE(reg.LeerValorRegistro(HKEY_LOCAL_MACHINE, "Software\\Drakmor\\DJK001", "Comprimir", v));
  EXPECT_EQ(v, "1");
  EXPECT_TRUE(reg.LeerValorRegistro(HKEY_LOCAL_MACHINE, "SOFTWARE\\DRAKMOR\\djk001", "Comprimir", v));
  EXPECT_EQ(v, "1");

  // Texts come back as they were written.
  for (const QString t : {"", " 1", "a,b;c", "http://ejemplo.org/x?y=1&z=2", "ñandú \"citado\""}) {
    ASSERT_TRUE(reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", "Valor", t));
    ASSERT_TRUE(reg.LeerValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", "Valor", v));
    EXPECT_EQ(v, t);
  }
}

// A value name written by hand in other letters is the same value: read, and
// replaced rather than written twice.
TEST_F(RegistroConfigTest, LosNombresDeValorNoDistinguenMayusculas) {
  const QString archivo = QDir(dir.ruta()).filePath("Drakmor/DJK001.ini");
  ASSERT_TRUE(QDir().mkpath(QFileInfo(archivo).absolutePath()));
  QFile f(archivo);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("[General]\r\ncomprimir=0\r\n");
  f.close();
  QString v;
  EXPECT_TRUE(reg.LeerValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", "Comprimir", v));
  EXPECT_EQ(v, "0");
  ASSERT_TRUE(reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", "COMPRIMIR", "1"));
  EXPECT_TRUE(reg.LeerValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", "comprimir", v));
  EXPECT_EQ(v, "1");
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromLatin1(f.readAll()).count("omprimir", Qt::CaseInsensitive), 1);
}

TEST_F(RegistroConfigTest, FallasDeLecturaYEscritura) {
  QString v;
  // A folder where the file should be: neither written nor read.
  ASSERT_TRUE(QDir().mkpath(QDir(dir.ruta()).filePath("Drakmor/DJK001.ini")));
  EXPECT_FALSE(reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", "Path", "1"));
  EXPECT_FALSE(reg.LeerValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", "Path", v));
  // Keys and names that cannot name a file or an entry.
  EXPECT_FALSE(reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\..\\..\\x", "Path", "1"));
  EXPECT_FALSE(reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, "", "Path", "1"));
  EXPECT_FALSE(reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\OTRO", "a/b", "1"));
  EXPECT_FALSE(reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\OTRO", "", "1"));
  EXPECT_TRUE(QDir(dir.ruta()).entryList(QDir::Files).isEmpty());
}

TEST_F(RegistroConfigTest, OtrasClavesVanALaCarpetaDeLaCasa) {
  EXPECT_EQ(RegistroConfig::ArchivoDeClave(HKEY_CURRENT_USER, "Control Panel\\International"),
            QDir(dir.ruta()).filePath("Drakmor/Control Panel/International.ini"));
  EXPECT_EQ(RegistroConfig::ArchivoDeClave(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001"),
            QDir(dir.ruta()).filePath("Drakmor/DJK001.ini"));
}

// Without a folder fixed by the tests, TARVINE_CONFIG=X stands for the user's
// configuration folder: the program's settings are X/Drakmor/DJK001.ini and
// the short-date format X/Drakmor/Control Panel/International.ini, as the
// README and the manual page say.
TEST(RegistroConfigEntorno, TarvineConfigEsLaCarpetaDondeVaDrakmor) {
  prueba::CarpetaTemporal x;
  const QByteArray antes = qgetenv("TARVINE_CONFIG");
  qputenv("TARVINE_CONFIG", x.ruta().toUtf8());
  RegistroConfig reg;
  EXPECT_TRUE(reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, "software\\Drakmor\\DJK001", "Comprimir", "1"));
  EXPECT_TRUE(reg.GrabarValorRegistro(HKEY_CURRENT_USER, "Control Panel\\International", "sShortDate",
                                      "dd/MM/yyyy"));
  qputenv("TARVINE_CONFIG", antes);
  EXPECT_TRUE(QFileInfo(x.archivo("Drakmor/DJK001.ini")).isFile());
  EXPECT_TRUE(QFileInfo(x.archivo("Drakmor/Control Panel/International.ini")).isFile());
  EXPECT_EQ(QDir(x.ruta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Drakmor"});
}

}  // namespace
