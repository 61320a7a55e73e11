/*
 * These tests cover the SICOSS import form for kEmpresa's 2019/10-0 declaration. The fixture
 * builds and shows the form and seeds two employees, QUEDA and SE VA. An accepted file is merged
 * into the roster: employees in the file are updated or added, employees not in the file are
 * deleted, and lines of another activity (048) are ignored. A refused file, whatever the reason,
 * leaves every roster row as it was and shows one critical message. The tests answer the chooser
 * through the message seam, check the message texts in order, and count roster rows.
 */
#include "BaseAFIP.h"
#include "core/NominaDeDeclaracion.h"
#include "core/SvrDatos.h"
#include "payroll_files/ui/FrmImportarSIJP.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Acotado.h"

#include <QDir>
#include <cstdio>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace prueba {
namespace {

class FrmImportarSIJPTest : public BaseAFIP {
 protected:
  void SetUp() override {
    BaseAFIP::SetUp();
    ContextoDJ ctx;
    ctx.cCuit = kEmpresa;
    ctx.cNombre = "PEÑA SRL";
    ctx.cPeriodo = "2019/10";
    f = std::make_unique<FrmImportarSIJP>(gSvrDatos(), ctx);
    f->Cargar();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    Empleado("2019/10", 0, "20-00000001-1", "Nombre", "'QUEDA'");
    Empleado("2019/10", 0, "20-00000002-1", "Nombre", "'SE VA'");
  }
  void TearDown() override {
    f.reset();
    BaseAFIP::TearDown();
  }
  // Unlike the export tests, the button must also be enabled, so a disabled "Aceptar" fails here
  // instead of clicking nothing.
  void Clic(const char *boton) {
    auto *b = f->findChild<QPushButton *>(boton);
    ASSERT_TRUE(b && b->isVisible() && b->isEnabled()) << boton;
    QTest::mouseClick(b, Qt::LeftButton);
  }
  QString Texto(const char *etiqueta) { return f->findChild<QLabel *>(etiqueta)->text(); }
  // Message texts in the order they were shown.
  QStringList Textos() {
    QStringList r;
    for (const auto &m : ui::prueba::Mensajes()) r << m.Texto;
    return r;
  }
  void Elegir(const QString &ruta) {
    ui::prueba::SiguienteArchivo(ruta);
    Clic("Command3");
  }
  std::unique_ptr<FrmImportarSIJP> f;
};

TEST_F(FrmImportarSIJPTest, AceptarSinElegirArchivoNoCambiaNada) {
  EXPECT_EQ(f->windowTitle(), "Importacion Archivo SICOS.");
  EXPECT_EQ(Texto("LbEmpresa"), QString(kEmpresa) + " PEÑA SRL");
  EXPECT_EQ(Texto("lbPeriodo"), "2019/10-0");
  // Before a file is chosen, LbOrigen holds the home folder itself, which is not a file.
  const QString inicio = QDir::toNativeSeparators(QDir::homePath());
  EXPECT_EQ(Texto("LbOrigen"), inicio);
  Clic("Aceptar");
  // The missing file gives two messages: the plain "does not exist" with OK only, then a critical
  // "no data" message.
  EXPECT_EQ(Textos(), (QStringList{"No existe el archivo " + inicio, "No Hay Datos Para Procesar"}));
  EXPECT_EQ(ui::prueba::Mensajes()[0].Botones, int(ui::vbOKOnly));
  EXPECT_EQ(ui::prueba::Mensajes()[1].Icono(), int(ui::vbCritical));
  EXPECT_EQ(Filas("2019/10"), 2);
  // A cancelled chooser keeps the path.
  Elegir(QString());
  EXPECT_EQ(Texto("LbOrigen"), inicio);
}

TEST_F(FrmImportarSIJPTest, DosImportacionesSeguidasEnElMismoFormulario) {
  const QString primero = trabajo.archivo("primero.txt"), segundo = trabajo.archivo("segundo.txt");
  // Employee 01 is updated, 03 is new, and 04 has activity 048 and is skipped. Employee 02 is not
  // in the file, so it is deleted, which leaves two rows.
  ASSERT_TRUE(Escribir(primero, LineaEmpleado("20000000011", "QUEDA CAMBIADO") + "\r\n" +
                                    LineaEmpleado("20000000031", "NUEVA") + "\r\n" +
                                    LineaEmpleado("20000000041", "OTRA ACTIVIDAD", "048") + "\r\n"));
  ASSERT_TRUE(Escribir(segundo, LineaEmpleado("20000000031", "NUEVA DE NUEVO") + "\r\n"));
  Elegir(primero);
  EXPECT_EQ(Texto("LbOrigen"), QDir::toNativeSeparators(primero));
  Clic("Aceptar");
  EXPECT_EQ(Textos(), QStringList{"Proceso Finalizado !!!"});
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), int(ui::vbInformation));
  auto *pbar = f->findChild<QProgressBar *>("Pbar");
  EXPECT_EQ(pbar->maximum(), 3);  // two kept lines, plus one
  EXPECT_EQ(pbar->value(), 0);
  EXPECT_EQ(Filas("2019/10"), 2);
  // The added employee is marked as coming from the AFIP import.
  EXPECT_TRUE(EnBase("SELECT ControlImportacionAFIP FROM Empleados WHERE CUIL = '20-00000003-1'").toBool());

  ui::prueba::Limpiar();
  // The same form imports again. Only employee 03 remains, and Aceptar stays enabled after both
  // imports.
  Elegir(segundo);
  Clic("Aceptar");
  EXPECT_EQ(Textos(), QStringList{"Proceso Finalizado !!!"});
  EXPECT_EQ(Filas("2019/10"), 1);
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empleados").toString().trimmed(), "NUEVA DE NUEVO");
  EXPECT_TRUE(f->findChild<QPushButton *>("Aceptar")->isEnabled());
}

