/*
 * These tests cover the export form that writes TASIJP.TXT for kEmpresa's 2019/10-1 declaration.
 * The fixture builds the form, loads it and waits until it is on screen, then the tests choose the
 * target through "&Examinar" and press "Aceptar". Each employee becomes one line of 463 bytes plus
 * CR LF (465 in all), so the file size gives the line count. The tests check where fields sit in a
 * line, that refused exports leave an existing file untouched, and that the file reads back with
 * LeerArchivoSicoss.
 */
#include "BaseAFIP.h"
#include "core/SvrDatos.h"
#include "payroll_files/ArchivoAFIPLectura.h"
#include "payroll_files/ui/FrmExportaAFIP.h"
#include "platform/texto/Windows1252.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace prueba {
namespace {

// Fixture for the export form. SetUp builds the form from the data server and a context for
// 2019/10 sequence 1, and Cargar must run before it is shown so its labels are filled.
class FrmExportaAFIPTest : public BaseAFIP {
 protected:
  void SetUp() override {
    BaseAFIP::SetUp();
    ContextoDJ ctx;
    ctx.cCuit = kEmpresa;
    ctx.cNombre = "PEÑA SRL";
    ctx.cPeriodo = "2019/10";
    ctx.nSecuencia = 1;
    f = std::make_unique<FrmExportaAFIP>(gSvrDatos(), ctx);
    f->Cargar();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
  }
  void TearDown() override {
    f.reset();
    BaseAFIP::TearDown();
  }
  // Asserts the button exists and is visible before clicking. A failed ASSERT here ends only this
  // helper, not the test.
  void Clic(const char *boton) {
    auto *b = f->findChild<QPushButton *>(boton);
    ASSERT_TRUE(b && b->isVisible()) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QString Texto(const char *etiqueta) { return f->findChild<QLabel *>(etiqueta)->text(); }
  // Chooses `ruta` with "&Examinar".
  void Elegir(const QString &ruta) {
    ui::prueba::SiguienteArchivo(ruta);
    Clic("Command3");
  }
  std::unique_ptr<FrmExportaAFIP> f;
  // Export target inside the fixture's work folder.
  QString ruta = trabajo.archivo("TASIJP.TXT");
};

TEST_F(FrmExportaAFIPTest, AlCargarMuestraLaDeclaracionYElDestinoPredeterminado) {
  EXPECT_EQ(f->windowTitle(), " Exportar Archivo TASIJP.TXT");
  EXPECT_EQ(Texto("LbEmpresa"), QString(kEmpresa) + " PEÑA SRL");
  EXPECT_EQ(Texto("LbPeriodo"), "2019/10-1");
  EXPECT_EQ(Texto("LbRegistros"), "");
  // The default target is TASIJP.TXT in the home folder.
  EXPECT_EQ(Texto("LbOrigen"), QDir::toNativeSeparators(QDir::homePath() + "/TASIJP.TXT"));
  EXPECT_EQ(f->findChild<QPushButton *>("Aceptar")->toolTip(), "Iniciar Exportación");
  EXPECT_EQ(f->findChild<QPushButton *>("Cancelar")->toolTip(), "Cancelar Operación y Salir");
  // A cancelled chooser leaves the target as it was.
  Elegir(QString());
  EXPECT_EQ(Texto("LbOrigen"), QDir::toNativeSeparators(QDir::homePath() + "/TASIJP.TXT"));
  Elegir(ruta);
  EXPECT_EQ(Texto("LbOrigen"), ruta);
}

TEST_F(FrmExportaAFIPTest, AceptarEscribeElArchivoCadaVez) {
  // Two employees of 2019/10-1 with the same fund code 104356.
  Empleado("2019/10", 1, "20-00000001-1", "Nombre, CodigodeObraSocial", "'UNO', '104356'");
  Empleado("2019/10", 1, "20-00000002-1", "Nombre, CodigodeObraSocial", "'DOS', '104356'");
  Elegir(ruta);
  ui::prueba::Limpiar();
  Clic("Aceptar");
  ASSERT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Exportación Finalizado !!");
  EXPECT_EQ(ui::prueba::Mensajes().last().Icono(), int(ui::vbInformation));
  // Two lines of 465 bytes each.
  EXPECT_EQ(Contenido(ruta).size(), 2 * 465);
  EXPECT_EQ(Texto("LbRegistros"), "2");
  auto *pbar = f->findChild<QProgressBar *>("Pbar");
  // The progress maximum is the employee count plus one: 2 + 1 = 3. It is back at 0 once the
  // export ends.
  EXPECT_EQ(pbar->maximum(), 3);
  EXPECT_EQ(pbar->value(), 0);
  // The form stays open; a second export writes the file whole again.
  Sql("DELETE FROM Empleados WHERE CUIL = '20-00000002-1';");
  Clic("Aceptar");
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Exportación Finalizado !!");
  EXPECT_EQ(Contenido(ruta).size(), 465);
  EXPECT_EQ(Texto("LbRegistros"), "1");
  EXPECT_TRUE(f->isVisible());
}

TEST_F(FrmExportaAFIPTest, SinEmpleadosOValoresQueNoCabenNoSeEscribeNada) {
  // The target already holds "ANTERIOR", which every refused export must keep.
  ASSERT_TRUE(Escribir(ruta, "ANTERIOR"));
  Elegir(ruta);
  ui::prueba::Limpiar();
  Clic("Aceptar");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "No existen Empleados para Exportar");
  // The "no employees" notice has only an OK button.
  EXPECT_EQ(ui::prueba::Mensajes().last().Botones, int(ui::vbOKOnly));
  EXPECT_EQ(Contenido(ruta), "ANTERIOR");

