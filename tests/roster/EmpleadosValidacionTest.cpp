// The roster's field checks driven as a user drives them: a field is typed
// and left with Tab, and what the user sees (the message, its title and icon,
// where the focus stays) and what the check changed (its mark, other
// fields, the tab in front) is read back.
#include "Empleados.h"

#include "core/SvrDatos.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "roster/ui/ValidacionEmpleados.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace prueba;

namespace {

// The tab that shows a text field.
int SolapaDeCampo(int i) {
  static const QList<int> general = {0, 1, 2, 3, 4, 5, 6, 12, 13, 14, 15, 16, 17, 18, 19};
  static const QList<int> declaracion = {9, 11, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34};
  if (general.contains(i)) return 0;
  return declaracion.contains(i) ? 1 : 3;
}

enum class Marca { Puesta, Quitada, Igual };

struct Caso {
  const char *nombre;
  const char *periodo;
  bool nuevo;  // false: the first row of ACME's roster, browsed
  QList<QPair<int, QString>> antes;  // fields the program fills first
  int indice;
  QString texto;
  bool puesto;  // the text is set by the program (an imported value), not typed
  QString mensaje;  // empty: no message
  QString titulo;
  Marca marca;
  QList<QPair<int, QString>> despues;
  int calcula = -1;  // 1: the contributions were computed (shown), 0: not; -1: not looked at
};

const QString kDatoNombre = "El Dato ingresado en : Nombre es Incorrecto ";

class ChequeosTest : public EmpleadosTest {
 protected:
  // Runs `prueba` on a new employee of the empty roster whose CUIL is typed
  // (and checked as the user goes on to another field).
  void EnFilaNueva(const std::function<void()> &prueba) {
    Declaracion d;
    d.cuit = kSinNomina;
    ASSERT_TRUE(Abrir(d, [&] {
      Clic("Nuevo");
      Escribir(Campo(12), "20555555556");
      prueba();
    }));
  }
};

}  // namespace

