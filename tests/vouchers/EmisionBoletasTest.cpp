// The print button of the voucher form, clicked as a user clicks it: each
// concept's vouchers in order with their amounts, the messages in order
// (all before the first voucher), the register rows written; the refusals
// of what was typed; the amounts the payment code cannot hold; and the
// vouchers of one click saved as PDF and scanned from the rendered page.
#include "DatosBoletas.h"
#include "TasasPrueba.h"
#include "tests/support/Falla.h"
#include "tests/support/Lectura.h"
#include "vouchers/EmisionBoletas.h"
#include "vouchers/ui/FrmGenerarBoletas.h"

#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace boletas;
using namespace boletas_prueba;

namespace {

struct Boleta {
  QString titulo;
  QVariant deposito;  // invalid: not checked ("P")
};

struct Aviso {
  QString texto;
  int icono = 0;
};

class EmisionBoletasTest : public FormularioBoletas {
 protected:

  // The declaration's roster: one row whose extraordinary amount counts in A
  // and whose RemuneracionImponible5 makes S.
  void Nomina(const QString &periodo, double aumento, double remu5) {
    prueba::CrearBase(base, QString("DELETE FROM Pagos; DELETE FROM Empleados; "
                                    "INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) "
                                    "VALUES ('%1', '%2', 0); "
                                    "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, CodigodeCondicion, "
                                    "CodigodeObraSocial, AumentoSalario, RemuneracionImponible5) "
                                    "VALUES ('%1', '%2', 0, '20-11111111-2', 0, '104356', %3, %4);")
                                .arg(kAcme, periodo)
                                .arg(aumento)
                                .arg(remu5));
  }

  long FilasPagos(const QString &tipo = QString()) {
    db::Recordset rs = gSvrDatos().ObtenerRecordset(
        "SELECT idTipoPago FROM Pagos" + (tipo.isEmpty() ? QString() : " WHERE idTipoPago = '" + tipo + "'"),
        true, db::adCmdText);
    return rs.RecordCount();
  }

  void Concepto(int n) {
    QComboBox *c = f->CboPago;
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < n; ++i) QTest::keyClick(c, Qt::Key_Down);
    ASSERT_EQ(c->currentIndex(), n);
  }

  void Escribir(QLineEdit *campo, const QString &texto) {
    campo->setFocus();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    if (!texto.isEmpty()) QTest::keyClicks(campo, texto);
  }

  // Clicks "&Imprimir" and returns the viewers it opened; the messages
  // shown are those of this click.
  QList<VisorCapturado> Imprimir() {
    ui::prueba::Limpiar();
    auto visores = CapturarVisores(6);
    QTest::mouseClick(f->CmImprimir, Qt::LeftButton);
    return *visores;
  }

  void Comparar(const QList<VisorCapturado> &visores, const QList<Boleta> &boletas,
                const QList<Aviso> &avisos) {
    ASSERT_EQ(visores.size(), boletas.size());
    for (int i = 0; i < boletas.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(visores[i].Formula(5), boletas[i].titulo);
      if (boletas[i].deposito.isValid()) {
        const QVariant v = visores[i].Valor("Deposito");
        if (db::SinValor(boletas[i].deposito)) {
          EXPECT_TRUE(db::SinValor(v));
        } else {
          EXPECT_NEAR(v.toDouble(), boletas[i].deposito.toDouble(), 1e-9);
        }
      }
      // Every message comes before the first voucher.
      EXPECT_EQ(visores[i].MensajesAntes, avisos.size());
    }
    const auto &m = ui::prueba::Mensajes();
    QStringList textos;
    for (const ui::MensajeMostrado &x : m) textos << x.Texto;
    ASSERT_EQ(m.size(), avisos.size()) << textos.join(" | ").toStdString();
    for (int i = 0; i < avisos.size(); ++i) {
      EXPECT_EQ(m[i].Texto, avisos[i].texto);
      EXPECT_EQ(m[i].Icono(), avisos[i].icono) << m[i].Texto.toStdString();
      EXPECT_EQ(m[i].Titulo, ui::kTituloAplicacion);  // no title of its own
    }
  }
};

