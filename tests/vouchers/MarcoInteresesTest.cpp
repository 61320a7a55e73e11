// The interest frame driven as a user: typing the period, the capital and
// the dates and leaving each box, with "today" and the rate table given by
// the test.
#include "vouchers/ui/MarcoIntereses.h"

#include "DatosBoletas.h"
#include "vouchers/ui/FrmGenerarBoletas.h"

#include "core/SvrDatos.h"
#include "platform/valores/Numeros.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Grillas.h"
#include "tests/vouchers/TasasPrueba.h"
#include "vouchers/ui/Grilla.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace intereses;
using pruebaint::F;
using pruebaint::TasasEntregadas;

namespace {

// The voucher form on the interest concept, as the user chooses it: both
// date boxes on today's date, which the test sets. The database holds the
// rates that start-up writes.
class MarcoTest : public boletas_prueba::BaseBoletas {
 protected:
  void SetUp() override {
    BaseBoletas::SetUp();
    prueba::CrearBase(base, pruebaint::SqlTasas(TasasEntregadas()));
  }
  void Abrir(const char *hoy) {
    hoy_ = F(hoy);
    f = std::make_unique<FrmGenerarBoletas>(gSvrDatos());
    f->nEmpresa = 1;
    f->lDDJJ = true;
    f->Decla = boletas_prueba::Decla("2024/03", 0, boletas_prueba::Montos(), "30-10000001-2");
    f->Hoy = [this] { return hoy_; };
    f->show();
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    // The concept picked from the list with the keyboard.
    f->CboPago->setFocus();
    QTest::keyClick(f->CboPago, Qt::Key_Down);
    ASSERT_EQ(f->CboPago->currentIndex(), 1);
    ASSERT_TRUE(f->Interes->isVisible());
    otro = f->CmImprimir;
    ui::prueba::Limpiar();
  }
  void TearDown() override {
    f.reset();
    BaseBoletas::TearDown();
  }

  DrakmorText *Texto(int i) { return f->findChild<DrakmorText *>(QString("TextDJ(%1)").arg(i)); }
  DrakmorFecha *Fecha(const char *n) { return f->findChild<DrakmorFecha *>(n); }
  QLabel *Etiqueta(const char *n) { return f->findChild<QLabel *>(n); }
  QTableWidget *Grilla() { return f->findChild<QTableWidget *>("GrillaTrans"); }
  QString Celda(int f, int c) { return grilla::Texto(Grilla(), f, c); }
  QString Total() { return Texto(6)->Text(); }

  // Enters a box with the mouse, types over its text and leaves it with Tab.
  // Accepting the month takes the focus to the capital even when the user
  // left it with a click elsewhere: the user then clicks again.
  void Escribir(QLineEdit *caja, const QString &texto) {
    QTest::mouseClick(caja, Qt::LeftButton);
    if (QApplication::focusWidget() != caja) QTest::mouseClick(caja, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), caja);
    caja->selectAll();
    QTest::keyClick(caja, Qt::Key_Delete);
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Tab);
  }
  void Periodo(const char *anio, const char *mes) {
    Escribir(Texto(3), anio);
    Escribir(Texto(2), mes);
  }
  // Period 2019/01, capital 1000 paid on 31/05/2019, and the payment date.
  void Ejemplo(const char *pago) {
    Periodo("2019", "01");
    Escribir(Texto(5), "1000");
    Escribir(Fecha("dtpFechaCapital"), "31052019");
    Escribir(Fecha("dtpFechaPago"), pago);
  }

  QDate hoy_;
  std::unique_ptr<FrmGenerarBoletas> f;
  QPushButton *otro = nullptr;
};

}  // namespace