TEST_F(EmpleadosTest, ChequeosDeLosCamposDeTexto) {
  using M = Marca;
  const QString sexo = empleados::kMensajeSexo;
  const QString acuerdo = empleados::kMensajeAcuerdo;
  const QString dias = empleados::kMensajeDias;
  const Caso casos[] = {
      {"browsing checks nothing", "2024/05", false, {{2, ""}}, 2, "", true, "", "", M::Igual, {}},
      {"empty postal code", "2024/05", true, {}, 4, "", false, "", "", M::Puesta, {}},
      {"empty name", "2024/05", true, {}, 2, "", false, kDatoNombre, "Selecionar Nombre", M::Quitada, {}},
      {"sex m typed", "2024/05", true, {}, 17, "m", false, "", "", M::Puesta, {{17, "M"}}},
      {"sex m stored", "2024/05", true, {}, 17, "m", true, sexo, "Selecionar Sexo", M::Quitada, {}},
      {"sex F", "2024/05", true, {}, 17, "F", false, "", "", M::Puesta, {}},
      {"31 days", "2024/05", true, {}, 37, "31", false, "", "", M::Puesta, {}},
      {"32 days", "2024/05", true, {}, 38, "32", false, dias, "ERROR Ingreso de Datos.", M::Quitada, {}},
      {"0 days", "2024/05", true, {}, 39, "0", false, "", "", M::Puesta, {}},
      {"condition in the list", "2024/05", true, {}, 31, "1", false, "", "", M::Puesta, {}},
      {"condition not in the list", "2024/05", true, {}, 31, "999", false, "", "", M::Quitada, {}},
      {"union base below the agreement", "2020/03", true, {{34, "100"}}, 11, "99,99", false, acuerdo,
       "Tarvine", M::Igual, {}},
      {"union base at the agreement", "2020/03", true, {{34, "100"}}, 11, "100", false, "", "",
       M::Puesta, {}},
      {"health base below the agreement", "2021/07", true, {{34, "100"}, {11, "50"}}, 28, "500",
       false, acuerdo, "Tarvine", M::Igual, {}},
      {"before the agreement", "2020/02", true, {{34, "100"}}, 11, "99,99", false, "", "", M::Puesta, {}},
      {"after the agreement", "2021/08", true, {{34, "100"}}, 11, "99,99", false, "", "", M::Puesta, {}},
      {"no agreement amount", "2020/03", true, {{34, "0"}}, 11, "99,99", false, "", "", M::Puesta, {}},
      {"health base 239.99", "2024/05", true, {{29, "7"}, {52, "5"}}, 28, "239,99", false, "", "",
       M::Puesta, {{29, "0,00"}, {52, "5,00"}, {50, "239,99"}, {56, "239,99"}}},
      {"health base 240", "2024/05", true, {{29, "7"}, {52, "5"}}, 28, "240", false, "", "", M::Puesta,
       {{29, "0,00"}, {52, "0,00"}, {50, "240,00"}, {56, "240,00"}}},
      {"health base before 2009/02", "2009/01", true, {}, 28, "500", false, "", "", M::Puesta,
       {{11, "500,00"}}},
      {"health base from 2009/02", "2009/02", true, {{11, "300"}}, 28, "500", false, "", "", M::Puesta,
       {{11, "300,00"}}},
      {"health base of tab 3", "2024/05", true, {{52, "5"}, {56, "1"}}, 50, "300", false, "", "",
       M::Puesta, {{28, "300,00"}, {52, "0,00"}, {56, "1,00"}}},
      {"total to its twin", "2024/05", true, {}, 27, "1500", false, "", "", M::Puesta, {{46, "1500,00"}}},
      {"twin to the total", "2024/05", true, {}, 46, "1600", false, "", "", M::Puesta, {{27, "1600,00"}}},
      {"remuneration 5 to the decree", "2024/05", true, {}, 51, "70", false, "", "", M::Puesta,
       {{34, "70,00"}}},
      {"activity with a health base", "2024/05", true, {{28, "1000"}}, 32, "49", false, "", "",
       M::Puesta, {}, 1},
      {"activity without a health base", "2024/05", true, {}, 32, "49", false, "", "", M::Puesta, {}, 0},
      {"adherents with a health base", "2024/05", true, {{28, "1000"}}, 25, "2", false, "", "",
       M::Puesta, {}, 1},
      {"a part of tab 3 sums", "2024/05", true, {{20, "10"}}, 40, "1000", false, "", "", M::Puesta,
       {{27, "1010,00"}, {46, "1010,00"}, {47, "1000,00"}}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    ui::prueba::Limpiar();
    Declaracion d;
    if (c.nuevo) d.cuit = kSinNomina;
    d.periodo = c.periodo;
    ASSERT_TRUE(Abrir(d, [&] {
      if (c.nuevo) {
        // A new row starts in its CUIL, which must pass before any other
        // field: it is checked as the user goes to the field of the case.
        Clic("Nuevo");
        Escribir(Campo(12), "20555555556");
      }
      for (const auto &[i, texto] : c.antes) Campo(i)->setText(texto);
      DrakmorText *t = Campo(c.indice);
      t->setValidado(c.marca != Marca::Puesta);
      const QString zurAntes = f->Lista().Value("RemuneracionZUR").toString();
      Solapa(SolapaDeCampo(c.indice));
      if (c.puesto) {
        t->setText(c.texto);
        QTest::mouseClick(t, Qt::LeftButton);
      } else {
        Escribir(t, c.texto);
      }
      Tab();
      const auto &mensajes = ui::prueba::Mensajes();
      if (c.mensaje.isEmpty()) {
        EXPECT_TRUE(mensajes.isEmpty()) << mensajes.value(0).Texto.toStdString();
      } else {
        ASSERT_EQ(mensajes.size(), 1);
        EXPECT_EQ(mensajes[0].Texto, c.mensaje);
        EXPECT_EQ(mensajes[0].Titulo, c.titulo);
        EXPECT_EQ(mensajes[0].Icono(), ui::vbCritical);
      }
      EXPECT_EQ(t->Validado(), c.marca != Marca::Quitada);
      // A refused value keeps the focus; an accepted one lets it go on.
      EXPECT_EQ(QApplication::focusWidget() == t, c.mensaje.size() > 0 || c.marca == Marca::Quitada);
      for (const auto &[i, texto] : c.despues) EXPECT_EQ(Campo(i)->Text(), texto) << i;
      if (QString(c.nombre) == "health base before 2009/02") {
        EXPECT_DOUBLE_EQ(f->Lista().Value("RemuneracionZUR").toDouble(), 500);
      }
      if (QString(c.nombre) == "health base from 2009/02") {
        EXPECT_EQ(f->Lista().Value("RemuneracionZUR").toString(), zurAntes);
      }
      if (c.indice == 17) {
        EXPECT_EQ(Etiqueta("lbSexo")->text(),
                  c.marca == Marca::Quitada ? "" : c.texto.toUpper() == "F" ? "FEMENINO" : "MASCULINO");
      }
      if (c.calcula >= 0) { EXPECT_EQ(!Etiqueta("lbImpCos")->text().isEmpty(), c.calcula == 1); }
      if (c.indice == 31) {
        EXPECT_EQ(Etiqueta("lblDescrip(31)")->text().isEmpty(), c.marca == Marca::Quitada);
      }
    }));
  }
}

// A code that is not in its list opens the record finder over the list; a
// row picked there puts its code into the field, cancelling it refuses the
// value without a message.
TEST_F(ChequeosTest, CodigoFueraDeLaListaAbreElBuscador) {
  EnFilaNueva([&] {
    QString titulo;
    ui::prueba::SiguienteDialogo([&](QDialog *buscador) {
      titulo = buscador->windowTitle();
      buscador->findChild<QPushButton *>("Cancelar")->click();
    });
    Solapa(1);
    Escribir(Campo(33), "999");
    Tab();
    EXPECT_EQ(titulo, "Buscando Selecionar Modalidad de Contratacion");
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(f->focusWidget(), Campo(33));
    EXPECT_FALSE(Campo(33)->Validado());
    // The finder was a window of its own: the form is the active one again.
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));

    ui::prueba::SiguienteDialogo([&](QDialog *buscador) {
      titulo = buscador->windowTitle();
      buscador->findChild<QPushButton *>("Aceptar")->click();  // the first row
    });
    Escribir(Campo(33), "8");
    Tab();
    EXPECT_TRUE(Campo(33)->Validado());
    Solapa(0);
    Escribir(Campo(18), "9");
    Tab();
    EXPECT_EQ(titulo, "Buscando Selecionar Estado Civil");
    EXPECT_TRUE(Campo(18)->Validado());
    EXPECT_FALSE(Campo(18)->Text().isEmpty());
    EXPECT_NE(Campo(18)->Text(), "9");
    EXPECT_FALSE(Etiqueta("lblDescrip(18)")->text().isEmpty());
  });
}

