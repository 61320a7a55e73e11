// The import form driven as a user drives it: opened by the declarations
// form's launcher, options and "&Examinar" choose the file, "&Aceptar" runs
// the import once and the message comes through the message seam.
#include "BaseImportacion.h"
#include "core/SvrDatos.h"
#include "payroll_files/ui/FrmImportarDJXXX.h"
#include "platform/ui/Mensajes.h"
#include "shell/Lanzador.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <stdexcept>

namespace prueba {
namespace {

// Registers FrmImportarDJXXX with the data server before each test, so the launcher can build the
// form by its window id.
class FormularioTest : public BaseImportacion {
 protected:
  void SetUp() override {
    BaseImportacion::SetUp();
    ui::prueba::Activar(true);
    ui::prueba::Limpiar();
    RegistrarFrmImportarDJXXX(gSvrDatos());
  }
  void TearDown() override {
    ui::prueba::Limpiar();
    BaseImportacion::TearDown();
  }

  // Opens the form through the launcher for ACME's 2019/09-0 and runs
  // `prueba` on it; true when the closing action ran after it closed.
  bool Abrir(const std::function<void(QDialog *)> &prueba) {
    // Abrir builds a declaration context for kEmpresa, 2019/09 sequence 0, and queues `prueba` to
    // run inside the form once the launcher shows it. If the form is still visible afterwards, it
    // is cancelled so MostrarModal returns. `abierto` checks that the handler ran at all. The
    // return value reports whether the closing callback ran.
    ContextoDJ ctx;
    ctx.cCuit = kEmpresa;
    ctx.cNombre = "ACME SA";
    ctx.cPeriodo = "2019/09";
    bool abierto = false, cerrado = false;
    ui::prueba::SiguienteDialogo([&](QDialog *d) {
      abierto = true;
      EXPECT_EQ(d->objectName(), "FrmImportarDJXXX");
      EXPECT_TRUE(qobject_cast<FrmImportarDJXXX *>(d));
      prueba(d);
      // Without this click the modal call would not return and the test would hang.
      if (d->isVisible()) Clic(d, "Cancelar");
    });
    Lanzador().MostrarModal(ventanas::FrmImportarDJXXX, nullptr, ctx, [&] { cerrado = true; });
    EXPECT_TRUE(abierto);
    return cerrado;
  }
  // Finds a child control by object name. When it is missing, it records a failure that names the
  // control, so a missing widget shows up by name in the test output.
  template <class T = QWidget>
  static T *Control(QDialog *d, const char *nombre) {
    T *w = d->findChild<T *>(nombre);
    EXPECT_TRUE(w) << nombre;
    return w;
  }
  static QString Texto(QDialog *d, const char *nombre) {
    return Control<QLabel>(d, nombre)->text();
  }
  static void Clic(QDialog *d, const char *nombre) {
    // Clicks 6 pixels from the left edge at half height. That point lies inside the widget
    // whatever its width, and for a radio button it is near the indicator.
    QWidget *w = Control(d, nombre);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
  }
  // "&Examinar" answered with `ruta` ("" cancels).
  static void Examinar(QDialog *d, const QString &ruta) {
    // The empty path stands for a cancelled chooser, and the form must then keep its current path.
    ui::prueba::SiguienteArchivo(ruta);
    Clic(d, "Command3");
  }
  static QString Predeterminada(const char *extension) {
    // The default path the form shows for each option: DJKOLT.<extension> in the home folder, with
    // native separators.
    return QDir::toNativeSeparators(QDir::home().filePath(QString("DJKOLT.") + extension));
  }
};

TEST_F(FormularioTest, OpensWithTheDeclarationAndChoosesTheFile) {
  const bool cerrado = Abrir([&](QDialog *d) {
    EXPECT_EQ(d->windowTitle(), "Importación de Archivos DJKOLT.XXX");
    EXPECT_EQ(Texto(d, "LbEmpresa"), QString(kEmpresa) + " ACME SA");
    EXPECT_EQ(Texto(d, "LbPeriodo"), "2019/09-0");
    // LbRegistros is empty before any import.
    EXPECT_EQ(Texto(d, "LbRegistros"), "");
    EXPECT_TRUE(Control<QRadioButton>(d, "Opt007")->isChecked());
    EXPECT_EQ(Texto(d, "LbOrigen"), Predeterminada("007"));
    EXPECT_TRUE(Control<QPushButton>(d, "Aceptar")->isEnabled());
    // These controls only need to exist; their text is not checked.
    for (const char *nombre : {"Label8", "Label1", "Label5", "Label2", "Pbar"}) Control(d, nombre);

    // Each option resets LbOrigen to its own default file.
    Clic(d, "Opt008");
    EXPECT_EQ(Texto(d, "LbOrigen"), Predeterminada("008"));
    Clic(d, "Optcsv");
    EXPECT_EQ(Texto(d, "LbOrigen"), Predeterminada("csv"));
    Examinar(d, "/datos/nomina/DJKOLT.CSV");
    EXPECT_EQ(Texto(d, "LbOrigen"), "/datos/nomina/DJKOLT.CSV");
    Examinar(d, "");  // cancelled: the path stays
    EXPECT_EQ(Texto(d, "LbOrigen"), "/datos/nomina/DJKOLT.CSV");
    // Choosing an option again drops the path picked with "&Examinar" and goes back to the
    // default.
    Clic(d, "Opt007");
    EXPECT_EQ(Texto(d, "LbOrigen"), Predeterminada("007"));
    EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  });
  // Cancelling still runs the closing action, and the roster stays the same two CUILs as before.
  EXPECT_TRUE(cerrado);
  EXPECT_EQ(Nomina(), "20-11111111-2 20-33333333-4");
}

TEST_F(FormularioTest, AcceptImportsOnceAndReportsTheEnd) {
  Familiar hijo;
  const QString ruta =
      Archivo(Unir({Linea007(Empleado()), Linea007(hijo)}), "nomina.007");
  Abrir([&](QDialog *d) {
    // The file holds one employee with default data and one family member.
    Examinar(d, ruta);
    Clic(d, "Aceptar");
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    const ui::MensajeMostrado m = ui::prueba::Mensajes().first();
    EXPECT_EQ(m.Texto, "Proceso Finalizado !!!");
    EXPECT_EQ(m.Icono(), int(ui::vbInformation));
    // After one import, Aceptar is disabled, the progress bar is back at 0 and the record count is
    // cleared.
    EXPECT_FALSE(Control<QPushButton>(d, "Aceptar")->isEnabled());
    EXPECT_EQ(Control<QProgressBar>(d, "Pbar")->value(), 0);
    EXPECT_EQ(Texto(d, "LbRegistros"), "");
  });
  // The roster now holds only the file's employee, 20-22222222-3, which is the default Empleado's
  // CUIL.
  EXPECT_EQ(Nomina(), "20-22222222-3");
  EXPECT_EQ(Cuenta("SELECT count(*) FROM Familiares"), 1);  // the member was already there
}

// A missing file is the plain message; every refusal of a file, whatever
// refuses it, the critical one, saying what to do.
TEST_F(FormularioTest, MessagesLeaveTheRosterAndAcceptStaysDisabled) {
  // Each case names the path given to "&Examinar", the one message expected and its icon. Icon 0
  // means the plain message with no icon.
  const QByteArray linea = Linea007(Empleado());
  const QString carpetaElegida = carpeta.archivo("DJKOLT.007");
  // Creates a folder where the chosen file would be, to test a path that is not a regular file.
  ASSERT_TRUE(QDir().mkdir(carpetaElegida));
  const QString elija = "elija el archivo DJKOLT que entrega el sistema de liquidación.";
  struct Caso {
    const char *nombre;
    QString ruta;
    QString mensaje;
    int icono;
  } casos[] = {
      {"missing", carpeta.archivo("NO.007"), "No existe el archivo selecionado", 0},
      {"folder", carpetaElegida,
       "No se puede importar el archivo " + carpetaElegida + ": no es un archivo común sino una carpeta; " + elija,
       int(ui::vbCritical)},
      {"duplicate", Archivo(Unir({linea, linea}), "doble.007"),
       "Línea 2: el CUIL 20-22222222-3 ya figura en la línea 1: un empleado no puede estar dos "
       "veces en la nómina.",
       int(ui::vbCritical)},
      {"empty", Archivo(QByteArray(), "vacio.007"),
       "El archivo no tiene líneas de empleados: la nómina no se cambió.", int(ui::vbCritical)},
      {"UTF-8", Archivo(Unir({"20222222223\xC3\xB1"}), "utf8.007"),
       "Línea 1: el archivo está guardado en UTF-8. Guárdelo como texto de Windows (ANSI) y "
       "vuelva a importarlo.",
       int(ui::vbCritical)},
      {"Ctrl-Z", Archivo(Unir({linea, "\x1A", linea}), "ctrlz.007"),
       "Línea 2: la línea tiene el carácter de fin de archivo Ctrl-Z (código 26) antes del final del archivo: "
       "bórrelo con un editor de texto y vuelva a importarlo.",
       int(ui::vbCritical)},
      {"long line", Archivo(Unir({linea, QByteArray(5000, 'x')}), "larga.007"),
       "Línea 2: la línea tiene más de 4096 caracteres; el archivo no es un archivo de nómina: " + elija,
       int(ui::vbCritical)},
  };
  // Each case opens a fresh form and clears earlier messages, so the message count starts at zero.
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    ui::prueba::Limpiar();
    Abrir([&](QDialog *d) {
      Examinar(d, c.ruta);
      Clic(d, "Aceptar");
      ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
      EXPECT_EQ(ui::prueba::Mensajes().first().Texto, c.mensaje);
      EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), c.icono);
      EXPECT_FALSE(Control<QPushButton>(d, "Aceptar")->isEnabled());
      // Another click does nothing: one import per opening.
      Clic(d, "Aceptar");
      EXPECT_EQ(ui::prueba::Mensajes().size(), 1);
    });
    // No refusal touches the roster: it keeps the two CUILs it had before.
    EXPECT_EQ(Nomina(), "20-11111111-2 20-33333333-4");
  }
}