// Both worked examples, typed in: the due date, the detail lines with their
// rate periods and the totals follow each accepted box.
TEST_F(MarcoTest, EjemplosTecleados) {
  Abrir("01/06/2019");
  EXPECT_EQ(Celda(0, 0), "Desde");
  EXPECT_EQ(Celda(0, 5), "Interes");
  Periodo("2019", "01");
  EXPECT_EQ(QApplication::focusWidget(), Texto(5));  // the month moves on to the capital
  EXPECT_EQ(Etiqueta("LbVencimiento")->text(), "15/02/2019");
  Escribir(Texto(5), "1000");
  Escribir(Fecha("dtpFechaCapital"), "31052019");
  // The payment date follows the capital date: no capitalised phase yet.
  EXPECT_EQ(Fecha("dtpFechaPago")->Text(), "31/05/2019");
  EXPECT_EQ(Etiqueta("lbinteres")->text(), "134,7");
  EXPECT_EQ(Etiqueta("lbResarcitorios")->text(), "0");
  EXPECT_EQ(Grilla()->rowCount(), 4);

  Escribir(Fecha("dtpFechaPago"), "31072019");
  EXPECT_EQ(Etiqueta("lbinteres")->text(), "134,7");
  EXPECT_EQ(Etiqueta("lbResarcitorios")->text(), "11,64");
  EXPECT_EQ(Total(), "146,34");
  ASSERT_EQ(Grilla()->rowCount(), 6);
  const QStringList lineas[] = {
      {"01/01/2011", "28/02/2019", "0,1", "13", "Res", "13,00"},
      {"01/03/2019", "31/03/2019", "0,15", "31", "Res", "46,50"},
      {"01/04/2019", "30/06/2019", "0,1253333", "60", "Res", "75,20"},
      {"01/04/2019", "30/06/2019", "0,1253333", "30", "Cap", "5,06"},
      {"01/07/2019", "31/12/2019", "0,157666666", "31", "Cap", "6,58"},
  };
  for (int f = 0; f < 5; ++f)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Celda(f + 1, c), lineas[f][c]) << f << "," << c;

  Escribir(Fecha("dtpFechaPago"), "15062019");
  EXPECT_EQ(Total(), "137,23");
  EXPECT_EQ(Grilla()->rowCount(), 5);
  EXPECT_EQ(Celda(4, 3), "15");
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty()) << ui::prueba::UltimoMensaje().toStdString();
}

// A new user's run: paying today, long after the last rate period, which
// ends the last line; the frame says where the rates end, once.
TEST_F(MarcoTest, PagoHoyDespuesDeLaUltimaTasa) {
  Abrir("14/12/2026");
  Ejemplo("14122026");
  EXPECT_EQ(Grilla()->rowCount(), 6);
  EXPECT_EQ(Celda(5, 1), "31/12/2019");
  EXPECT_EQ(Celda(5, 3), "180");
  EXPECT_EQ(Total(), "177,99");
  EXPECT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Las tasas de interés cargadas llegan hasta el 31/12/2019.");
}

// A period after the last rate: the interest is 0,00, and before that result
// shows the frame says, with the information icon, that the rates loaded end
// on their last day; a payment date within the rates says nothing.
TEST_F(MarcoTest, AvisaQueLasTasasTerminanAntesDelPago) {
  const QString aviso = "Las tasas de interés cargadas llegan hasta el 31/12/2019.";
  Abrir("25/05/2024");  // 40 days after the due date
  QString totalAlAvisar = "sin aviso";
  ui::prueba::AlMostrarMensaje([&](const ui::MensajeMostrado &m) {
    if (m.Texto == aviso) totalAlAvisar = Total();
  });
  Periodo("2024", "03");
  Escribir(Texto(5), "1000");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, aviso);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbInformation);
  EXPECT_NE(totalAlAvisar, "0,00");  // said before the result
  EXPECT_EQ(Total(), "0,00");
  // Another capital with the same payment date: said once.
  Escribir(Texto(5), "2000");
  EXPECT_EQ(ui::prueba::Mensajes().size(), 1);

  ui::prueba::Limpiar();
  Abrir("01/06/2019");
  Ejemplo("31072019");
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty()) << ui::prueba::UltimoMensaje().toStdString();
}

// The detail grid shows its titles and every rate, day count and amount
// whole ("0,157666666"), in the grid's font.
TEST_F(MarcoTest, LaGrillaMuestraTasasEnteras) {
  Abrir("14/12/2026");
  Ejemplo("14122026");
  ASSERT_EQ(Celda(5, 2), "0,157666666");
  EXPECT_EQ(prueba::TextosCortados(Grilla()), QStringList{});
}