const QString kP = "PAGO DE APORTES", kE = "PAGO APORTE EXTRAORDINARIO", kEO = kE,
              kE6 = "PAGO APORTE Dto.665/19 (9%)", kD = "PAGO DIF ART 55", kD2 = "PAGO DIF ART 58",
              kDifE = "DIF APORTE EXTRAORDINARIO";

}  // namespace

// The concepts issued from the declaration: the edge cases of each period.
TEST_F(EmisionBoletasTest, LasBoletasDeCadaConceptoPorPeriodo) {
  struct Caso {
    int concepto;
    QString periodo;
    QVariant especial;
    double a, s;  // roster sums: AumentoSalario, RemuneracionImponible5
    QList<Boleta> boletas;
    QList<Aviso> avisos;
    long filasP;
    QVariant remu = 600.0;
  } casos[] = {
      {0, "2005/07", 50.0, 0, 0, {{kP, {}}}, {}, 1},
      {0, "2006/08", 0.0, 0, 0, {{kP, {}}}, {{kExtraordinarioCero}}, 1},
      {0, "2014/03", 0.0, 0, 0, {{kP, {}}}, {}, 1},
      {0, "2014/03", 80.0, 0, 0, {{kP, {}}, {kE, 80.0}}, {}, 1},
      {0, "2010/06", 100.0, 40, 0, {{kP, {}}, {kE, 5.0}, {kEO, 5.4}}, {}, 1},
      {0, "2011/05", 100.0, 40, 0, {{kP, {}}, {kE, 2.5}, {kEO, 4.86}}, {}, 1},
      {0, "2011/03", 100.0, 40, 0, {{kP, {}}}, {}, 1},
      {0, "2009/01", 100.0, 40, 0, {{kP, {}}}, {}, 1},
      {0, "2010/06", 100.0, 100, 0, {{kP, {}}, {kE, 5.0}, {kEO, 0.0}}, {}, 1},
      {0, "2010/06", 100.0, 150, 0, {{kP, {}}, {kE, 5.0}}, {{kExtraordinarioCero}}, 1},
      {0, "2010/06", db::Null(), 40, 0, {{kP, {}}, {kEO, db::Null()}}, {{kExtraordinarioCero}}, 1},
      {0, "2019/11", 10.0, 0, 1000, {{kP, {}}, {kE, 10.0}}, {}, 1},
      {0, "2019/12", 0.0, 0, 0, {{kP, {}}}, {{kEspecialCero}}, 1},
      {0, "2019/12", 10.0, 0, 1000.05, {{kP, {}}, {kE, 10.0}, {kE6, 90.0}}, {}, 1},
      {3, "2014/06", 0.0, 0, 0, {{kD, 4.2}}, {}, 0},
      {3, "2014/07", 0.0, 0, 0, {{kD, 6.0}}, {}, 0},
      {3, "2006/12", 0.0, 0, 0, {}, {}, 0},
      {5, "2012/07", 0.0, 0, 0, {}, {}, 0},
      {5, "2012/08", 0.0, 0, 0, {{kD2, 6.0}}, {}, 0},
      {5, "2013/07", 0.0, 0, 0, {{kD2, 6.0}}, {}, 0},
      {6, "2016/12", 300.0, 0, 0, {{kDifE, 150.0}}, {}, 0},
      {6, "2017/01", 300.0, 0, 0, {{kDifE, 100.0}}, {}, 0},
      {6, "2017/01", 0.0, 0, 0, {}, {{kExtraordinarioCero}}, 0},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::to_string(c.concepto) + " " + c.periodo.toStdString() + " " +
                 c.especial.toString().toStdString() + " A " + std::to_string(c.a));
    Nomina(c.periodo, c.a, c.s);
    ui::prueba::Limpiar();
    Montos m;
    m.especial = c.especial;
    m.remu = c.remu;
    f = AbrirFormulario(Decla(c.periodo, 0, m));
    Concepto(c.concepto);
    const QList<VisorCapturado> visores = Imprimir();
    Comparar(visores, c.boletas, c.avisos);
    EXPECT_EQ(FilasPagos(), c.filasP);
    f.reset();
  }
}

// Every click on the contributions appends its row, also for a period
// already issued.
TEST_F(EmisionBoletasTest, DosClicsDosFilas) {
  f = AbrirFormulario(Decla("2024/03"));
  EXPECT_EQ(Imprimir().size(), 2);  // "P" and, from 2013/07, "E"
  EXPECT_EQ(Imprimir().size(), 2);
  EXPECT_EQ(FilasPagos("P"), 2);
}