// The leaving reason: without a leaving date any reason is taken and the
// declaration's tab comes forward; with one, a reason outside the list is
// refused and its tab stays in front with the focus in it.
TEST_F(ChequeosTest, MotivoDeBajaLlevaALaSolapaDeclaracion) {
  EnFilaNueva([&] {
    Escribir(Campo(5), "7");
    Tab();
    EXPECT_EQ(Solapas()->currentIndex(), 1);
    EXPECT_TRUE(Campo(5)->Validado());
    EXPECT_TRUE(Etiqueta("lblDescrip(5)")->text().isEmpty());  // no lookup

    Solapa(0);
    auto *baja = f->findChild<DrakmorFecha *>("dtpCampos(3)");
    QTest::mouseClick(baja, Qt::LeftButton);
    QTest::keyClicks(baja, "31052024");
    Escribir(Campo(5), "3");
    Tab();
    EXPECT_EQ(Solapas()->currentIndex(), 1);
    EXPECT_EQ(Etiqueta("lblDescrip(5)")->text(), "Despido sin Causa");

    Solapa(0);
    Escribir(Campo(5), "0");  // not in the list; the finder is cancelled
    Tab();
    EXPECT_EQ(Solapas()->currentIndex(), 0);
    EXPECT_EQ(QApplication::focusWidget(), Campo(5));
    EXPECT_FALSE(Campo(5)->Validado());
    EXPECT_TRUE(Etiqueta("lblDescrip(5)")->text().isEmpty());
    EXPECT_EQ(Textos(), QStringList{});
  });
}