TEST_F(MarcoTest, PagoEnElVencimientoNoEstaVencido) {
  Abrir("15/02/2019");
  Fecha("dtpFechaCapital")->setFecha(F("28/02/2019"));
  Periodo("2019", "01");
  Escribir(Texto(5), "1000");
  ui::prueba::Limpiar();
  Escribir(Fecha("dtpFechaPago"), "15022019");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, kMsgNoVencido);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbInformation);
  EXPECT_EQ(numeros::Val(Total()), 0);
  EXPECT_FALSE(Total().isEmpty());

  ui::prueba::Limpiar();
  Escribir(Fecha("dtpFechaPago"), "16022019");
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  EXPECT_EQ(Total(), "13,00");
  EXPECT_EQ(Celda(1, 3), "13");
}

// A capital date on the due date is accepted and becomes the payment date:
// not yet due. A later payment date then counts no day: zero totals and
// the lines under the titles left blank.
TEST_F(MarcoTest, CapitalPagadoElDiaDelVencimiento) {
  Abrir("15/02/2019");
  Periodo("2019", "01");
  Escribir(Texto(5), "1000");
  ui::prueba::Limpiar();
  Escribir(Fecha("dtpFechaCapital"), "15022019");
  EXPECT_EQ(Fecha("dtpFechaPago")->Text(), "15/02/2019");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), kMsgNoVencido);
  EXPECT_EQ(numeros::Val(Total()), 0);

  ui::prueba::Limpiar();
  Escribir(Fecha("dtpFechaPago"), "20022019");
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  EXPECT_EQ(Etiqueta("lbinteres")->text(), "0");
  EXPECT_EQ(Etiqueta("lbResarcitorios")->text(), "0");
  EXPECT_EQ(numeros::Val(Total()), 0);
  ASSERT_EQ(Grilla()->rowCount(), 3);
  for (int f = 1; f < 3; ++f)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(Celda(f, c), "") << f << "," << c;
  EXPECT_EQ(Celda(0, 0), "Desde");
}

// Every refusal: its exact text, the critical icon, the focus kept in the
// box and nothing computed.
TEST_F(MarcoTest, ControlesDeCadaCaja) {
  Abrir("01/07/2019");
  Periodo("2019", "01");
  Escribir(Texto(5), "1000");
  const QString antes = Etiqueta("lbinteres")->text();
  const struct {
    const char *caja;
    const char *texto;
    const char *mensaje;
    const char *bueno;  // what it held
  } casos[] = {
      {"TextDJ(2)", "13", kMsgMesIncorrecto, "01"},
      {"TextDJ(2)", "00", kMsgMesIncorrecto, "01"},
      {"TextDJ(2)", "1", kMsgMesIncorrecto, "01"},
      {"TextDJ(3)", "1994", kMsgAnioIncorrecto, "2019"},
      {"TextDJ(3)", "2100", kMsgAnioIncorrecto, "2019"},
      {"TextDJ(3)", "201", kMsgAnioIncorrecto, "2019"},
      {"TextDJ(5)", "0", kMsgCapitalIncorrecto, "1000"},
      {"TextDJ(5)", "", kMsgCapitalIncorrecto, "1000"},
      {"dtpFechaCapital", "14022019", kMsgFechaCapital, "01072019"},
      {"dtpFechaPago", "30062019", kMsgFechaPago, "01072019"},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.caja) + " " + c.texto);
    auto *caja = f->findChild<QLineEdit *>(c.caja);
    QTest::mouseClick(caja, Qt::LeftButton);
    const QString vto = Etiqueta("LbVencimiento")->text();
    ui::prueba::Limpiar();
    Escribir(caja, c.texto);
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, c.mensaje);
    EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
    EXPECT_EQ(QApplication::focusWidget(), caja);
    EXPECT_EQ(Etiqueta("LbVencimiento")->text(), vto);
    EXPECT_EQ(Etiqueta("lbinteres")->text(), antes);
    // Put back what it held; leaving it then is accepted.
    caja->selectAll();
    QTest::keyClick(caja, Qt::Key_Delete);
    QTest::keyClicks(caja, c.bueno);
    QTest::mouseClick(otro, Qt::LeftButton);
    EXPECT_EQ(ui::prueba::Mensajes().size(), 1);
    EXPECT_EQ(Etiqueta("lbinteres")->text(), antes);
  }
  // "&Salir" checks nothing: the form closes with a wrong month in its box.
  ui::prueba::Limpiar();
  QTest::mouseClick(Texto(2), Qt::LeftButton);
  Texto(2)->selectAll();
  QTest::keyClicks(Texto(2), "13");
  QTest::mouseClick(f->Cancelar, Qt::LeftButton);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  EXPECT_FALSE(f->isVisible());

  // The bounds, compared as texts.
  for (const char *t : {"01", "09", "10", "12"}) EXPECT_TRUE(MarcoIntereses::MesValido(t)) << t;
  for (const char *t : {"1995", "2000", "2099"}) EXPECT_TRUE(MarcoIntereses::AnioValido(t)) << t;
  for (const char *t : {"1-", "1a"}) EXPECT_FALSE(MarcoIntereses::MesValido(t)) << t;
}

