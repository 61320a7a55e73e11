// The record form's machinery on a small table of its own: a row saved
// without changes is stored exactly as it was read, a changed control writes
// only its column, the form's control order drives the required check, and
// Enter never presses a button by itself.
#include "core/SvrDatos.h"
#include "platform/db/Conexion.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "shell/FormularioRegistro.h"
#include "tests/support/Prueba.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace db;

namespace {

// A form over the table Prueba: a key, an amount with two decimals, a coded
// drop-down list, a date, a mark and a note.
class FrmPrueba : public FormularioRegistro {
 public:
  explicit FrmPrueba(bool ordenPropio = false) : FormularioRegistro(gSvrDatos(), nullptr) {
    auto *l = new QVBoxLayout(this);
    auto *clave = CrearTexto(this, 1, "id");
    clave->setDescripcion("Clave");
    clave->setRequerido(true);
    importe = CrearTexto(this, 2, "Importe");
    importe->setDecimales(2);
    importe->setDescripcion("Importe");
    importe->setRequerido(true);
    lista = CrearCombo(this, 3, "Codigo");
    lista->addItems({"CERO", "UNO"});
    fecha = CrearFecha(this, 4, "Fecha");
    marca = CrearCheck(this, 5, "Marca", "Marca");
    nota = CrearTexto(this, 6, "Nota");
    nota->setDescripcion("Nota");
    nota->setRequerido(true);
    // A second control of the amount, later in the control order.
    gemelo = CrearTexto(this, 7, "Importe");
    gemelo->setDecimales(2);
    for (QWidget *w : std::initializer_list<QWidget *>{clave, importe, lista, fecha, marca, nota, gemelo})
      l->addWidget(w);
    l->addWidget(CrearBotonera(this));
    if (ordenPropio) OrdenControles({nota, importe, clave});
    Form_Load();
  }
  DrakmorText *importe, *nota, *gemelo;
  QComboBox *lista;
  DrakmorFecha *fecha;
  QCheckBox *marca;

 protected:
  QList<EntradaBusqueda> EntradasBusqueda() const override { return {{"Clave", "id", "", 0}}; }
  Recordset LeerLista() override {
    return gSvrDatos().ObtenerRecordset("select * from Prueba", false, adCmdText);
  }
  QString ColumnaClave() const override { return "id"; }
  QWidget *CampoClave() const override { return txtCampos.value(1); }
  QWidget *CampoModificar() const override { return txtCampos.value(6); }
  QString ColumnaBuscador(int) const override { return "Nota"; }
  QString TituloBuscador() const override { return "Prueba"; }
  // The note refuses "MAL".
  void txtCampos_Validate(int Index, bool &Cancel) override {
    if (Index == 6 && txtCampos[6]->Text() == "MAL") {
      ui::MsgBox("Nota incorrecta");
      Cancel = true;
    }
    FormularioRegistro::txtCampos_Validate(Index, Cancel);
  }
};

class RegistroTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = carpeta.archivo("prueba.mdb");
    prueba::CrearBase(base, R"(
CREATE TABLE Prueba (id TEXT PRIMARY KEY, Importe REAL, Codigo INTEGER, Fecha DATE,
                     Marca INTEGER, Nota TEXT);
INSERT INTO Prueba VALUES ('A', 1234.567, 7, NULL, NULL, 'NOTA');
)");
    gSvrDatos().Desconectar();
    gSvrDatos().cConexion = prueba::CadenaPara(base);
    ui::prueba::Limpiar();
  }
  void TearDown() override {
    f.reset();
    gSvrDatos().Desconectar();
    ui::prueba::Limpiar();
  }
  void Abrir(bool ordenPropio = false, const std::function<void(FrmPrueba &)> &antes = {}) {
    f = std::make_unique<FrmPrueba>(ordenPropio);
    if (antes) antes(*f);
    f->show();
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  }
  void Escribir(QWidget *campo, const QByteArray &texto) {
    QWindow *v = f->windowHandle();
    QTest::mouseClick(v, Qt::LeftButton, {}, campo->mapTo(f.get(), campo->rect().center()));
    QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
    for (char c : texto) QTest::keyClick(v, c);
  }
  void Clic(const char *boton) {
    auto *b = f->findChild<QPushButton *>(boton);
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, b->mapTo(f.get(), b->rect().center()));
  }
  // The stored row, read on a connection of its own.
  QStringList Fila() {
    Conexion cx;
    cx.Open(prueba::CadenaPara(base));
    Comando c;
    c.ActiveConnection = &cx;
    c.CommandText = "SELECT quote(Importe), quote(Codigo), quote(Fecha), quote(Marca), quote(Nota) "
                    "FROM Prueba WHERE id = 'A'";
    Recordset r = c.Open();
    QStringList fila;
    for (int i = 0; i < 5; ++i) fila << r.Value(i).toString();
    return fila;
  }

  prueba::CarpetaTemporal carpeta;
  QString base;
  std::unique_ptr<FrmPrueba> f;
};

}  // namespace