  // An amount of a million in a 9-character field.
  Empleado("2019/10", 1, "20-00000001-1", "Nombre, CodigodeObraSocial, AF_ImporteAdicionalOS",
           "'GÓMEZ', '104356', 1000000");
  // 1000000 prints as "1000000.00", ten characters, one more than the field allows. The export is
  // refused with a critical message naming the CUIL, name, field, position and text.
  ui::prueba::Limpiar();
  Clic("Aceptar");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes().last().Icono(), int(ui::vbCritical));
  EXPECT_TRUE(ui::prueba::UltimoMensaje().contains(
      "20-00000001-1 GÓMEZ: AF_ImporteAdicionalOS (posición 238, 9 caracteres): \"1000000.00\""))
      << ui::prueba::UltimoMensaje().toStdString();
  EXPECT_EQ(Contenido(ruta), "ANTERIOR");
}

// Every locality of the shipped table, its zone two digits or a letter and
// a digit ("D5"), is exported: the line holds the zone as the table has it
// and the locality's text, and is 463 bytes and CR LF.
TEST_F(FrmExportaAFIPTest, CadaLocalidadDeLaTablaEntregadaSeExporta) {
  // Inserts one employee per row of the shipped locality table. Each CUIL is 20, the locality id
  // in 8 digits and 1, so id 123 gives 20-00000123-1 and a line starting "20000001231".
  Declaracion("2019/10", 1);
  Sql("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CodigodeObraSocial, "
      "AF_ProvinciaLocalidad) SELECT '" + QString(kEmpresa) + "', '2019/10', 1, "
      "printf('20-%08d-1', idLocalidadesGeograficas), 'LOCALIDAD ' || idLocalidadesGeograficas, "
      "'104356', idLocalidadesGeograficas FROM AF_LocalidadesGeograficas;");
  const int localidades = EnBase("SELECT COUNT(*) FROM AF_LocalidadesGeograficas").toInt();
  ASSERT_EQ(EnBase("SELECT COUNT(*) FROM AF_LocalidadesGeograficas WHERE CodigodeZona GLOB "
                   "'[A-Z][0-9]'").toInt(), 44);
  Elegir(ruta);
  ui::prueba::Limpiar();
  Clic("Aceptar");
  ASSERT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Exportación Finalizado !!");
  EXPECT_EQ(Texto("LbRegistros"), QString::number(localidades));
  const QByteArray contenido = Contenido(ruta);
  ASSERT_EQ(contenido.size(), localidades * 465);
  int conLetra = 0;
  for (int i = 0; i < localidades; ++i) {
    const QByteArray l = contenido.mid(i * 465, 465);
    // Every line ends with the final field "1" followed by CR LF.
    ASSERT_TRUE(l.endsWith("1\r\n")) << i;
    // Bytes 2 to 9 of the line are the 8 id digits taken from the CUIL, which give back the
    // locality row.
    const int id = l.mid(2, 8).toInt();
    SCOPED_TRACE(id);
    const QString zona = EnBase(QString("SELECT CodigodeZona FROM AF_LocalidadesGeograficas WHERE "
                                        "idLocalidadesGeograficas = %1").arg(id)).toString();
    const QString texto = EnBase(QString("SELECT ProvinciaLocalidad FROM AF_LocalidadesGeograficas "
                                         "WHERE idLocalidadesGeograficas = %1").arg(id)).toString();
    // The zone sits in bytes 51 to 52 exactly as the table has it. An empty zone is written as
    // "01".
    EXPECT_EQ(l.mid(51, 2), zona.isEmpty() ? QByteArray("01") : zona.toLatin1());
    // The locality's text sits in bytes 138 to 187, converted to Windows-1252 and padded or cut to
    // 50 bytes.
    EXPECT_EQ(l.mid(138, 50), texto::AWindows1252(texto).leftJustified(50, ' ', true));
    if (!zona.isEmpty() && zona.front().isLetter()) ++conLetra;
  }
  EXPECT_EQ(conLetra, 44);
}

