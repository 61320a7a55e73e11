// The declarations form driven as a user drives it: the company list and
// its preselection, the grid, the checks of the period entries, saving a new
// declaration (a duplicate, a changed sequence), cancelling, deleting (one
// transaction), and the hand-off buttons' state and actions.
#include "BaseDJ.h"
#include "core/SvrDatos.h"
#include "declarations/ui/FrmDeclaracionJurada.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QKeyEvent>
#include <QTest>
#include <memory>

using prueba::kAcme;
using prueba::kEjemplo;
using prueba::kZeta;

namespace {

// Each test opens the form with Abrir and drives it through real clicks and keystrokes, checking
// widgets by their object names and the database through EnBase.
class FormularioTest : public prueba::BaseDJ {
 protected:
  // The form is destroyed first, while the data-server connection and the settings folder it was
  // built on are still in place.
  void TearDown() override {
    f.reset();
    prueba::BaseDJ::TearDown();
  }
  // ASSERT_TRUE here ends only this helper, not the calling test.
  void Abrir() { ASSERT_TRUE(AbrirFormulario(f)); }
  // ACME with three declarations and a roster on 2024/05-0.
  void ConAcme() {
    // The presentation date, PersonalMJ 2 and PersonalJC 1 are set only on 2024/05-1; two
    // employees go on 2024/05-0 and one on 2024/05-1. The Familiares and Pagos rows let the delete
    // tests check that those tables are left alone. The employee SQL is appended after arg(), so
    // it is not substituted.
    Sql(QString("INSERT INTO Empresa (idEmpresa, Nombre, ExportaAFIP) VALUES ('%1', 'ACME SA', 1);"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES ('%1', '2024/04', 0, '%2');"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES ('%1', '2024/05', 0, '%2');"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ, FechaPresentacion, PersonalMJ, PersonalJC) "
                "  VALUES ('%1', '2024/05', 1, '%2', '2024-06-10 00:00:00', 2, 1);"
                "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES ('20-11111111-2', 1, 'HIJO');"
                "INSERT INTO Pagos (CUIT, Periodo, Secuencia) VALUES ('%1', '2024/05', 0);")
            .arg(kAcme, prueba::kVersion) +
        Empleado(kAcme, "2024/05", 0, "20-11111111-2") + Empleado(kAcme, "2024/05", 0, "20-22222222-3") +
        Empleado(kAcme, "2024/05", 1, "20-11111111-2"));
  }