// The CUIL check of a new employee: the check digit first, then the rows of
// the same declaration; other sequences and companies do not count.
TEST_F(EmpleadosTest, ValidarCuilContraLaDeclaracion) {
  CrearBase(base, QString(R"(
INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2024/05', 0);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre)
VALUES ('%1', '2024/05', 0, '20-12345678-6', 'VALIDO');
INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2024/06', 1);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre)
VALUES ('%1', '2024/06', 1, '27-12345678-0', 'OTRA SECUENCIA');
)").arg(kAcme));
  gSvrDatos().Conectar();
  const struct {
    const char *cuil, *cuit, *periodo;
    qint16 secuencia;
    bool vale;
    const char *mensaje, *titulo;
  } casos[] = {
      {"20-12345678-7", kAcme, "2024/05", 0, false, "El CUIT ingresado es Incorrecto", "Atención !!!"},
      {"20123456786", kAcme, "2024/05", 0, false, "El CUIT ingresado es Incorrecto", "Atención !!!"},
      {"20-12345678-6", kAcme, "2024/05", 0, false, "El valor que esta ingresando ya existe !!!",
       "Atencion !!"},
      {"20-12345678-6", kAcme, "2024/05", 1, true, nullptr, nullptr},
      {"20-12345678-6", kAcme, "2024/06", 0, true, nullptr, nullptr},
      {"20-12345678-6", kSinNomina, "2024/05", 0, true, nullptr, nullptr},
      {"27-12345678-0", kAcme, "2024/06", 1, false, "El valor que esta ingresando ya existe !!!",
       "Atencion !!"},
      // The values are data: a quote in them changes no statement.
      {"20-12345678-6", "x' OR '1'='1", "2024/05", 0, true, nullptr, nullptr},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.cuil) + " " + c.periodo + " " + std::to_string(c.secuencia));
    ui::prueba::Limpiar();
    EXPECT_EQ(empleados::ValidarCuil(gSvrDatos(), c.cuil, c.cuit, c.periodo, c.secuencia), c.vale);
    if (c.vale) {
      EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
    } else {
      ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
      EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, c.mensaje);
      EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, c.titulo);
      EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
    }
  }
}

// Through the form: only a new employee's CUIL is checked.
TEST_F(EmpleadosTest, ElCuilSeControlaSoloAlAgregar) {
  ASSERT_TRUE(Abrir({}, [&] {
    const struct {
      const char *cuil;
      QStringList mensajes;
    } casos[] = {
        {"20111111112", {}},  // ALVAREZ's number with its right check digit
        {"20111111111", {"El CUIT ingresado es Incorrecto"}},  // ALVAREZ's stored CUIL
    };
    for (const auto &c : casos) {
      SCOPED_TRACE(c.cuil);
      ui::prueba::Limpiar();
      Clic("Nuevo");
      Escribir(Campo(12), c.cuil);
      Tab();
      EXPECT_EQ(Textos(), c.mensajes);
      EXPECT_EQ(QApplication::focusWidget() == Campo(12), !c.mensajes.isEmpty());
      Clic("Deshacer");
    }
    ui::prueba::Limpiar();
    // A saved row's CUIL is not checked (its key is locked while modifying):
    // a wrong check digit stored long ago is no bar to saving it.
    Clic("Modificar");
    Escribir(Campo(2), "ALVAREZ ANA");
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(f->modo(), FormularioRegistro::Consultando);
  }));
  ui::prueba::Limpiar();
  CrearBase(base, QString("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) "
                          "VALUES ('%1', '2024/05', 0, '20-22222222-3', 'YA ESTA')").arg(kAcme));
  ASSERT_TRUE(Abrir({}, [&] {
    Clic("Nuevo");
    Escribir(Campo(12), "20222222223");
    Tab();
    EXPECT_EQ(Textos(), QStringList{"El valor que esta ingresando ya existe !!!"});
    EXPECT_FALSE(Campo(12)->Validado());
  }));
}