// A CR, an LF, a tab or another control character in a name, a locality's
// text or a fund code is written as a blank: every line stays 463 bytes and
// CR LF, and the file reads back one row per employee.
TEST_F(FrmExportaAFIPTest, UnCaracterDeControlSeEscribeComoBlanco) {
  // Locality 9001 with an LF inside its text.
  Sql("INSERT INTO AF_LocalidadesGeograficas (idLocalidadesGeograficas, Desde, Hasta, "
      "ProvinciaLocalidad, CodigodeZona) VALUES (9001, '000000', '999999', 'CAPITAL' || char(10) || "
      "'NORTE', '05');");
  // Ana's name holds CR LF and her fund code ends in CR. Luis's name holds a tab, a CR and the
  // characters 1, 127 and 129.
  Empleado("2019/10", 1, "20-00000001-1", "Nombre, CodigodeObraSocial, AF_ProvinciaLocalidad",
           "'ANA' || char(13, 10) || 'PEREZ', '10435' || char(13), 9001");
  Empleado("2019/10", 1, "20-00000002-1", "Nombre, CodigodeObraSocial",
           "'LUIS' || char(9) || 'GOMEZ' || char(13) || char(1) || char(127) || char(129), '104356'");
  Elegir(ruta);
  ui::prueba::Limpiar();
  Clic("Aceptar");
  ASSERT_EQ(ui::prueba::UltimoMensaje(), "Proceso de Exportación Finalizado !!");
  const QByteArray contenido = Contenido(ruta);
  ASSERT_EQ(contenido.size(), 2 * 465);
  // Splitting two CR LF lines on LF gives two lines and an empty tail.
  QList<QByteArray> lineas = contenido.split('\n');
  ASSERT_EQ(lineas.size(), 3);
  QHash<QByteArray, QByteArray> porCuil;
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(lineas[i].size(), 464);
    ASSERT_TRUE(lineas[i].endsWith('\r'));
    // Lines are keyed by their first 11 bytes, the CUIL without hyphens, so the test does not
    // depend on export order.
    porCuil.insert(lineas[i].left(11), lineas[i]);
  }
  const QByteArray ana = porCuil.value("20000000011"), luis = porCuil.value("20000000021");
  // The CR and the LF each become one blank, which gives two blanks between ANA and PEREZ.
  EXPECT_EQ(ana.mid(11, 30), QByteArray("ANA  PEREZ").leftJustified(30, ' '));
  // The fund code is bytes 61 to 66, and its trailing CR is written as a blank.
  EXPECT_EQ(ana.mid(61, 6), "10435 ");
  EXPECT_EQ(ana.mid(138, 50), QByteArray("CAPITAL NORTE").leftJustified(50, ' '));
  // The tab becomes one blank, and the four characters after GOMEZ become four blanks.
  EXPECT_EQ(luis.mid(11, 30), QByteArray("LUIS GOMEZ    ").leftJustified(30, ' '));
  EXPECT_NO_THROW(archivo_afip::LeerArchivoSicoss(ruta));
}

}  // namespace
}  // namespace prueba
