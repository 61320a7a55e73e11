// The voucher form driven as a user drives it: the company list, the
// declaration's amounts and notices, each concept's frame, message and print
// button, the sequence lists' keys and resets; and the declarations form's
// hand-off that opens it.
#include "DatosBoletas.h"
#include "vouchers/EntregaBoletas.h"
#include "vouchers/ui/FrmGenerarBoletas.h"

#include "app/Formularios.h"
#include "core/SvrDatos.h"
#include "declarations/ui/FrmDeclaracionJurada.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Prueba.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace boletas_prueba;

namespace {

// A second CUIT, other than the shipped sample company, used to vary the company list.
const char *const kOhara = "20-12345678-6";
// Tail that follows each difference amount in the message label: a CR LF pair, a blank, then the
// print prompt.
const QString kCola = QStringLiteral("\r\n Presione imprimir para generar la boleta");

class FrmGenerarBoletasTest : public BaseBoletas {
 protected:
  // The form is destroyed first, so it is gone before the base class tears down its own state.
  void TearDown() override {
    f.reset();
    BaseBoletas::TearDown();
  }

  // One company per CUIT, named "EMPRESA " plus the CUIT, which is the text the company list later
  // shows after the CUIT.
  void Empresas(const QStringList &cuits) {
    QString sql;
    for (const QString &c : cuits)
      sql += QString("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', 'EMPRESA %1');").arg(c);
    prueba::CrearBase(base, sql);
  }

  // Replaces any earlier form; the company index, declaration flag and declaration are set before
  // show(), and the wait for activation lets the key clicks that follow reach the form.
  void Abrir(const db::Recordset &decla, int empresa = 2) {
    f = std::make_unique<FrmGenerarBoletas>(gSvrDatos());
    f->nEmpresa = qint16(empresa);
    f->lDDJJ = true;
    f->Decla = decla;
    f->show();
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  }

  // Looks a control up by object name, such as "TextDJ(5)"; it returns nullptr when no child has
  // that name.
  template <typename T> T *Control(const QString &nombre) { return f->findChild<T *>(nombre); }
  // Amount label i of the declaration; index 5 holds the total.
  QLabel *Dato(int i) { return Control<QLabel>(QString("LbDatosDj(%1)").arg(i)); }
  QString Mensaje() { return Control<QLabel>("LbMensaje")->text(); }
  // The print button's enabled state stands for whether the current concept can print.
  bool Imprime() { return Control<QPushButton>("CmImprimir")->isEnabled(); }

  // Picks a concept from the list with the keyboard, as a user does.
  void Concepto(int n) {
    // Home then n Down presses choose item n through the same key handling a user triggers; the
    // assertion catches a press that was swallowed.
    QComboBox *c = Control<QComboBox>("CboPago");
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Home);
    for (int i = 0; i < n; ++i) QTest::keyClick(c, Qt::Key_Down);
    ASSERT_EQ(c->currentIndex(), n);
  }

  std::unique_ptr<FrmGenerarBoletas> f;
};

}  // namespace

TEST_F(FrmGenerarBoletasTest, LaFormaYSusControles) {
  Abrir(Decla("2024/03"));
  EXPECT_EQ(f->windowTitle(), "Generar Boletas De PAGO");
  // At 15 twips a pixel, 10740 by 7800 twips gives 716 by 520 pixels.
  EXPECT_EQ(f->size(), QSize(716, 520));  // 10740 x 7800 twips
  EXPECT_TRUE(Control<QLabel>("Label1")->text().startsWith(" Impresión de Boletas de Pago para conceptos Sindicales"));
  QStringList conceptos;
  for (int i = 0; i < f->CboPago->count(); ++i) conceptos << f->CboPago->itemText(i);
  EXPECT_EQ(conceptos, (QStringList{"Aportes del Periodo", "Intereses del Periodo", "Pago de Actas", "Dif Art. 55.",
                                    "Interes Extraordinario Obra Social.", "Dif Art. 58 (2012/07).",
                                    "Dif Aporte Extraordinario (2017/01)"}));
  // Boxes TextDJ(0) to TextDJ(15) exist, except TextDJ(4).
  for (int i = 0; i <= 15; ++i)
    EXPECT_EQ(Control<DrakmorText>(QString("TextDJ(%1)").arg(i)) != nullptr, i != 4) << i;
  for (const char *n : {"dtpFechaCapital", "dtpFechaPago", "fechadelActa", "FechaPagoOS"})
    EXPECT_NE(Control<DrakmorFecha>(n), nullptr) << n;
  for (const char *n : {"Combo1", "Combo2", "CboSecuencia", "CboEmpresas"}) {
    ASSERT_NE(Control<QComboBox>(n), nullptr) << n;
    EXPECT_FALSE(Control<QComboBox>(n)->isEditable()) << n;  // a typed text could name no sequence
  }
  // The interest sequence list holds 4 entries.
  EXPECT_EQ(Control<QComboBox>("Combo1")->count(), 4);
  // TextDJ(5) takes at most 15 characters with 2 decimals.
  EXPECT_EQ(Control<DrakmorText>("TextDJ(5)")->LargoMaximo(), 15);
  EXPECT_EQ(Control<DrakmorText>("TextDJ(5)")->Decimales(), 2);
  EXPECT_EQ(Control<QPushButton>("Cancelar")->text(), "&Salir");
}