TEST_F(RegistroTest, UnaFilaSinCambiosSeGrabaComoSeLeyo) {
  const QStringList antes = Fila();
  ASSERT_EQ(antes, (QStringList{"1234.567", "7", "NULL", "NULL", "'NOTA'"}));
  Abrir();
  EXPECT_EQ(f->importe->Text(), "1234,57");
  EXPECT_EQ(f->lista->currentIndex(), -1);  // the list holds no code 7
  Clic("Modificar");
  Clic("Grabar");
  ASSERT_EQ(f->modo(), FormularioRegistro::Consultando) << ui::prueba::UltimoMensaje().toStdString();
  EXPECT_EQ(Fila(), antes);

  // A change writes what the user changed, and nothing else.
  Clic("Modificar");
  QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, f->nota->mapTo(f.get(), f->nota->rect().center()));
  QTest::keyClick(f->windowHandle(), Qt::Key_End);
  QTest::keyClick(f->windowHandle(), 'S');
  Clic("Grabar");
  EXPECT_EQ(Fila(), (QStringList{"1234.567", "7", "NULL", "NULL", "'NOTAS'"}));
  Clic("Modificar");
  f->lista->setCurrentIndex(1);
  f->marca->setChecked(true);
  Clic("Grabar");
  EXPECT_EQ(Fila(), (QStringList{"1234.567", "1", "NULL", "1", "'NOTAS'"}));
}

// The wheel over an unlocked drop-down list while the note is refused: the
// list keeps its item and the note the focus.
TEST_F(RegistroTest, LaRuedaNoCambiaUnaListaMientrasUnCampoEstaRechazado) {
  Abrir();
  Clic("Modificar");
  Escribir(f->nota, "MAL");
  QWindow *v = f->windowHandle();
  const QPointF p = f->lista->mapTo(f.get(), f->lista->rect().center());
  QWheelEvent rueda(p, v->mapToGlobal(p), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(v, &rueda);
  EXPECT_EQ(f->lista->currentIndex(), -1);
  EXPECT_EQ(QApplication::focusWidget(), f->nota);
  EXPECT_EQ(ui::prueba::Mensajes().size(), 1);
}

// A column held by two controls: the one later in the control order gives
// the column its value once the column changed.
TEST_F(RegistroTest, DosControlesDeUnaColumnaGanaElUltimo) {
  Abrir();
  Clic("Modificar");
  Escribir(f->gemelo, "10");
  Clic("Grabar");
  EXPECT_EQ(Fila()[0], "10.0");
  Clic("Modificar");
  Escribir(f->importe, "20");
  Clic("Grabar");
  EXPECT_EQ(Fila()[0], "10.0");
}

// The form's own control order is the one the required check walks: the
// first required field in that order that was not passed is named (the key
// was passed on leaving it for Grabar).
TEST_F(RegistroTest, ElOrdenDelFormularioGuiaElControlDeRequeridos) {
  for (bool propio : {false, true}) {
    SCOPED_TRACE(propio);
    ui::prueba::Limpiar();
    Abrir(propio);
    Clic("Nuevo");
    Clic("Grabar");
    ASSERT_FALSE(ui::prueba::Mensajes().isEmpty());
    EXPECT_EQ(ui::prueba::Mensajes()[0].Texto,
              QString("El Dato ingresado en : %1 es incorrecto").arg(propio ? "Nota" : "Importe"));
    EXPECT_EQ(f->modo(), FormularioRegistro::Agregando);
    f.reset();
  }
}

// Enter in a field never presses a button of the form, not even one the
// form added after its row of buttons.
TEST_F(RegistroTest, IntroNoPresionaNingunBoton) {
  int pulsados = 0;
  Abrir(false, [&](FrmPrueba &form) {
    auto *extra = new QPushButton("Extra", &form);
    QObject::connect(extra, &QPushButton::clicked, [&] { ++pulsados; });
    form.layout()->addWidget(extra);
  });
  Clic("Modificar");
  ASSERT_EQ(QApplication::focusWidget(), f->nota);
  QTest::keyClick(f->windowHandle(), Qt::Key_Return);
  EXPECT_EQ(pulsados, 0);
  EXPECT_EQ(f->modo(), FormularioRegistro::Modificando);
}