TEST_F(FrmImportarSIJPTest, UnArchivoConLetrasEnUnCodigoSeRechaza) {
  const QString ruta = trabajo.archivo("malo.txt");
  QByteArray mala = LineaEmpleado("20000000011", "MALA");
  // Bytes 44 and 45, counted from 0, are positions 45 and 46 in the message, counted from 1.
  mala.replace(44, 2, "1X");
  ASSERT_TRUE(Escribir(ruta, LineaEmpleado("20000000031", "BUENA") + "\n" + mala + "\n"));
  Elegir(ruta);
  Clic("Aceptar");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje().toStdString(),
            QString("No se puede importar el archivo " + ruta +
             ": en la línea 2 el campo CodigodeSituacion (posiciones 45 a 46) tiene \"1X\", que "
             "no es un número. No se cambió la nómina.")
                .toStdString());
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), int(ui::vbCritical));
  // The good first line is not merged either: the whole file is refused.
  EXPECT_EQ(Filas("2019/10"), 2);

  // A file without a line of the union's activities.
  ASSERT_TRUE(Escribir(ruta, LineaEmpleado("20000000031", "OTRA", "048") + "\r\n"));
  // The rewritten file keeps the same path, so "Aceptar" reads it without choosing it again. No
  // line is of the union's activities, so nothing is processed.
  ui::prueba::Limpiar();
  Clic("Aceptar");
  EXPECT_EQ(Textos(), QStringList{"No Hay Datos Para Procesar"});
  EXPECT_EQ(Filas("2019/10"), 2);
}

// A file whose lines end with CR alone, or with a mix of ends, is merged
// whole: every employee of the file is in the roster and only those not in
// the file are deleted.
TEST_F(FrmImportarSIJPTest, UnArchivoConFinesDeLineaCROMezcladosSeImportaEntero) {
  const QString ruta = trabajo.archivo("nomina.txt");
  const QByteArray uno = LineaEmpleado("20000000011", "QUEDA CAMBIADO"),
                   tres = LineaEmpleado("20000000031", "TRES"),
                   cuatro = LineaEmpleado("20000000041", "CUATRO");
  // The first file ends every line with CR alone. The second mixes LF, CR and CR LF. The trace
  // shows 0 and 2 LFs.
  const QByteArray contenidos[] = {uno + "\r" + tres + "\r" + cuatro + "\r",
                                   uno + "\n" + tres + "\r" + cuatro + "\r\n"};
  for (const QByteArray &contenido : contenidos) {
    SCOPED_TRACE(contenido.count('\n'));
    // Each round reseeds the two employees so both files start from the same roster.
    Sql("DELETE FROM Empleados;");
    Empleado("2019/10", 0, "20-00000001-1", "Nombre", "'QUEDA'");
    Empleado("2019/10", 0, "20-00000002-1", "Nombre", "'SE VA'");
    ASSERT_TRUE(Escribir(ruta, contenido));
    ui::prueba::Limpiar();
    Elegir(ruta);
    Clic("Aceptar");
    EXPECT_EQ(Textos(), QStringList{"Proceso Finalizado !!!"});
    QStringList filas;
    // Reads four rows in CUIL order. The fourth must come back empty, which shows exactly three
    // rows: 01 updated, 03 and 04 added, 02 deleted.
    for (int i = 0; i < 4; ++i)
      filas << EnBase(QString("SELECT CUIL || '|' || trim(Nombre) FROM Empleados ORDER BY CUIL "
                              "LIMIT 1 OFFSET %1").arg(i)).toString();
    EXPECT_EQ(filas, (QStringList{"20-00000001-1|QUEDA CAMBIADO", "20-00000003-1|TRES",
                                  "20-00000004-1|CUATRO", ""}));
  }
}