// The amount boxes show their four borders on the white form, with the
// amount inside them: the right and bottom edges are not lost in the white.
TEST_F(FrmGenerarBoletasTest, LasCajasDeImportesMuestranSusCuatroBordes) {
  Abrir(Decla("2024/03"));
  // A pixel counts as white when its gray level is above 235, so a border drawn at gray 235 or
  // darker is seen.
  const auto blanco = [](const QImage &img, int x, int y) { return qGray(img.pixel(x, y)) > 235; };
  QList<QLabel *> cajas;
  for (int i = 1; i <= 5; ++i) cajas << Dato(i);
  // Concept 1 brings up the interest frame, whose three labels join the five amount labels.
  Concepto(1);
  for (const char *n : {"LbVencimiento", "lbinteres", "lbResarcitorios"}) cajas << Control<QLabel>(n);
  for (QLabel *caja : cajas) {
    SCOPED_TRACE(caja->objectName().toStdString());
    const QImage img = caja->grab().toImage();
    const int w = img.width(), h = img.height();
    // Each edge is sampled at its midpoint, on the outermost row or column of the grabbed image.
    EXPECT_FALSE(blanco(img, 0, h / 2)) << "left";
    EXPECT_FALSE(blanco(img, w - 1, h / 2)) << "right";
    EXPECT_FALSE(blanco(img, w / 2, 0)) << "top";
    EXPECT_FALSE(blanco(img, w / 2, h - 1)) << "bottom";
    // The widest amount checked, 1.234.567,89, must fit inside the label's contents without
    // clipping.
    EXPECT_LE(caja->fontMetrics().horizontalAdvance("1.234.567,89"), caja->contentsRect().width());
  }
}

TEST_F(FrmGenerarBoletasTest, LaEmpresaPreseleccionadaYLaDeLaDeclaracion) {
  // The shipped database holds the sample company; the list is by CUIT.
  struct Caso {
    QStringList agregadas;
    int sinDeclaracion;
  } casos[] = {
      {{}, 1},                  // only one company
      {{kAcme}, 2},             // two, the first the sample: the other
      {{kOhara}, 1},            // two, the first not the sample
      {{kAcme, kOhara}, 0},     // three: the prompt
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.agregadas.join(",").toStdString());
    // Each case gets its own program folder and database file, and the server is disconnected and
    // pointed at that file before the companies are added.
    prueba::CarpetaPrograma otra;
    base = otra.archivo("DBTarvine.mdb");
    gSvrDatos().Desconectar();
    gSvrDatos().cConexion = prueba::CadenaPara(base);
    Empresas(c.agregadas);
    // Without a declaration the form is loaded by calling Form_Load directly, never shown; index 0
    // is the prompt entry, so the expected index counts from there.
    FrmGenerarBoletas suelta(gSvrDatos());
    suelta.Form_Load();
    EXPECT_EQ(suelta.CboEmpresas->currentIndex(), c.sinDeclaracion);
    EXPECT_EQ(suelta.CboEmpresas->itemText(0), "Debe seleccionar una Empresa");
    EXPECT_TRUE(suelta.CboEmpresas->isEnabled());

    // From a declaration the declarations form's position wins.
    FrmGenerarBoletas dj(gSvrDatos());
    // With lDDJJ set, nEmpresa fixes the selection at 1 whatever the list holds, and the list is
    // locked.
    dj.lDDJJ = true;
    dj.nEmpresa = 1;
    dj.Decla = Decla("2024/03");
    dj.Form_Load();
    EXPECT_EQ(dj.CboEmpresas->currentIndex(), 1);
    EXPECT_FALSE(dj.CboEmpresas->isEnabled());
  }
  gSvrDatos().Desconectar();
}