// The birth and start dates: empty is refused with its own message; a date
// on or before the lower limit is out of the allowed range; the leaving date
// takes anything. Enter moves on from a date, as Tab does.
TEST_F(ChequeosTest, FechasDeNacimientoEIngreso) {
  EnFilaNueva([&] {
    auto *nacimiento = f->findChild<DrakmorFecha *>("dtpCampos(0)");
    auto *alta = f->findChild<DrakmorFecha *>("dtpCampos(2)");
    auto *baja = f->findChild<DrakmorFecha *>("dtpCampos(3)");
    EXPECT_LT(nacimiento->FechaMinima(), QDate(1901, 1, 1));
    QTest::mouseClick(nacimiento, Qt::LeftButton);
    Tab();
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, "La fecha  ingresada es Incorrecto ");
    EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Selecionar Fecha de Nacimiento");
    EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
    EXPECT_EQ(QApplication::focusWidget(), nacimiento);
    EXPECT_FALSE(nacimiento->Validado());
    QTest::keyClicks(nacimiento, "01021990");
    QTest::keyClick(nacimiento, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), nacimiento);
    EXPECT_TRUE(nacimiento->Validado());
    EXPECT_EQ(Textos().size(), 1);

    ui::prueba::Limpiar();
    alta->setFechaMinima(QDate(2000, 1, 1));
    alta->setFocus();  // the program's move: nothing is checked
    alta->selectAll();
    QTest::keyClick(alta, Qt::Key_Delete);
    QTest::keyClicks(alta, "01012000");
    Tab();
    EXPECT_EQ(Textos(), QStringList{"La fecha  ingresada no corresponde a un intervalo permitido"});
    EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Selecionar Fecha de Inicio");
    alta->selectAll();
    QTest::keyClick(alta, Qt::Key_Delete);
    QTest::keyClicks(alta, "02012000");
    Tab();
    EXPECT_TRUE(alta->Validado());

    ui::prueba::Limpiar();
    EXPECT_EQ(QApplication::focusWidget(), baja);
    Tab();
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_NE(QApplication::focusWidget(), baja);
  });
}

// A refused field keeps the save from running, whichever way the user asks
// for it: Alt+G reaches no save while the name is empty.
TEST_F(EmpleadosTest, UnRechazoDetieneElAtajoDeGrabar) {
  ASSERT_TRUE(Abrir({}, [&] {
    Clic("Modificar");
    Escribir(Campo(2), "");
    QTest::keyClick(f, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(Textos(), QStringList{kDatoNombre});
    EXPECT_EQ(f->modo(), FormularioRegistro::Modificando);
    EXPECT_EQ(QApplication::focusWidget(), Campo(2));
    Clic("Deshacer");
  }));
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empleados WHERE CUIL = '20-11111111-1'").toString(),
            "ALVAREZ ANA");
}

// The sex message breaks its lines with carriage returns: the message seam
// records them as they are, and the box on screen shows three lines.
TEST_F(ChequeosTest, ElMensajeDelSexoSeVeEnTresLineas) {
  EnFilaNueva([&] {
    Escribir(Campo(17), "x");
    QString enPantalla;
    QTimer reloj;
    reloj.setInterval(10);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
      for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
          enPantalla = box->text();
          box->button(QMessageBox::Ok)->click();
        }
    });
    reloj.start();
    ui::prueba::Activar(false);  // a real box, closed by the timer
    Tab();
    ui::prueba::Activar(true);
    reloj.stop();
    EXPECT_EQ(enPantalla, "El Sexo es incorrecto, debe ser: \nM - MASCULINO\nF - FEMENINO");
    EXPECT_EQ(Textos(),
              QStringList{"El Sexo es incorrecto, debe ser: \rM - MASCULINO\rF - FEMENINO"});
    EXPECT_EQ(f->focusWidget(), Campo(17));
  });
}