  // Looks the widget up by object name anywhere under the form; a missing one is reported with its
  // name and null is returned.
  template <class T = QWidget>
  T *W(const QString &nombre) {
    T *w = f->findChild<T *>(nombre);
    EXPECT_TRUE(w) << nombre.toStdString();
    return w;
  }
  QPushButton *Boton(const char *n) { return W<QPushButton>(n); }
  QComboBox *Empresas() { return W<QComboBox>("CboEmpresas"); }
  QTableWidget *Grilla() { return W<QTableWidget>("MSH1"); }
  // In these tests entry 0 holds the year and entry 1 the month.
  DrakmorText *Texto(int i) { return W<DrakmorText>(QString("TextDJ(%1)").arg(i)); }
  // Label 3 shows the presentation date as dd/MM/yyyy. Label 22 reads 3 for 2024/05-1 (PersonalMJ
  // 2, PersonalJC 1) and 2 after totals are recomputed from a two-employee roster.
  QString Dato(int i) { return W<QLabel>(QString("LbDatosDj(%1)").arg(i))->text(); }
  QString Marco() { return W<QGroupBox>("FrameDJ")->title(); }
  void Clic(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
  void Clic(const char *boton) { Clic(Boton(boton)); }
  // Clicks to focus, empties the field, then types one key at a time so the field's own key
  // filtering applies, as when 2a0b leaves 20.
  void Escribir(DrakmorText *t, const QString &texto) {
    Clic(t);
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Delete);
    QTest::keyClicks(t, texto);
  }
  // Chooses a list entry as the user does: opens the list and picks it.
  void Elegir(QComboBox *c, int entrada) {
    Clic(c);
    // Waits up to 2 s for the list's popup; the index is set while the popup is open, and the
    // popup is closed afterwards.
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, 2000));
    c->setCurrentIndex(entrada);
    if (QWidget *popup = QApplication::activePopupWidget()) popup->close();
  }
  QStringList Textos() {
    QStringList r;
    for (const auto &m : ui::prueba::Mensajes()) r << m.Texto;
    return r;
  }
  // Gives period-sequence for each row; an absent cell counts as empty, so the empty grid's single
  // blank row reads "-".
  QStringList FilasGrilla() {
    QStringList r;
    for (int i = 0; i < Grilla()->rowCount(); ++i) {
      auto *a = Grilla()->item(i, 0);
      auto *b = Grilla()->item(i, 1);
      r << (a ? a->text() : "") + "-" + (b ? b->text() : "");
    }
    return r;
  }
  // The condition is pasted into the SQL; the default 1 counts every row.
  int Contar(const QString &tabla, const QString &donde = "1") {
    return EnBase("SELECT COUNT(*) FROM " + tabla + " WHERE " + donde).toInt();
  }
  void Nueva(const QString &anio, const QString &mes, int secuencia) {
    Clic("Nuevo");
    Escribir(Texto(0), anio);
    Escribir(Texto(1), mes);
    // The sequence list's index is the sequence number: index 12 reads 12-Rectificativa, and index
    // 1 saves Secuencia 1.
    W<QComboBox>("CboSecuencia")->setCurrentIndex(secuencia);
  }

  // Null until Abrir; reset inside loops so that the next case builds a new form over the changed
  // tables.
  std::unique_ptr<FrmDeclaracionJurada> f;
};

}  // namespace

TEST_F(FormularioTest, ControlesYEstadoDeConsulta) {
  ConAcme();
  // With the sample company gone, ACME is the only company, so it is preselected at entry 1 after
  // the prompt.
  Sql("DELETE FROM Empresa WHERE idEmpresa = '" + QString(kEjemplo) + "'");
  Abrir();
  EXPECT_EQ(f->windowTitle(), "Declaraciones Juradas ");
  EXPECT_EQ(Empresas()->itemText(0), "Debe seleccionar una Empresa");
  EXPECT_EQ(Empresas()->itemText(1), QString(kAcme) + " ACME SA");
  EXPECT_EQ(Empresas()->currentIndex(), 1);
  EXPECT_EQ(Grilla()->horizontalHeaderItem(0)->text(), "Periodo");
  EXPECT_EQ(Grilla()->horizontalHeaderItem(1)->text(), "Sec");
  EXPECT_EQ(Grilla()->columnWidth(0), 60);
  EXPECT_EQ(Grilla()->columnWidth(1), 30);
  // Newest first, a period's rectifications before its original.
  EXPECT_EQ(FilasGrilla(), (QStringList{"2024/05-1", "2024/05-0", "2024/04-0"}));
  // The first row is current and shown: 2024/05-1, with its date and figure 3.
  EXPECT_EQ(Grilla()->currentRow(), 0);
  EXPECT_EQ(Marco(), "Periodo : 2024/05- 1");
  EXPECT_EQ(Dato(22), "3");
  EXPECT_EQ(Dato(3), "10/06/2024");
  const QStringList captions{"&Nuevo", "&Grabar", "&Elimina", "&Salir", "&Copia dj", "&Importar",
                             "&Exportar", "&Nomina", "&Generar", "&Imprimir", "&Boletas"};
  const char *nombres[] = {"Nuevo", "Grabar", "Borrar", "Deshacer", "CmCopia", "CmImporta",
                           "cmExporta", "CmNomina", "cmGenerar", "CmImprimir", "cmBoletas"};
  for (int i = 0; i < captions.size(); ++i) EXPECT_EQ(Boton(nombres[i])->text(), captions[i]);
  for (const char *b : {"Nuevo", "Borrar", "CmCopia", "CmImporta", "cmExporta", "CmNomina",
                        "cmGenerar", "CmImprimir", "cmBoletas"})
    EXPECT_TRUE(Boton(b)->isEnabled()) << b;
  EXPECT_FALSE(Boton("Grabar")->isEnabled());
  EXPECT_TRUE(Boton("cmExporta")->isVisible());
  EXPECT_FALSE(Texto(0)->isEnabled());
  EXPECT_FALSE(Texto(1)->isEnabled());
  EXPECT_FALSE(W<QComboBox>("CboSecuencia")->isEnabled());
  EXPECT_FALSE(W<QComboBox>("CboSecuencia")->isEditable());
  EXPECT_EQ(W<QComboBox>("CboSecuencia")->count(), 13);
  EXPECT_EQ(W<QComboBox>("CboSecuencia")->itemText(12), "12-Rectificativa");

  // Keys and clicks on the grid show the row they reach.
  Grilla()->setFocus();
  // Row 1 is 2024/05-0, which has no presentation date; the caption then reads Nueva and its
  // figures are empty.
  QTest::keyClick(Grilla(), Qt::Key_Down);
  EXPECT_EQ(Marco(), "Periodo : Nueva");
  EXPECT_EQ(Dato(22), "");
  QTest::keyClick(Grilla(), Qt::Key_Up);
  EXPECT_EQ(Marco(), "Periodo : 2024/05- 1");
  const QRect celda = Grilla()->visualItemRect(Grilla()->item(2, 0));
  // Clicks the centre of the third row's period cell through the viewport, where the grid receives
  // mouse events.
  QTest::mouseClick(Grilla()->viewport(), Qt::LeftButton, {}, celda.center());
  EXPECT_EQ(f->Modelo().Periodo(), "2024/04");
  EXPECT_EQ(Grilla()->currentRow(), 2);
  EXPECT_TRUE(Textos().isEmpty());
}