TEST_F(FrmGenerarBoletasTest, LosImportesDeLaDeclaracion) {
  Empresas({kAcme});
  // 2005/07 adds the special contribution; any other period leaves it out.
  Abrir(Decla("2005/07", 5));
  EXPECT_EQ(Control<QComboBox>("CboEmpresas")->currentText(), QString(kAcme) + " EMPRESA " + kAcme);
  EXPECT_EQ(Control<DrakmorText>("TextDJ(0)")->Text(), "2005");
  EXPECT_EQ(Control<DrakmorText>("TextDJ(1)")->Text(), "07");
  EXPECT_EQ(Control<QComboBox>("CboSecuencia")->currentText(), "5-Rectificativa");
  EXPECT_FALSE(Control<QGroupBox>("Periodo")->isEnabled());
  EXPECT_EQ(Dato(1)->text(), "100,00");
  EXPECT_EQ(Dato(4)->text(), "10,00");
  // Sequence 5 of 2005/07: the total 185 is 100, the two middle amounts and the 10 of the special
  // contribution.
  EXPECT_EQ(Dato(5)->text(), "185");
  EXPECT_TRUE(Imprime());

  // In 2005/08 the special label is blank and the total drops by its 10, to 175.
  Abrir(Decla("2005/08"));
  EXPECT_EQ(Dato(4)->text(), "");
  EXPECT_EQ(Dato(5)->text(), "175");

  // Each amount is rounded before the sum; an empty one shows 0,00; in
  // 2005/07 an empty special contribution shows nothing.
  Montos m;
  m.art57 = 1234.567;
  m.art55 = db::Null();
  m.especial = db::Null();
  Abrir(Decla("2005/07", 0, m));
  EXPECT_EQ(Dato(1)->text(), "1.234,57");
  EXPECT_EQ(Dato(3)->text(), "0,00");
  EXPECT_EQ(Dato(4)->text(), "");
  // The total 1284,57 is built from the rounded 1.234,57 and is shown without thousands
  // separators; the empty Art. 55 counts as 0.
  EXPECT_EQ(Dato(5)->text(), "1284,57");

  // Never totalled: nothing shown and the contributions cannot print.
  Montos sin;
  sin.art58 = db::Null();
  // An empty Art. 58 marks the declaration as never totalled, so all five labels stay blank.
  Abrir(Decla("2024/03", 0, sin));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Dato(i)->text(), "") << i;
  EXPECT_FALSE(Imprime());
}

TEST_F(FrmGenerarBoletasTest, ElAvisoDelPeriodo) {
  const QString una = "Importante.. Junto a la boleta de aportes del periodo se imprime la boleta PAGO DE APORTE "
                      "EXTRAORDINARIO !!! Luego de imprimir la primer boleta cierre la ventana y aparece una "
                      "segunda boleta de aporte Extraordinario";
  const QString dos = "Importante.. Junto a la boleta de aportes del periodo se imprimen las 2 boleta PAGO DE "
                      "APORTE EXTRAORDINARIO ZUR y OS !!! Luego de imprimir la primer boleta cierre la ventana y "
                      "aparecen las boletas de aportes Extraordinarios";
  // At the points checked, the one-voucher notice needs a positive special amount (2012/07 with 0
  // or NULL shows none), while the two-voucher notice in 2010/05 shows even with 0.
  struct Caso {
    QString periodo;
    QVariant especial;
    QString aviso;
  } casos[] = {
      {"2006/07", 5.0, una}, {"2006/10", 5.0, una}, {"2006/11", 5.0, ""},
      {"2010/05", 0.0, dos},  // this notice does not look at the amount
      {"2011/02", 5.0, dos}, {"2011/03", 5.0, ""}, {"2011/04", 5.0, dos}, {"2012/02", 5.0, dos},
      {"2012/03", 5.0, ""},  {"2012/06", 5.0, ""},
      {"2012/07", 5.0, una}, {"2012/07", 0.0, ""}, {"2012/07", db::Null(), ""},
      {"2013/07", 5.0, una}, {"2024/03", -1.0, ""},
  };
  for (const Caso &c : casos) {
    Montos m;
    m.especial = c.especial;
    // Each case opens a new form, so the message comes only from the load.
    Abrir(Decla(c.periodo, 0, m));
    EXPECT_EQ(Mensaje(), c.aviso) << c.periodo.toStdString() << " " << c.especial.toString().toStdString();
  }
}