// A file refused, whether at its first line or its last, or before it is
// opened, leaves every roster row as it was: one message, nothing merged.
// Each import runs in a child process killed past ten seconds and failing
// past 128 MiB more (started afresh: the form's process has threads).
TEST_F(FrmImportarSIJPTest, UnArchivoRechazadoNoCambiaLaNomina) {
  // Each EXPECT_EXIT child is started afresh under this style instead of being forked from the
  // threaded process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Adds an employee with more fields, and one in 2019/09 that must survive a 2019/10 import, for
  // four rows in all.
  Empleado("2019/10", 0, "20-00000003-1", "Nombre, RemuneracionTotal, Sindicato", "'TRES', 1234.5, 0");
  Empleado("2019/09", 0, "20-00000002-1", "Nombre", "'OTRO PERIODO'");
  const QStringList antes = Nominas();
  ASSERT_EQ(antes.size(), 4);
  const QByteArray uno = LineaEmpleado("20000000011", "UNO"), tres = LineaEmpleado("20000000031", "TRES");
  // The third line carries a byte 0 at offset 100 and has no line end.
  QByteArray nul = tres;
  nul[100] = '\0';
  Hostiles h;
  ASSERT_TRUE(CrearHostiles(h));
  // Builds the message tail for a path that is not a regular file, with `que` naming what the path
  // is.
  const auto comun = [](const char *que) -> QString {
    return ": no es un archivo común sino " + QString::fromUtf8(que) +
           "; elija el archivo de texto de la nómina que genera SICOSS. No se cambió la nómina.";
  };
  const QString elija = ": elija el archivo de texto de la nómina que genera SICOSS. No se cambió la nómina.";
  struct Caso {
    QString ruta;
    QByteArray contenido;  // written to `ruta` when given
    QString mensaje;       // after "No se puede importar el archivo " and the path
  } casos[] = {
      {trabajo.archivo("utf8.txt"),
       uno + "\r\n" + LineaEmpleado("20000000021", "PE\xC3\x91" "A") + "\r\n" + tres + "\r\n",
       ". Línea 2: el archivo está guardado en UTF-8. Guárdelo como texto de Windows (ANSI) y vuelva "
       "a importarlo. No se cambió la nómina."},
      {trabajo.archivo("larga.txt"), uno + "\r" + tres + "\r" + tres.leftJustified(1100, ' ') + "\r",
       ". Línea 3: la línea tiene más de 1024 caracteres; el archivo no es un archivo de nómina" + elija},
      {trabajo.archivo("nul.txt"), uno + "\r\n" + tres + "\r\n" + nul,
       ". Línea 3: la línea tiene caracteres que no son texto (código 0); el archivo no es un "
       "archivo de nómina" + elija},
      {h.cero, {}, comun("un dispositivo")},
      {h.tuberia, {}, comun("una tubería")},
      // A folder named as the file the export writes.
      {h.carpeta, {}, comun("una carpeta")},
      {h.enorme, {}, ". Línea 1: la línea tiene más de 1024 caracteres; el archivo no es un archivo de "
                   "nómina" + elija},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.ruta.toStdString());
    if (!c.contenido.isEmpty()) {
      ASSERT_TRUE(Escribir(c.ruta, c.contenido));
    }
    ui::prueba::Limpiar();
    Elegir(c.ruta);
    // The child bounds itself to 10 seconds and 128 << 20 bytes (128 MiB), clicks "Aceptar", and
    // checks the single critical message and the unchanged roster. It prints what it saw to
    // stderr, and its exit code carries the result. The parent requires exit code 0.
    EXPECT_EXIT(
        {
          Acotar(10, size_t(128) << 20);
          Clic("Aceptar");
          const QString esperado = "No se puede importar el archivo " + c.ruta + c.mensaje;
          const bool mensaje = Textos() == QStringList{esperado} &&
                               ui::prueba::Mensajes()[0].Icono() == int(ui::vbCritical);
          const bool nomina = Nominas() == antes;
          std::fprintf(stderr, "%s\nnomina %s\n", qPrintable(Textos().join('\n')),
                       nomina ? "igual" : "cambiada");
          TerminarHijo(mensaje && nomina);
        },
        ::testing::ExitedWithCode(0), "");
  }
  // After every case, the parent's view of the roster is still the four rows it started with.
  EXPECT_EQ(Nominas(), antes);
}

// The declaration the form was opened from was deleted by another program:
// "Aceptar" writes nothing and shows the roster form's message alone.
TEST_F(FrmImportarSIJPTest, UnaDeclaracionBorradaPorOtroProgramaNoRecibeLaNomina) {
  const QString archivo = trabajo.archivo("nomina.txt");
  ASSERT_TRUE(Escribir(archivo, LineaEmpleado("20000000011", "QUEDA CAMBIADO") + "\r\n"));
  // Deletes the declaration and its 2019/10 employees in one transaction, as another program
  // would, after the form was loaded.
  Sql(QString("BEGIN; DELETE FROM Empleados WHERE CUIT = '%1' AND Periodo = '2019/10'; "
              "DELETE FROM DeclaracionesJuradas WHERE CUIT = '%1' AND Periodo = '2019/10'; COMMIT;")
          .arg(kEmpresa));
  Elegir(archivo);
  Clic("Aceptar");
  // Only the roster form's message is shown, and no employee row is written for the deleted
  // declaration.
  EXPECT_EQ(Textos(), QStringList{kMsgDeclaracionEliminada});
  EXPECT_EQ(Filas("2019/10"), 0);
}

}  // namespace
}  // namespace prueba