// The viewer is a window over the form: the voucher carries the sequence
// chosen, and once the viewer has closed both sequence lists show
// "0-Original" again, as after every window the form opens.
TEST_F(EmisionBoletasTest, TrasElVisorLasSecuenciasVuelvenAlOriginal) {
  prueba::CrearBase(base, pruebaint::SqlTasas(pruebaint::TasasEntregadas()));
  f = AbrirFormulario(Decla("2024/03"));
  Concepto(1);
  Escribir(f->TextDJ[3], "2019");
  Escribir(f->TextDJ[2], "5");
  Escribir(f->TextDJ[5], "1000");
  f->Combo1->setCurrentIndex(2);
  f->Combo2->setCurrentIndex(3);
  const QList<VisorCapturado> v = Imprimir();
  ASSERT_EQ(v.size(), 1);
  EXPECT_EQ(v[0].Valor("Secuencia").toInt(), 2);
  EXPECT_EQ(f->Combo1->currentText(), "0-Original");
  EXPECT_EQ(f->Combo2->currentText(), "0-Original");
}

// The typed concepts: their checks, in order, and what a good entry issues.
TEST_F(EmisionBoletasTest, LosConceptosTecleados) {
  prueba::CrearBase(base, pruebaint::SqlTasas(pruebaint::TasasEntregadas()));
  f = AbrirFormulario(Decla("2024/03"));
  const Aviso anio{kAnioInvalido, ui::vbCritical}, mes{kMesInvalido, ui::vbCritical};
  const QString kFinDeTasas = "Las tasas de interés cargadas llegan hasta el 31/12/2019.";

  // Interest of a period.
  Concepto(1);
  struct Intereses {
    QString anio, mes, capital, total;
    QList<Aviso> avisos;
    QString mesEnCaja;
    int boletas;
  } intereses[] = {
      {"1994", "5", "100", "10", {anio}, "5", 0},
      {"2019", "13", "100", "10", {mes}, "13", 0},
      {"2019", "", "100", "10", {mes}, "00", 0},
      {"2019", "5", "", "10", {{kDatosIntereses}}, "05", 0},
      // The click computes the period's interest afresh: the typed total
      // gives way to it; paid today, after the last rate, it says where the
      // rates end first.
      {"2019", "5", "1000", "10", {{kFinDeTasas, ui::vbInformation}}, "05", 1},
  };
  for (const Intereses &c : intereses) {
    SCOPED_TRACE(QString(c.anio + "/" + c.mes).toStdString());
    Escribir(f->TextDJ[3], c.anio);
    Escribir(f->TextDJ[2], c.mes);
    Escribir(f->TextDJ[5], c.capital);
    Escribir(f->TextDJ[6], c.total);
    ui::prueba::Limpiar();
    const QList<VisorCapturado> v = Imprimir();
    Comparar(v, c.boletas ? QList<Boleta>{{"PAGO DE INTERESES", {}}} : QList<Boleta>{}, c.avisos);
    EXPECT_EQ(f->TextDJ[2]->Text(), c.mesEnCaja);
    if (c.boletas) {
      EXPECT_EQ(v[0].Valor("Periodo").toString(), "2019/05");
      EXPECT_NE(f->TextDJ[6]->Text(), "10");
      EXPECT_DOUBLE_EQ(v[0].Valor("Deposito").toDouble(), ImporteTecleado(f->TextDJ[6]->Text()));
    }
  }
  EXPECT_EQ(FilasPagos("I"), 1);

  // An inspection record.
  Concepto(2);
  struct Acta {
    QString nro, fecha, capital, interes, total;
    QList<Aviso> avisos;
    int boletas;
  } actas[] = {
      {"", "01022023", "100", "20", "120", {{kNroActaInvalido}}, 0},
      {"12", "01022023", "100", "", "120", {{kDatosActa}}, 0},
      {"12", "", "100", "20", "120", {{kFechaInvalida}}, 0},
      {"0", "01022023", "100", "20", "120", {{kNroActaInvalido}}, 0},  // the code holds 1 to 9,999,999
      {"12", "01022023", "100", "20", "120", {}, 1},
  };
  for (const Acta &c : actas) {
    SCOPED_TRACE(c.nro.toStdString());
    Escribir(f->TextDJ[7], c.nro);
    Escribir(f->fechadelActa, c.fecha);
    Escribir(f->TextDJ[9], c.capital);
    Escribir(f->TextDJ[10], c.interes);
    Escribir(f->TextDJ[11], c.total);
    ui::prueba::Limpiar();
    Comparar(Imprimir(), c.boletas ? QList<Boleta>{{"PAGO DE ACTAS", 120.0}} : QList<Boleta>{}, c.avisos);
  }
  EXPECT_EQ(FilasPagos("A"), 1);

  // The fund's extraordinary interest: an "I" row too.
  Concepto(4);
  struct Obra {
    QString anio, mes, fecha, dias, capital, total;
    QList<Aviso> avisos;
    int boletas;
  } obra[] = {
      {"1990", "3", "03072019", "10", "100", "5", {anio}, 0},
      {"2011", "3", "03072019", "", "100", "5", {{kDatosIntereses}}, 0},
      {"2011", "3", "", "10", "100", "5", {{kFechaInvalida}}, 0},
      {"2011", "3", "03072019", "1000", "100", "5", {{kDatosIntereses}}, 0},  // days widen the code
      {"2011", "3", "03072019", "999", "100", "5", {}, 1},
  };
  for (const Obra &c : obra) {
    SCOPED_TRACE(c.dias.toStdString());
    Escribir(f->TextDJ[13], c.anio);
    Escribir(f->TextDJ[12], c.mes);
    Escribir(f->FechaPagoOS, c.fecha);
    Escribir(f->TextDJ[14], c.dias);
    Escribir(f->TextDJ[15], c.capital);
    Escribir(f->TextDJ[8], c.total);
    ui::prueba::Limpiar();
    Comparar(Imprimir(), c.boletas ? QList<Boleta>{{"PAGO DE INTERESES EXTRAORDINARIO", 5.0}} : QList<Boleta>{},
             c.avisos);
  }
  EXPECT_EQ(FilasPagos("I"), 2);
  EXPECT_EQ(FilasPagos(), 3);
}