TEST_F(FormularioTest, PreseleccionSegunLaCantidadDeEmpresas) {
  const QString empresa = "INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', '%2');";
  const QString ejemploDJ =
      QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2023/01', 0);").arg(kEjemplo);
  const struct {
    const char *nombre;
    QString sql;
    int entrada;
    QString marco;
  } casos[] = {
      {"ninguna", "DELETE FROM Empresa;", -1, ""},
      {"sólo la de ejemplo", ejemploDJ, 1, "Periodo : Nueva"},
      {"la de ejemplo primero", empresa.arg(kAcme, "ACME"), 2, ""},
      {"dos sin la de ejemplo", "DELETE FROM Empresa;" + empresa.arg(kAcme, "ACME") + empresa.arg(kZeta, "ZETA"), 1, ""},
      {"tres", empresa.arg(kAcme, "ACME") + empresa.arg(kZeta, "ZETA"), 0, ""},
  };
  // Each case starts from the sample company alone, with no declarations, then adds its own rows.
  // As checked here, an empty list gives -1, one or two companies select the one that is not the
  // sample (or the sample when it is alone), and three fall back to the prompt at 0.
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    // INSERT OR IGNORE puts the sample company back when the previous case deleted it.
    Sql("DELETE FROM DeclaracionesJuradas; DELETE FROM Empresa WHERE idEmpresa <> '" + QString(kEjemplo) + "';"
        "INSERT OR IGNORE INTO Empresa (idEmpresa, Nombre) VALUES ('" + kEjemplo + "', 'EMPRESA EJEMPLO');" + c.sql);
    Abrir();
    EXPECT_EQ(Empresas()->currentIndex(), c.entrada);
    EXPECT_EQ(Marco(), c.marco);
    // Apart from the case with the sample company alone, no selected company has declarations, so
    // the grid shows only its blank row.
    if (c.entrada != 1) { EXPECT_EQ(FilasGrilla(), QStringList{"-"}); }  // the empty grid
    // With the prompt selected, Nuevo and Borrar both refuse with the same informational message.
    if (c.entrada == 0) {
      Clic("Nuevo");
      Clic("Borrar");
      EXPECT_EQ(Textos(), (QStringList{"Debe seleccionar una Empresa valida",
                                       "Debe seleccionar una Empresa valida"}));
      EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), ui::vbInformation);
    }
    f.reset();
  }
}