// A new year is another period: its due date and its total show at once.
// A capital date that a new period makes early refuses the computation
// instead of counting negative days.
TEST_F(MarcoTest, CambiarSoloElAnio) {
  Abrir("01/07/2019");
  Ejemplo("31072019");
  ASSERT_EQ(Total(), "146,34");

  Escribir(Texto(3), "2018");
  EXPECT_EQ(Etiqueta("LbVencimiento")->text(), "15/02/2018");
  DatosInteres d;
  d.vencimiento = F("15/02/2018");
  d.hayCapital = true;
  d.capital = 1000;
  d.fechaCapital = F("31/05/2019");
  d.fechaPago = F("31/07/2019");
  const QString esperado = numeros::Fijo(Calcular(TasasEntregadas(), d).Total(), 2, ',');
  EXPECT_EQ(Total(), esperado);
  EXPECT_NE(Total(), "146,34");

  Escribir(Texto(3), "2019");
  ASSERT_EQ(Total(), "146,34");
  ui::prueba::Limpiar();
  Escribir(Texto(2), "06");
  EXPECT_EQ(Etiqueta("LbVencimiento")->text(), "15/07/2019");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), kMsgFechaCapital);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
  EXPECT_EQ(Total(), "");  // nothing to issue
  // The capital date box itself is now checked against the new due date.
  ui::prueba::Limpiar();
  Escribir(Fecha("dtpFechaCapital"), "31052019");
  EXPECT_EQ(ui::prueba::UltimoMensaje(), kMsgFechaCapital);
  EXPECT_EQ(QApplication::focusWidget(), Fecha("dtpFechaCapital"));
}

// Without a whole period nothing is computed and nothing can be issued.
TEST_F(MarcoTest, PeriodoIncompleto) {
  Abrir("01/07/2019");
  Escribir(Texto(2), "01");  // the year never typed
  Escribir(Texto(5), "1000");
  Escribir(Fecha("dtpFechaPago"), "31072019");
  EXPECT_EQ(Etiqueta("LbVencimiento")->text(), "");
  EXPECT_EQ(Total(), "");
  EXPECT_EQ(Grilla()->rowCount(), 1);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  // The computation the issuing asks for answers the same.
  f->CalculoIntereses->CalcularIntereses();
  EXPECT_EQ(Total(), "");
}

// An empty rate table computes nothing and says nothing: the totals shown
// stay.
TEST_F(MarcoTest, SinTasas) {
  Abrir("01/07/2019");
  Periodo("2019", "01");
  Escribir(Texto(5), "1000");
  const QString antes = Total();
  ASSERT_NE(numeros::Val(antes), 0);
  prueba::CrearBase(base, "DELETE FROM Interes");
  ui::prueba::Limpiar();
  Escribir(Texto(5), "2000");
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  EXPECT_EQ(Total(), antes);
  EXPECT_EQ(Grilla()->rowCount(), 1);
}

// A rate table that cannot be read is told, and leaves nothing to issue.
TEST_F(MarcoTest, TasasIlegibles) {
  Abrir("01/07/2019");
  Periodo("2019", "01");
  prueba::CrearBase(base, "DROP TABLE Interes");
  ui::prueba::Limpiar();
  Escribir(Texto(5), "1000");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
  EXPECT_EQ(Total(), "");
}