// A year typed with digits of another script sorts after "1995" as text but
// is no period: both interest concepts refuse it with the year's message
// and write or print nothing.
TEST_F(EmisionBoletasTest, UnAnioConCifrasDeOtraEscrituraNoEsUnPeriodo) {
  prueba::CrearBase(base, pruebaint::SqlTasas(pruebaint::TasasEntregadas()));
  f = AbrirFormulario(Decla("2024/03"));
  auto teclear = [](QLineEdit *campo, const char16_t *texto) {
    campo->setFocus();
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    for (const char16_t *c = texto; *c; ++c) {
      QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(*c)));
      QApplication::sendEvent(campo, &tecla);
    }
    ASSERT_EQ(campo->text(), QString::fromUtf16(texto));
  };
  const char16_t *const anio = u"\u0662\u0660\u0661\u0669";  // 2019
  const Aviso rechazo{kAnioInvalido, ui::vbCritical};

  Concepto(1);
  teclear(f->TextDJ[3], anio);
  Escribir(f->TextDJ[2], "5");
  Escribir(f->TextDJ[5], "1000");
  Comparar(Imprimir(), {}, {rechazo});

  Concepto(4);
  teclear(f->TextDJ[13], anio);
  Escribir(f->TextDJ[12], "3");
  Escribir(f->FechaPagoOS, "03072019");
  Escribir(f->TextDJ[14], "10");
  Escribir(f->TextDJ[15], "100");
  Escribir(f->TextDJ[8], "5");
  Comparar(Imprimir(), {}, {rechazo});
  EXPECT_EQ(FilasPagos(), 0);
}