TEST_F(FormularioTest, ChequeosDelMesYDelAnio) {
  ConAcme();
  Abrir();
  // ConAcme keeps the sample company, so ACME sits at entry 2 after the prompt.
  Elegir(Empresas(), 2);
  Clic("Nuevo");
  EXPECT_EQ(QApplication::focusWidget(), Texto(0));
  Escribir(Texto(0), "2020");
  // Month: zero-filled, then 01 to 12.
  const struct {
    const char *tecleado;
    const char *queda;
    bool acepta;
  } meses[] = {{"7", "07", true}, {"13", "13", false}, {"0", "00", false}, {"12", "12", true}};
  for (const auto &m : meses) {
    SCOPED_TRACE(m.tecleado);
    ui::prueba::Limpiar();
    Escribir(Texto(1), m.tecleado);
    // Clicking the year leaves the month field, which runs its check; a refused month keeps the
    // focus.
    Clic(Texto(0));
    EXPECT_EQ(Texto(1)->text(), m.queda);
    EXPECT_EQ(QApplication::focusWidget(), m.acepta ? Texto(0) : Texto(1));
    EXPECT_EQ(Textos(), m.acepta ? QStringList{} : QStringList{"Ingrese un Mes Valido"});
    if (!m.acepta) { EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), ui::vbCritical); }
  }
  // Year: from 1995; only digits can be typed.
  for (const auto &[tecleado, acepta] : {std::pair{"1994", false}, std::pair{"1995", true}}) {
    // Year 1994 is refused and 1995 accepted once the field is left for the month.
    SCOPED_TRACE(tecleado);
    ui::prueba::Limpiar();
    Escribir(Texto(0), tecleado);
    Clic(Texto(1));
    EXPECT_EQ(Textos(), acepta ? QStringList{} : QStringList{"Ingrese un Año Valido"});
  }
  Escribir(Texto(0), "2a0b");
  EXPECT_EQ(Texto(0)->text(), "20");
}

TEST_F(FormularioTest, GrabarUnaNuevaDuplicadaYConOtraSecuencia) {
  ConAcme();
  Abrir();
  Elegir(Empresas(), 2);
  Nueva("2019", "10", 1);
  // While a new declaration is pending, every other action and the company list are disabled, and
  // Deshacer reads Cancelar.
  EXPECT_FALSE(Grilla()->isEnabled());  // no other declaration while one is pending
  for (const char *b : {"Nuevo", "Borrar", "CmCopia", "CmImporta", "cmExporta", "CmNomina",
                        "cmGenerar", "CmImprimir", "cmBoletas"})
    EXPECT_FALSE(Boton(b)->isEnabled()) << b;
  EXPECT_FALSE(Empresas()->isEnabled());
  EXPECT_EQ(Boton("Deshacer")->text(), "&Cancelar");
  EXPECT_EQ(Dato(22), "");
  Clic("Grabar");
  EXPECT_TRUE(Textos().isEmpty());
  // The saved row carries the running version stamp and no presentation date.
  EXPECT_EQ(EnBase(QString("SELECT vTDJ FROM DeclaracionesJuradas WHERE CUIT = '%1' AND Periodo = '2019/10' AND Secuencia = 1").arg(kAcme)).toString(),
            prueba::kVersion);
  EXPECT_TRUE(db::SinValor(EnBase("SELECT FechaPresentacion FROM DeclaracionesJuradas WHERE Periodo = '2019/10'")));
  EXPECT_EQ(FilasGrilla(), (QStringList{"2024/05-1", "2024/05-0", "2024/04-0", "2019/10-1"}));
  // 2019/10 is the oldest period, so it sorts last, at row 3, and stays current.
  EXPECT_EQ(Grilla()->currentRow(), 3);
  EXPECT_EQ(f->Modelo().Periodo(), "2019/10");
  EXPECT_EQ(Marco(), "Periodo : Nueva");
  EXPECT_EQ(Boton("Deshacer")->text(), "&Salir");
  EXPECT_TRUE(Grilla()->isEnabled());
  EXPECT_TRUE(Boton("cmBoletas")->isEnabled());
  EXPECT_FALSE(Texto(0)->isEnabled());
  EXPECT_EQ(Texto(0)->text(), "");

  // The same period and sequence again: refused, the new state stays.
  Nueva("2019", "10", 1);
  Clic("Grabar");
  EXPECT_EQ(Textos(), QStringList{"ya existe una Declaración para este periodo"});
  EXPECT_EQ(ui::prueba::Mensajes().first().Icono(), ui::vbCritical);
  EXPECT_EQ(Boton("Deshacer")->text(), "&Cancelar");
  EXPECT_TRUE(Boton("Grabar")->isEnabled());
  EXPECT_EQ(Texto(0)->text(), "2019");
  // Another sequence is saved.
  W<QComboBox>("CboSecuencia")->setCurrentIndex(2);
  // Only the sequence changes; the entries kept after the refusal are saved with sequence 2.
  Clic("Grabar");
  EXPECT_EQ(Contar("DeclaracionesJuradas", "Periodo = '2019/10'"), 2);
  EXPECT_EQ(f->Modelo().Secuencia(), 2);
}