TEST_F(FrmGenerarBoletasTest, LasDiferenciasDeLosConceptos) {
  // The three refusals name the first period each difference concept accepts: after 2007/03, from
  // 2012/08 and after 2014/06.
  const char *antes55 = "Solo se permite la impresión de este concepto para periodo mayores a 2007/03";
  const char *antes58 = "Solo se permite la impresión de este concepto para periodo 2012/08 o posterior.";
  const char *antes17 = "Solo se permite la impresión de este concepto para periodo mayores a 2014/06";
  // Worked from the cases: on a taxable pay of 1000 the Art. 55 difference is 7,00 through 2014/06
  // and 10,00 from 2014/07, and 123456 gives 1.234,56; a NULL pay leaves the amount blank yet
  // still prints.
  struct Caso {
    int concepto;
    QString periodo;
    QVariant remu;
    QString mensaje;
    bool imprime;
  } casos[] = {
      {3, "2007/03", 1000.0, antes55, false},
      {3, "2007/04", 1000.0, "Importe de la diferencia = 7,00" + kCola, true},
      {3, "2014/06", 1000.0, "Importe de la diferencia = 7,00" + kCola, true},
      {3, "2014/07", 1000.0, "Importe de la diferencia = 10,00" + kCola, true},
      {3, "2014/07", 123456.0, "Importe de la diferencia = 1.234,56" + kCola, true},
      {3, "2014/07", db::Null(), "Importe de la diferencia = " + kCola, true},  // no amount to show
      {5, "2012/07", 1000.0, antes58, false},
      {5, "2012/08", 1000.0, "Importe de la diferencia = 10,00" + kCola, true},
      {5, "2013/06", 1000.0, "Importe de la diferencia = 10,00" + kCola, true},
      {5, "2013/07", 1000.0, "Importe de la diferencia = 10,00" + kCola, true},
      {6, "2014/06", 1000.0, antes17, false},
      {6, "2014/07", 1000.0, "Importe de la diferencia Aporte Solidario, Presione imprimir para generar la boleta", true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(QString("%1 %2").arg(c.concepto).arg(c.periodo).toStdString());
    Montos m;
    m.remu = c.remu;
    Abrir(Decla(c.periodo, 0, m));
    Concepto(c.concepto);
    // Every difference concept keeps the period frame and the message label visible.
    EXPECT_TRUE(Control<QGroupBox>("Periodo")->isVisible());
    EXPECT_TRUE(Control<QLabel>("LbMensaje")->isVisible());
    EXPECT_EQ(Mensaje(), c.mensaje);
    EXPECT_EQ(Imprime(), c.imprime);
  }
  // The untotalled declaration does not stop the differences.
  Montos sin;
  // With Art. 58 empty, concept 0 cannot print, but the Art. 55 difference (concept 3) can.
  sin.art58 = db::Null();
  Abrir(Decla("2014/07", 0, sin));
  EXPECT_FALSE(Imprime());
  Concepto(3);
  EXPECT_TRUE(Imprime());
}

TEST_F(FrmGenerarBoletasTest, CadaConceptoSuMarcoSuMensajeYSuBoton) {
  Montos sin;
  sin.art58 = db::Null();
  // 2012/02 loads with the two-voucher notice, which the steps marked "*" expect the label to
  // still hold.
  Abrir(Decla("2012/02", 0));  // the two-voucher notice
  const QString aviso = Mensaje();
  ASSERT_FALSE(aviso.isEmpty());
  // Concepts 1 and 2 hide the message label yet leave the notice text in it; concept 3 replaces it
  // with its difference, which stays on going back to 0; concept 4 shows an empty message that
  // also stays.
  struct Paso {
    int concepto;
    const char *marco;
    const char *ultimo;  // the field after which the print button comes in the tab order
    bool mensajeVisible;
    QString mensaje;  // "*": the notice of the load
  } pasos[] = {
      {1, "Interes", "TextDJ(6)", false, "*"},
      {2, "actas", "TextDJ(11)", false, "*"},
      {0, "Periodo", nullptr, true, "*"},
      {3, "Periodo", nullptr, true, "Importe de la diferencia = 7,00" + kCola},
      {0, "Periodo", nullptr, true, "Importe de la diferencia = 7,00" + kCola},  // kept
      {4, "InteresKOLT", "TextDJ(8)", true, ""},
      {0, "Periodo", nullptr, true, ""},
  };
  for (const Paso &p : pasos) {
    SCOPED_TRACE(p.concepto);
    Concepto(p.concepto);
    // Only the frame of the chosen concept is visible; the other three are hidden.
    for (const char *m : {"Periodo", "Interes", "actas", "InteresKOLT"})
      EXPECT_EQ(Control<QGroupBox>(m)->isVisible(), QString(m) == p.marco) << m;
    EXPECT_EQ(Control<QLabel>("LbMensaje")->isVisible(), p.mensajeVisible);
    EXPECT_EQ(Mensaje(), p.mensaje == "*" ? aviso : p.mensaje);
    EXPECT_TRUE(Imprime());
    // Tab from the frame's last field must land on the print button.
    if (p.ultimo) {
      QWidget *ultimo = Control<QWidget>(p.ultimo);
      ultimo->setFocus();
      QTest::keyClick(ultimo, Qt::Key_Tab);
      EXPECT_EQ(QApplication::focusWidget(), Control<QPushButton>("CmImprimir"));
    }
  }
  // Concept 1 dates both boxes today.
  Concepto(1);
  EXPECT_EQ(Control<DrakmorFecha>("dtpFechaPago")->Fecha(), QDate::currentDate());
  EXPECT_EQ(Control<DrakmorFecha>("dtpFechaCapital")->Fecha(), QDate::currentDate());
}

// Tab walks the shown frame in its reading order, then the print button and
// the bottom buttons; the hidden frames' boxes are skipped.
TEST_F(FrmGenerarBoletasTest, ElTabuladorRecorreElMarcoVisibleEnOrden) {
  Abrir(Decla("2024/03"));
  // Concept 2 shows the actas frame; the walk starts from its TextDJ(7).
  Concepto(2);
  QWidget *w = Control<QWidget>("TextDJ(7)");
  w->setFocus();
  // Waits until the box really holds the focus before any Tab is pressed.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == w; }));
  QStringList recorrido;
  // Seven presses cover the frame's remaining four fields and the three buttons.
  for (int i = 0; i < 7; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    // A date box may hand the focus to its own editor.
    while (foco && foco->objectName().isEmpty()) foco = foco->parentWidget();
    recorrido << (foco ? foco->objectName() : QString());
  }
  EXPECT_EQ(recorrido, (QStringList{"fechadelActa", "TextDJ(9)", "TextDJ(10)", "TextDJ(11)", "CmImprimir",
                                    "Consulta", "Cancelar"}));
}

TEST_F(FrmGenerarBoletasTest, LasTeclasDeLaSecuenciaDeIntereses) {
  Abrir(Decla("2024/03"));
  Concepto(1);
  QComboBox *combo = Control<QComboBox>("Combo1");
  struct Caso {
    const char *tecla;
    Qt::Key codigo;
    const char *destino;
  } casos[] = {
      {"(", Qt::Key_ParenLeft, "TextDJ(5)"},
      {"&", Qt::Key_Ampersand, "TextDJ(2)"},
      {"\r", Qt::Key_Return, "TextDJ(5)"},
  };
  // "(" and Return send the focus to TextDJ(5), "&" sends it to TextDJ(2), and none of the three
  // changes the selected entry.
  for (const Caso &c : casos) {
    combo->setFocus();
    // NoModifier is passed even for "(" and "&", so only the key code is sent.
    QTest::keyClick(combo, c.codigo, Qt::NoModifier);
    EXPECT_EQ(QApplication::focusWidget(), Control<QWidget>(c.destino)) << c.tecla;
    EXPECT_EQ(combo->currentIndex(), 0) << c.tecla;
  }
  // Other keys reach the list.
  combo->setFocus();
  // Down still moves the selection, so the list does not swallow every key.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(combo->currentIndex(), 1);
}

TEST_F(FrmGenerarBoletasTest, LasSecuenciasVuelvenAlOriginalAlVolverDeUnaVentanaHija) {
  Abrir(Decla("2024/03"));
  // Both sequence lists start at their first entry, "0-Original".
  EXPECT_EQ(f->Combo1->currentText(), "0-Original");
  f->Combo1->setCurrentIndex(2);
  f->Combo2->setCurrentIndex(3);
  // A message box is no reason to reset them.
  ui::MsgBox("x", ui::vbInformation);
  // Reactivating the form after the message box must leave Combo1 where it was set.
  f->activateWindow();
  QApplication::processEvents();
  EXPECT_EQ(f->Combo1->currentIndex(), 2);
  // A dialog the form opened (a report viewer, the consultation) is.
  QDialog hijo(f.get());
  // The next dialog is accepted as soon as it opens, so MostrarModalHijo returns without user
  // input.
  ui::prueba::SiguienteDialogo([](QDialog *d) { d->accept(); });
  f->MostrarModalHijo(&hijo);
  // Returning from a child dialog resets both lists to their first entry.
  EXPECT_EQ(f->Combo1->currentText(), "0-Original");
  EXPECT_EQ(f->Combo2->currentText(), "0-Original");
}

TEST_F(FrmGenerarBoletasTest, ElBotonBoletasDeLaDeclaracion) {
  const QString aviso =
      "Recuerde que los importes reflejados en una Boleta Rectificativa (Secuencia 1,2,3) son \r\n"
      "el resultado de la diferencia del Pago de la Boleta Original (Secuencia 0) !";
  // Sequences 0 and 1 of 2024/03; the differences 130-100=30, 70-50=20, 35-25=10 and 4-0=4 are
  // what the form must show.
  prueba::CrearBase(base, QString("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', 'ACME');"
                                  "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, FechaPresentacion, "
                                  "AporteArt57, AporteArt58, AporteArt55, AporteEspecial) VALUES "
                                  "('%1', '2024/03', 0, '2024-04-01 00:00:00', 100, 50, 25, 0),"
                                  "('%1', '2024/03', 1, '2024-04-02 00:00:00', 130, 70, 35, 4);")
                              .arg(kAcme));
  db::Recordset rs = gSvrDatos().ObtenerRecordset(
      QString("SELECT * FROM DeclaracionesJuradas WHERE CUIT = '%1' ORDER BY Periodo, Secuencia").arg(kAcme), true,
      db::adCmdText);

  // Refusals, each with the information icon and nothing opened.
  db::Recordset vacio = gSvrDatos().ObtenerRecordset("SELECT * FROM DeclaracionesJuradas WHERE 0", true, db::adCmdText);
  // Each refusal breaks one input: company index 0, a non-empty lbOK text, or a recordset with the
  // table's columns but no rows ("WHERE 0").
  struct Rechazo {
    int empresa;
    QString lbOK;
    db::Recordset rs;
    QString mensaje;
  } rechazos[] = {
      {0, "", rs, "Debe seleccionar una Empresa valida"},
      {2, "Faltan datos", rs, "Debe Completar los datos faltantes en la nomina de empleados para generar la DDJJ"},
      {2, "", vacio, "Debe seleccionar una Declaración valida"},
  };
  for (const Rechazo &r : rechazos) {
    // The captured messages are cleared so each case counts only its own.
    ui::prueba::Limpiar();
    bool abierto = false;
    // Any dialog opened by the hand-off sets abierto.
    ui::prueba::SiguienteDialogo([&](QDialog *) { abierto = true; });
    EXPECT_FALSE(EntregarDeclaracionABoletas(gSvrDatos(), nullptr, r.empresa, r.lbOK, r.rs));
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, r.mensaje);
    EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbInformation);
    EXPECT_FALSE(abierto);
  }
  // The previous declarations cannot be read: the engine's message, nothing opened.
  {
    ui::prueba::Limpiar();
    rs.MoveLast();
    // Renaming the table makes reading the previous declarations fail; it is renamed back so the
    // later steps find it.
    prueba::CrearBase(base, "ALTER TABLE DeclaracionesJuradas RENAME TO Otra;");
    bool abierto = false;
    ui::prueba::SiguienteDialogo([&](QDialog *) { abierto = true; });
    EXPECT_FALSE(EntregarDeclaracionABoletas(gSvrDatos(), nullptr, 2, "", rs));
    EXPECT_FALSE(abierto);
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
    EXPECT_FALSE(ui::prueba::Mensajes()[0].Texto.isEmpty());
    prueba::CrearBase(base, "ALTER TABLE Otra RENAME TO DeclaracionesJuradas;");
  }
  ui::prueba::SiguienteDialogo(nullptr);

  // The rectification: the notice, then the form with the differences.
  ui::prueba::Limpiar();
  // The last row is sequence 1 of 2024/03, the rectification.
  rs.MoveLast();
  bool abierto = false;
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    abierto = true;
    auto *boletas = qobject_cast<FrmGenerarBoletas *>(d);
    ASSERT_NE(boletas, nullptr);
    EXPECT_EQ(boletas->CboEmpresas->currentIndex(), 2);
    EXPECT_FALSE(boletas->CboEmpresas->isEnabled());
    EXPECT_EQ(boletas->CboSecuencia->currentText(), "1-Rectificativa");
    EXPECT_EQ(boletas->LbDatosDj[1]->text(), "30,00");
    EXPECT_EQ(boletas->LbDatosDj[2]->text(), "20,00");
    EXPECT_EQ(boletas->LbDatosDj[3]->text(), "10,00");
    // The total 60 is 30+20+10; the special contribution is not added in 2024/03.
    EXPECT_EQ(boletas->LbDatosDj[5]->text(), "60");
    // The previous special contribution was 0: this one travels whole.
    EXPECT_DOUBLE_EQ(boletas->Decla.Value("AporteEspecial").toDouble(), 4.0);
    d->accept();
  });
  // The hand-off returns true after showing the notice and the form, and the notice is the only
  // message captured.
  EXPECT_TRUE(EntregarDeclaracionABoletas(gSvrDatos(), nullptr, 2, "", rs));
  EXPECT_TRUE(abierto);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, aviso);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "IMPORTANTE");
  EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbInformation);
  // The declaration shown stays as it was.
  EXPECT_DOUBLE_EQ(rs.Value("AporteArt57").toDouble(), 130.0);
  // Both the passed recordset and the stored row keep 130 for Art. 57.
  EXPECT_EQ(gSvrDatos().ObtenerRecordset("SELECT AporteArt57 FROM DeclaracionesJuradas WHERE Secuencia = 1", true,
                                         db::adCmdText).Value("AporteArt57").toDouble(), 130.0);
}