// Amounts the payment code cannot hold are refused before anything is
// written or printed: a rectification below its original, amounts and
// counts wider than their fields.
TEST_F(EmisionBoletasTest, LoQueNoEntraEnElCodigoNoSeEmite) {
  struct Caso {
    const char *nombre;
    Montos montos;
  };
  Montos negativo;
  negativo.art57 = -10.0;  // a rectification below its original
  Montos total;
  total.art55 = 9999999.0;  // the total passes 9 digits of cents
  total.art57 = 1.0;
  Montos ancho;
  ancho.art58 = 1000000.0;  // 8 digits of cents hold up to 999.999,99
  Montos personal;
  personal.jc = 10000;
  const Caso casos[] = {{"negativo", negativo}, {"total", total}, {"art58", ancho}, {"personal", personal}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    f = AbrirFormulario(Decla("2010/06", 1, c.montos));
    ui::prueba::Limpiar();
    Comparar(Imprimir(), {}, {{kNoEntraEnCodigo}});
    EXPECT_EQ(FilasPagos(), 0);
    f.reset();
  }
  // An extra voucher that does not fit is dropped like the others.
  Montos especial;
  especial.especial = 1e8;
  f = AbrirFormulario(Decla("2014/03", 0, especial));
  ui::prueba::Limpiar();
  Comparar(Imprimir(), {{kP, {}}}, {{kNoEntraEnCodigo}});
  EXPECT_EQ(FilasPagos(), 1);
}

// When the register row cannot be written the user is told and nothing of
// the concept is printed.
TEST_F(EmisionBoletasTest, SinFilaEnElRegistroNoHayBoleta) {
  prueba::CrearBase(base, pruebaint::SqlTasas(pruebaint::TasasEntregadas()));
  prueba::CrearBase(base, "CREATE TRIGGER sin_pagos BEFORE INSERT ON Pagos BEGIN "
                          "SELECT RAISE(ABORT, 'disco lleno'); END;");
  f = AbrirFormulario(Decla("2010/06"));
  ui::prueba::Limpiar();
  EXPECT_TRUE(Imprimir().isEmpty());
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_TRUE(ui::prueba::Mensajes()[0].Texto.contains("disco lleno"));
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);

  Concepto(1);
  Escribir(f->TextDJ[3], "2019");
  Escribir(f->TextDJ[2], "5");
  Escribir(f->TextDJ[5], "100");
  Escribir(f->TextDJ[6], "10");
  ui::prueba::Limpiar();
  EXPECT_TRUE(Imprimir().isEmpty());
  // Paid today, after the last rate: that is said first.
  ASSERT_EQ(ui::prueba::Mensajes().size(), 2);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbInformation);
  EXPECT_TRUE(ui::prueba::Mensajes()[1].Texto.contains("disco lleno"));
  EXPECT_EQ(gSvrDatos().State(), db::adStateClosed);
  prueba::CrearBase(base, "DROP TRIGGER sin_pagos;");
  EXPECT_EQ(FilasPagos(), 0);
}

// A contributions click for 2010/06 with an extraordinary amount, as the
// user prints it: "P", "E" and "EO" one after the other and one "P" row; the
// contributions voucher's PDF shows the company and the total, and on every
// voucher a scanner reads exactly the digits of formula 6.
TEST_F(EmisionBoletasTest, LasBoletasImpresasSeLeenEnElPapel) {
  Nomina("2010/06", 40, 0);
  Montos m;
  m.especial = 100.0;
  f = AbrirFormulario(Decla("2010/06", 0, m));
  const QList<VisorCapturado> visores = Imprimir();
  Comparar(visores, {{kP, {}}, {kE, 5.0}, {kEO, 5.4}}, {});
  EXPECT_EQ(FilasPagos("P"), 1);
  EXPECT_EQ(FilasPagos(), 1);

  prueba::CarpetaTemporal tmp;
  ASSERT_EQ(prueba::MensajeDe([&] { visores[0].Reporte.ExportarPdf(tmp.archivo("aportes.pdf")); }), QString());
  const QString texto = prueba::TextoPdf(tmp.archivo("aportes.pdf"));
  EXPECT_TRUE(texto.contains("ACME S.A.")) << texto.toStdString();
  EXPECT_TRUE(texto.contains("175,00")) << texto.toStdString();  // 100 + 50 + 25
  for (const VisorCapturado &v : visores) {
    SCOPED_TRACE(v.Archivo.toStdString());
    ASSERT_TRUE(v.Reporte.Imprimible()) << v.Reporte.Error().toStdString();
    const QString png = tmp.archivo("boleta.png");
    ASSERT_TRUE(v.Reporte.Imagen(1, 300).save(png));
    const QStringList leidos = prueba::LeerCodigos(png);
    ASSERT_FALSE(leidos.isEmpty());
    for (const QString &l : leidos) EXPECT_EQ(l, v.Formula(6));
  }
}