TEST_F(FormularioTest, UnaAltaQueChocaOFallaAlGrabar) {
  ConAcme();
  // Another writer stores the same key between the check and the save; or
  // the engine refuses the row for another reason.
  const struct {
    const char *disparador;
    const char *mensaje;
  } casos[] = {
      {"INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES (NEW.CUIT, NEW.Periodo, NEW.Secuencia)",
       "ya existe una Declaración para este periodo"},
      {"SELECT RAISE(ABORT, 'Falla simulada del motor')", "Falla simulada del motor"},
  };
  // The first trigger inserts the same key itself just before the form's row, as another writer
  // would. The second aborts outright with its own text, which the form shows as given.
  for (const auto &c : casos) {
    SCOPED_TRACE(c.mensaje);
    // Dropping first lets each case replace the previous case's trigger.
    Sql(QString("DROP TRIGGER IF EXISTS Choque; CREATE TRIGGER Choque BEFORE INSERT ON DeclaracionesJuradas "
                "WHEN NEW.Periodo = '2020/01' BEGIN %1; END;").arg(c.disparador));
    Abrir();
    Elegir(Empresas(), 2);
    Nueva("2020", "01", 0);
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{c.mensaje});
    EXPECT_EQ(Boton("Deshacer")->text(), "&Cancelar");
    EXPECT_TRUE(Boton("Grabar")->isEnabled());
    // No 2020/01 row remains, not even the trigger's: the failed insert is undone together with
    // everything its trigger did.
    EXPECT_EQ(Contar("DeclaracionesJuradas", "Periodo = '2020/01'"), 0);
    f.reset();
  }
}