// "&Boletas" of the declarations form, clicked on a rectification: the
// notice, then the voucher form over it with the differences.
TEST_F(FrmGenerarBoletasTest, DesdeElFormularioDeDeclaraciones) {
  prueba::CrearBase(base, QString("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', 'ACME');"
                                  "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, FechaPresentacion, "
                                  "AporteArt57, AporteArt58, AporteArt55, AporteEspecial, ControlImportacionAFIP) VALUES "
                                  "('%1', '2024/03', 0, '2024-04-01 00:00:00', 100, 50, 25, 0, 0),"
                                  "('%1', '2024/03', 1, '2024-04-02 00:00:00', 130, 70, 35, 4, 0);")
                              .arg(kAcme));
  ConectarGanchos();
  FrmDeclaracionJurada dj(gSvrDatos());
  dj.show();
  QApplication::setActiveWindow(&dj);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dj));
  auto *grilla = dj.findChild<QTableWidget *>("MSH1");
  ASSERT_NE(grilla, nullptr);
  grilla->setFocus();
  // Moves down at most three rows until the declarations form's model reports sequence 1.
  for (int i = 0; i < 3 && dj.Modelo().Secuencia() != 1; ++i) QTest::keyClick(grilla, Qt::Key_Down);
  ASSERT_EQ(dj.Modelo().Secuencia(), 1);

  bool abierto = false;
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    abierto = true;
    auto *boletas = qobject_cast<FrmGenerarBoletas *>(d);
    ASSERT_NE(boletas, nullptr);
    // The voucher form opens as a child of the declarations form.
    EXPECT_EQ(boletas->parentWidget(), &dj);
    EXPECT_EQ(boletas->CboEmpresas->currentText(), QString(kAcme) + " ACME");
    EXPECT_EQ(boletas->LbDatosDj[1]->text(), "30,00");
    EXPECT_EQ(boletas->LbDatosDj[5]->text(), "60");
    d->accept();
  });
  // A real click on the button drives the same hand-off, notice included.
  QTest::mouseClick(dj.findChild<QPushButton *>("cmBoletas"), Qt::LeftButton);
  EXPECT_TRUE(abierto);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "IMPORTANTE");
  // Leaves cmBoletas with no registered action once the test ends.
  RegistrarAccionDJ("cmBoletas", nullptr);
}