// Employee lines whose CUIL fails the check digit are left out, and the end
// message says how many and which (line, CUIL and name: the first 30, then
// how many more); the other lines replace the roster. What a file leaves
// out on purpose (a family member without a document, a .csv row of another
// kind) is not told.
TEST_F(FormularioTest, TheEndMessageNamesTheEmployeesLeftOut) {
  // Builds employee i with a document searched upward from 30000000 + 10 × i. Each candidate for
  // which CuilValido throws is skipped until one yields a CUIL. For example, i = 3 starts at
  // 30000030. When `valido` is false, the last digit of the 11-digit CUIL is raised by one mod 10
  // (9 becomes 0). The check digit no longer matches, so the line must be left out.
  const auto empleado = [](int i, bool valido) {
    Empleado e;
    // Documents whose CUIL has a check digit, ten apart.
    e.cuil.clear();
    for (int documento = 30000000 + 10 * i; e.cuil.isEmpty(); ++documento) {
      try {
        e.cuil = CuilValido("20", QByteArray::number(documento));
        e.nroDoc = QByteArray::number(documento);
      } catch (const std::invalid_argument &) {
      }
    }
    if (!valido) e.cuil[10] = char('0' + (e.cuil[10] - '0' + 1) % 10);
    e.nombre = "EMPLEADO " + QByteArray::number(i);
    return e;
  };
  Familiar sinDocumento;
  sinDocumento.nroDoc = "00000000";
  struct Caso {
    const char *opcion;
    // 007 with no bad lines, 008 with one, and csv with 40. Forty exceeds the 30 the message
    // lists, so the csv case also tests "y 10 más".
    int malos;  // bad lines, after two good ones
  } casos[] = {{"Opt007", 0}, {"Opt008", 1}, {"Optcsv", 40}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.opcion);
    const bool csv = QByteArray(c.opcion) == "Optcsv";
    QList<QByteArray> lineas;
    if (csv) lineas << kCabeceraCsv;
    QString buenos, lista;
    // Employees 0 and 1 are valid, all later ones are invalid. `lista` collects only the first 30
    // bad ones, i = 2 to 31.
    for (int i = 0; i < 2 + c.malos; ++i) {
      const Empleado e = empleado(i, i < 2);
      lineas << (csv ? FilaCsv(CamposCsv(e)) : QByteArray(c.opcion) == "Opt007" ? Linea007(e) : Linea008(e));
      if (i < 2) buenos += (buenos.isEmpty() ? "" : " ") + ConGuiones(e.cuil);
      else if (i < 2 + 30)
        lista += QString("\nLínea %1: %2 EMPLEADO %3").arg(lineas.size()).arg(ConGuiones(e.cuil)).arg(i);
    }
    // Adds a line the file leaves out on purpose and that must not be reported. In csv it is a row
    // whose field 1 is "1", even though its CUIL is invalid. Otherwise it is a family member with
    // document 00000000.
    if (csv) {
      QList<QByteArray> otraFila = CamposCsv(empleado(99, false));
      otraFila[1] = "1";
      lineas << FilaCsv(otraFila);
    } else {
      lineas << Linea007(sinDocumento);
    }
    // `c.opcion + 3` skips "Opt", giving the extension "007", "008" or "csv".
    const QString ruta = Archivo(Unir(lineas), QString("nomina.%1").arg(c.opcion + 3));
    QString esperado = "Proceso Finalizado !!!";
    // With one bad line the message is singular. With 40 it lists 30 of them, adds the remainder
    // count and switches to the plural wording.
    if (c.malos == 1)
      esperado += "\n\n1 línea de empleado no se importó porque su CUIL no es válido (el dígito verificador no "
                  "corresponde):" +
                  lista + "\nCorrija el CUIL en el archivo y vuelva a importarlo, o cargue el empleado en la nómina.";
    if (c.malos == 40)
      esperado += "\n\n40 líneas de empleados no se importaron porque su CUIL no es válido (el dígito verificador "
                  "no corresponde):" +
                  lista + "\ny 10 más.\nCorrija los CUIL en el archivo y vuelva a importarlo, o cargue los "
                  "empleados en la nómina.";
    ui::prueba::Limpiar();
    Abrir([&](QDialog *d) {
      Clic(d, c.opcion);
      Examinar(d, ruta);
      Clic(d, "Aceptar");
      ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
      EXPECT_EQ(ui::prueba::Mensajes().first().Texto, esperado);
      // Any line left out turns the information icon into an exclamation.
      EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), int(c.malos ? ui::vbExclamation : ui::vbInformation));
    });
    EXPECT_EQ(Nomina(), buenos);
  }
}

}  // namespace
}  // namespace prueba