TEST_F(FormularioTest, UnPeriodoIncompletoNoSeGraba) {
  ConAcme();
  Abrir();
  Elegir(Empresas(), 2);
  // "20" sorts after "1995" and passes the entry's check; the save refuses it.
  Nueva("20", "10", 0);
  Clic("Grabar");
  EXPECT_EQ(Textos(), QStringList{"Ingrese un Año Valido"});
  EXPECT_EQ(QApplication::focusWidget(), Texto(0));
  // A month never entered is refused at the save too.
  ui::prueba::Limpiar();
  Clic("Deshacer");
  Clic("Nuevo");
  Escribir(Texto(0), "2020");
  Clic("Grabar");
  EXPECT_EQ(Textos(), QStringList{"Ingrese un Mes Valido"});
  // Digits of another script can be typed and sort after "1995"; the save
  // takes only a period of ASCII digits.
  ui::prueba::Limpiar();
  Clic("Deshacer");
  Clic("Nuevo");
  Clic(Texto(0));
  // The characters are sent as key presses that carry only text, with no key code.
  for (const char16_t c : {u'\u0662', u'\u0660', u'\u0662', u'\u0664'}) {
    QKeyEvent tecla(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
    QApplication::sendEvent(Texto(0), &tecla);
  }
  ASSERT_EQ(Texto(0)->text(), QString::fromUtf16(u"\u0662\u0660\u0662\u0664"));
  Escribir(Texto(1), "05");
  Clic("Grabar");
  EXPECT_EQ(Textos(), QStringList{"Ingrese un Año Valido"});
  // ConAcme's three declarations are still the only ones.
  EXPECT_EQ(Contar("DeclaracionesJuradas"), 3);
}

// "&Nuevo" empties the figures but keeps the frame's caption: it goes on
// naming the declaration shown.
TEST_F(FormularioTest, NuevoConservaElTituloDelMarco) {
  ConAcme();
  // A presentation date on 2024/05-0 makes the caption name that declaration instead of reading
  // Nueva.
  Sql(QString("UPDATE DeclaracionesJuradas SET FechaPresentacion = '2024-06-12 00:00:00', PersonalMJ = 2 "
              "WHERE CUIT = '%1' AND Periodo = '2024/05' AND Secuencia = 0").arg(kAcme));
  Abrir();
  Elegir(Empresas(), 2);
  Grilla()->setFocus();
  QTest::keyClick(Grilla(), Qt::Key_Down);
  ASSERT_EQ(Marco(), "Periodo : 2024/05- 0");
  ASSERT_EQ(Dato(3), "12/06/2024");
  Clic("Nuevo");
  EXPECT_TRUE(Boton("Grabar")->isEnabled());
  EXPECT_EQ(Marco(), "Periodo : 2024/05- 0");
  EXPECT_EQ(Dato(3), "");
  // Typing the new period changes nothing of it either.
  Escribir(Texto(0), "2024");
  Escribir(Texto(1), "06");
  Clic(Texto(0));
  EXPECT_EQ(Marco(), "Periodo : 2024/05- 0");
}

// The form keeps its size whatever it shows: no declaration, a company's
// first one just saved, or one with its totals and notices.
TEST_F(FormularioTest, ElTamanoNoCambiaConLoMostrado) {
  ConAcme();
  // ZETA has no declarations. Every ACME declaration gets a presentation date, an import control
  // value and a special contribution, so that their figures and notices show.
  Sql(QString("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', 'ZETA');"
              "UPDATE DeclaracionesJuradas SET FechaPresentacion = '2024-06-12 00:00:00', "
              "ControlImportacionAFIP = 3, AporteEspecial = 1234567.89 WHERE CUIT = '%2'")
          .arg(kZeta, kAcme));
  Abrir();
  const int zeta = Empresas()->findText(QString(kZeta) + " ZETA");
  ASSERT_GT(zeta, 0);
  Elegir(Empresas(), zeta);
  // Pending layout and resize events are processed before the size is read, so the reference is
  // the settled size.
  QApplication::processEvents();
  const QSize tamano = f->size();
  Nueva("2024", "05", 0);
  Clic("Grabar");
  ASSERT_EQ(FilasGrilla(), QStringList{"2024/05-0"});
  QApplication::processEvents();
  EXPECT_EQ(f->size(), tamano);
  Elegir(Empresas(), Empresas()->findText(QString(kAcme) + " ACME SA"));
  for (int fila = 0; fila < Grilla()->rowCount(); ++fila) {
    // Each ACME row is made current in turn; the size must match the one measured with ZETA.
    Grilla()->setCurrentCell(fila, 0);
    QApplication::processEvents();
    EXPECT_EQ(f->size(), tamano) << fila;
  }
}

TEST_F(FormularioTest, CancelarConUnAnioMaloNoMuestraNada) {
  ConAcme();
  Abrir();
  Elegir(Empresas(), 2);
  Grilla()->setFocus();
  QTest::keyClick(Grilla(), Qt::Key_Down);  // 2024/05-0 shown
  Clic("Nuevo");
  Escribir(Texto(0), "19");
  // Cancelling with the bad year 19 shows no check message and restores the browse state.
  Clic("Deshacer");
  EXPECT_TRUE(Textos().isEmpty());
  EXPECT_EQ(Boton("Deshacer")->text(), "&Salir");
  EXPECT_TRUE(Boton("Nuevo")->isEnabled());
  EXPECT_FALSE(Boton("Grabar")->isEnabled());
  EXPECT_EQ(Texto(0)->text(), "");
  // The declaration shown before comes back.
  EXPECT_EQ(f->Modelo().Periodo(), "2024/05");
  EXPECT_EQ(f->Modelo().Secuencia(), 0);
  EXPECT_EQ(Contar("DeclaracionesJuradas"), 3);
  // In the browse state it closes the form.
  Clic("Deshacer");
  EXPECT_FALSE(f->isVisible());
}

TEST_F(FormularioTest, BorrarLaDeclaracionYSuNomina) {
  ConAcme();
  Abrir();
  Elegir(Empresas(), 2);
  Grilla()->setFocus();
  QTest::keyClick(Grilla(), Qt::Key_Down);  // 2024/05-0, with two employees
  // Cancelled: nothing goes.
  ui::prueba::SiguienteRespuesta(ui::vbCancel);
  // Cancel is the queued answer, so the confirmation is shown and nothing is deleted.
  Clic("Borrar");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  const ui::MensajeMostrado m = ui::prueba::Mensajes().first();
  EXPECT_EQ(m.Texto, "Realmente Desea Eliminar La declaracion y su nomi de Empleados ?");
  EXPECT_EQ(m.Titulo, "Atención!!!");
  // The low four bits hold the button set; the icon is kept in other bits and read through
  // Icono().
  EXPECT_EQ(m.Botones & 0xf, ui::vbOKCancel);
  EXPECT_EQ(m.Icono(), ui::vbQuestion);
  EXPECT_EQ(Contar("Empleados"), 3);

  // Queues OK as the next message box's answer, so this delete goes ahead.
  ui::prueba::SiguienteRespuesta(ui::vbOK);
  Clic("Borrar");
  // Only the shown declaration's employees go. 2024/05-1 keeps its one employee, and the
  // Familiares and Pagos rows stay, even the payment on 2024/05-0.
  EXPECT_EQ(Contar("Empleados", "Secuencia = 0"), 0);
  EXPECT_EQ(Contar("Empleados", "Secuencia = 1"), 1);
  EXPECT_EQ(Contar("DeclaracionesJuradas"), 2);
  EXPECT_EQ(Contar("Familiares"), 1);
  EXPECT_EQ(Contar("Pagos"), 1);
  EXPECT_EQ(FilasGrilla(), (QStringList{"2024/05-1", "2024/04-0"}));
  EXPECT_EQ(Marco(), "Periodo : 2024/05- 1");

  // Deleting the rest leaves the empty grid; with none, the delete refuses.
  for (int i = 0; i < 2; ++i) {
    // Each delete removes the row shown at that moment: first 2024/05-1, then 2024/04-0.
    ui::prueba::SiguienteRespuesta(ui::vbOK);
    Clic("Borrar");
  }
  EXPECT_EQ(FilasGrilla(), QStringList{"-"});
  ui::prueba::Limpiar();
  Clic("Borrar");
  EXPECT_EQ(Textos(), QStringList{"Debe seleccionar una Declaración valida"});
}

TEST_F(FormularioTest, UnBorradoQueFallaNoBorraNada) {
  ConAcme();
  Sql("CREATE TRIGGER FallaBaja BEFORE DELETE ON DeclaracionesJuradas "
      "BEGIN SELECT RAISE(ABORT, 'Falla simulada del motor'); END;");
  Abrir();
  Elegir(Empresas(), 2);
  Grilla()->setFocus();
  QTest::keyClick(Grilla(), Qt::Key_Down);
  ui::prueba::SiguienteRespuesta(ui::vbOK);
  Clic("Borrar");
  // Two messages: the confirmation answered with OK, then the engine's error.
  ASSERT_EQ(ui::prueba::Mensajes().size(), 2);
  const ui::MensajeMostrado error = ui::prueba::Mensajes().last();
  EXPECT_TRUE(error.Texto.contains("Falla simulada del motor")) << error.Texto.toStdString();
  EXPECT_EQ(error.Botones, ui::vbOKOnly);
  // The roster and the header stay, and so does the shown row.
  EXPECT_EQ(Contar("Empleados", "Secuencia = 0"), 2);
  EXPECT_EQ(Contar("DeclaracionesJuradas"), 3);
  EXPECT_EQ(f->Modelo().Periodo(), "2024/05");
  EXPECT_EQ(f->Modelo().Secuencia(), 0);
  EXPECT_EQ(f->Modelo().CantidadDeclaraciones(), 3);
}

TEST_F(FormularioTest, LaEmpresaDeEjemploNoSeBorra) {
  Sql(QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2023/01', 0);").arg(kEjemplo));
  Abrir();
  // Alone, the sample company is preselected with its declaration; the delete refuses without
  // asking for confirmation.
  Clic("Borrar");
  ASSERT_EQ(Textos(), QStringList{"No se puede Eliminar declaraciones de EstaEmpresa"});
  EXPECT_EQ(ui::prueba::Mensajes().first().Botones, ui::vbOKOnly);
  EXPECT_EQ(Contar("DeclaracionesJuradas"), 1);
}

TEST_F(FormularioTest, LosBotonesDeOtrasTareasCorrenSuAccion) {
  ConAcme();
  Abrir();
  Elegir(Empresas(), 2);
  QString visto;
  // A registered action replaces what the named button does; this one records the key it sees and
  // recomputes the totals.
  RegistrarAccionDJ("CmNomina", [&](FrmDeclaracionJurada &form) {
    visto = form.Modelo().Cuit() + " " + form.Modelo().Periodo();
    form.Modelo().CalcularTotalesDJ();
  });
  // An exception thrown by an action is shown as a message with its text.
  RegistrarAccionDJ("cmGenerar", [](FrmDeclaracionJurada &) { throw std::runtime_error("No hay disco"); });
  Grilla()->setFocus();
  QTest::keyClick(Grilla(), Qt::Key_Down);
  Clic("CmNomina");
  EXPECT_EQ(visto, QString(kAcme) + " 2024/05");
  // Recomputed from its roster of two and shown, still the current row.
  EXPECT_EQ(Dato(22), "2");
  EXPECT_EQ(Grilla()->currentRow(), 1);
  Clic("cmGenerar");
  EXPECT_EQ(Textos(), QStringList{"No hay disco"});
  // TearDown also empties the hooks, so these lines only repeat that here.
  RegistrarAccionDJ("CmNomina", nullptr);
  RegistrarAccionDJ("cmGenerar", nullptr);
}

TEST_F(FormularioTest, ExportarSoloParaLasEmpresasQueExportan) {
  ConAcme();
  Sql("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('" + QString(kZeta) + "', 'ZETA');");
  Abrir();
  ASSERT_EQ(Empresas()->currentIndex(), 0);  // three companies: the prompt
  Elegir(Empresas(), 3);                      // ACME, which exports
  EXPECT_TRUE(Boton("cmExporta")->isVisible());
  // Choosing the prompt empties the grid but leaves the export button's visibility as it was.
  Elegir(Empresas(), 0);                      // no company: left as it was
  EXPECT_TRUE(Boton("cmExporta")->isVisible());
  EXPECT_EQ(FilasGrilla(), QStringList{"-"});
  // ZETA has no ExportaAFIP value, and the button is hidden.
  Elegir(Empresas(), 2);                      // ZETA
  EXPECT_FALSE(Boton("cmExporta")->isVisible());
  EXPECT_TRUE(Textos().isEmpty());
}
