// The companies form driven as a user drives it: browsing, exact search and
// the record finder, adding with the CUIT and name checks, modifying,
// deleting, cancelling, and saves that fail; every change checked in the
// database.
#include "core/Library.h"
#include "core/SvrDatos.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "platform/ui/Validacion.h"
#include "roster/ui/FrmEmpresa.h"
#include "tests/support/Prueba.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

using namespace db;

namespace {

const char *const kCuitEjemplo = "30-10000001-2";
const char *const kCuitAcme = "30-71234567-1";
const char *const kCuitOhara = "20-12345678-6";
const char *const kCuitZeta = "30-50000000-3";

class EmpresaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = carpeta.archivo("DBTarvine.mdb");
    ASSERT_TRUE(QFile::exists(base)) << "the program's database was not built";
    prueba::CrearBase(base, QString(R"(
INSERT INTO Empresa (idEmpresa, Nombre, Domicilio, Localidad, idART, NroKOLT, ExportaAFIP, PagaAsignaciones)
  VALUES ('%1', 'ACME SA', 'RIVADAVIA 100', 'MORON', '3', '0042', 1, 0);
INSERT INTO Empresa (idEmpresa, Nombre, Domicilio) VALUES ('%2', 'O''HARA', 'CALLE 8');
INSERT INTO Empresa (idEmpresa, Nombre, Domicilio) VALUES ('%3', 'ZETA HNOS', 'BELGRANO 5');
INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2024/05', 0);
-- A save of a company named FALLA fails in the engine.
CREATE TRIGGER FallaAlta BEFORE INSERT ON Empresa WHEN NEW.Nombre = 'FALLA'
  BEGIN SELECT RAISE(ABORT, 'Falla simulada del motor'); END;
CREATE TRIGGER FallaCambio BEFORE UPDATE ON Empresa WHEN NEW.Nombre = 'FALLA'
  BEGIN SELECT RAISE(ABORT, 'Falla simulada del motor'); END;
CREATE TRIGGER FallaBaja BEFORE DELETE ON Empresa WHEN OLD.Nombre = 'ZETA HNOS'
  BEGIN SELECT RAISE(ABORT, 'Falla simulada del motor'); END;
)").arg(kCuitAcme, kCuitOhara, kCuitZeta));
    gSvrDatos().Desconectar();
    gSvrDatos().cConexion = prueba::CadenaPara(base);
    InstalarReceptorEstado([this](const QString &t) { estado = t; });
    ui::prueba::Limpiar();
    f = std::make_unique<FrmEmpresa>(gSvrDatos());
    f->show();
    QApplication::setActiveWindow(f.get());
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
  }
  void TearDown() override {
    f.reset();
    gSvrDatos().Desconectar();
    InstalarReceptorEstado(nullptr);
    ui::prueba::Limpiar();
  }

  DrakmorText *Campo(int i) { return f->findChild<DrakmorText *>(FormularioRegistro::NombreArreglo("txtCampos", i)); }
  QCheckBox *Check(int i) { return f->findChild<QCheckBox *>(FormularioRegistro::NombreArreglo("chkCampos", i)); }
  QPushButton *Boton(const char *n) { return f->findChild<QPushButton *>(n); }
  DrakmorText *Busqueda() { return f->findChild<DrakmorText *>("TxtBusq"); }
  QComboBox *Combo() { return f->findChild<QComboBox *>("cboBusq"); }
  void Clic(const char *boton) { QTest::mouseClick(Boton(boton), Qt::LeftButton); }
  // Alt and a caption's underlined letter, typed where the focus is; the
  // button is pressed a moment later, as on the screen.
  void Atajo(Qt::Key tecla) {
    QTest::keyClick(QApplication::focusWidget(), tecla, Qt::AltModifier);
    // A shortcut holds its button down until it clicks; a refused one holds
    // none. Wait until no button of the form is down.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
          const QList<QAbstractButton *> botones = f->findChildren<QAbstractButton *>();
          return std::none_of(botones.begin(), botones.end(),
                              [](const QAbstractButton *b) { return b->isDown(); });
        },
        2000));
  }
  // Types into a field as the user does: a click into it, then the keys.
  void Escribir(DrakmorText *t, const QString &texto) {
    QTest::mouseClick(t, Qt::LeftButton);
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Delete);
    QTest::keyClicks(t, texto);
  }
  QString Mostrada() { return Campo(1)->Text(); }
  // A value stored in the database.
  QVariant EnBase(const QString &sql) {
    Conexion cx;
    cx.Open(prueba::CadenaPara(base));
    Comando c;
    c.ActiveConnection = &cx;
    c.CommandText = sql;
    Recordset r = c.Open();
    return r.RecordCount() ? r.Value(0) : QVariant();
  }
  int Empresas() { return EnBase("SELECT COUNT(*) FROM Empresa").toInt(); }
  QStringList Textos() {
    QStringList r;
    for (const auto &m : ui::prueba::Mensajes()) r << m.Texto;
    return r;
  }

  prueba::CarpetaPrograma carpeta;
  QString base;
  QString estado;
  std::unique_ptr<FrmEmpresa> f;
};

}  // namespace

TEST_F(EmpresaTest, AbreConsultandoLaPrimeraEmpresa) {
  EXPECT_EQ(f->windowTitle(), "Actualización de Empresas");
  EXPECT_EQ(estado, "Listo...");
  EXPECT_EQ(QApplication::focusWidget(), Busqueda());
  ASSERT_EQ(Combo()->count(), 3);
  EXPECT_EQ(Combo()->itemText(0), "CUIT");
  EXPECT_EQ(Combo()->itemText(1), "Razon Social");
  EXPECT_EQ(Combo()->itemText(2), "Domicilio");
  EXPECT_EQ(Combo()->currentIndex(), 0);
  EXPECT_EQ(Busqueda()->Mascara(), "XX-XXXXXXXX-X");
  EXPECT_EQ(Mostrada(), kCuitEjemplo);
  EXPECT_EQ(Campo(2)->Text(), "EMPRESA EJEMPLO");
  EXPECT_TRUE(Check(0)->isChecked());
  for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}) EXPECT_TRUE(Campo(i)->Locked()) << i;
  EXPECT_FALSE(Check(0)->isEnabled());
  EXPECT_FALSE(Boton("Grabar")->isEnabled());
  EXPECT_EQ(Boton("Deshacer")->text(), "&Salir");
  EXPECT_TRUE(Boton("Modificar")->isEnabled());
  EXPECT_TRUE(Boton("Borrar")->isEnabled());
  // The hidden fields are loaded with the row all the same.
  Clic("Siguiente");
  EXPECT_EQ(Mostrada(), kCuitAcme);
  EXPECT_FALSE(Campo(7)->isVisible());
  EXPECT_EQ(Campo(7)->Text(), "3");
  EXPECT_EQ(Campo(0)->Text(), "0042");
  EXPECT_FALSE(f->findChild<QLabel *>("lblDescrip(7)")->text().isEmpty());
  EXPECT_TRUE(Check(1)->isChecked());
  EXPECT_FALSE(Check(0)->isChecked());
}

// A stored query of the file (as a restored backup may bring it) that
// would write a copy of the database elsewhere is refused when the form
// opens, with a message naming the query; nothing is written.
TEST_F(EmpresaTest, ConsultaGuardadaQueNoEsUnaConsultaSeRechaza) {
  f.reset();
  gSvrDatos().Desconectar();
  prueba::CarpetaTemporal otra;
  const QString copia = otra.archivo("copia.db");
  prueba::CrearBase(base, "UPDATE SysConsultas SET Sql = 'VACUUM INTO ''" + copia +
                              "''' WHERE Nombre = 'PM_ART_TT';");
  ui::prueba::Limpiar();
  std::unique_ptr<QWidget> abierta(CrearFrmEmpresa(gSvrDatos(), nullptr));
  EXPECT_EQ(abierta, nullptr);
  ASSERT_FALSE(Textos().isEmpty());
  EXPECT_TRUE(Textos().first().startsWith("La consulta guardada 'PM_ART_TT' no se ejecutó"))
      << Textos().first().toStdString();
  EXPECT_FALSE(QFileInfo::exists(copia));
  EXPECT_TRUE(QDir(otra.ruta()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(EmpresaTest, NavegacionSeDetieneEnLosExtremos) {
  Clic("Anterior");
  EXPECT_EQ(Mostrada(), kCuitEjemplo);
  Clic("Ultimo");
  EXPECT_EQ(Mostrada(), kCuitZeta);
  Clic("Siguiente");
  EXPECT_EQ(Mostrada(), kCuitZeta);
  Clic("Anterior");
  EXPECT_EQ(Mostrada(), kCuitOhara);
  Clic("Primero");
  EXPECT_EQ(Mostrada(), kCuitEjemplo);
}

TEST_F(EmpresaTest, BusquedaExactaPorCadaEntrada) {
  struct Caso {
    int entrada;
    QString texto;
    QString esperada;  // empty: no match
  };
  const QList<Caso> casos = {
      {0, "20123456786", kCuitOhara},     // the mask writes the hyphens
      {0, "30-50000000-3", kCuitZeta},
      {0, "30-99999999-9", {}},
      {0, "30-1'OR'1=1", {}},         // a quote is data: no match, no error
      {1, "o'hara", kCuitOhara},          // data again, found as the row holds it
      {1, "ACME SA", kCuitAcme},
      {1, "ACME", {}},                // the whole text must match
      {2, "CALLE 8", kCuitOhara},
      {2, "%", {}},
  };
  for (const Caso &c : casos) {
    ui::prueba::Limpiar();
    Clic("Siguiente");  // from the second company
    const QString antes = Mostrada();
    Combo()->setFocus(Qt::MouseFocusReason);  // the user picks the entry in the combo
    Combo()->setCurrentIndex(c.entrada);
    Escribir(Busqueda(), c.texto);  // leaving the combo set the entry's mask
    Atajo(Qt::Key_C);  // "&Consulta"
    if (c.esperada.isEmpty()) {
      EXPECT_EQ(Textos(), QStringList{"No existe Información con esta clave"}) << c.texto.toStdString();
      ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
      EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Aviso !");
      EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbInformation);
      EXPECT_EQ(Mostrada(), antes) << c.texto.toStdString();
    } else {
      EXPECT_TRUE(Textos().isEmpty()) << c.texto.toStdString();
      EXPECT_EQ(Mostrada(), c.esperada) << c.texto.toStdString();
    }
    EXPECT_EQ(f->focusWidget(), Busqueda());
    Clic("Primero");
  }
}

TEST_F(EmpresaTest, BuscadorPorNombreOPorDomicilio) {
  Clic("Ultimo");
  // Empty search box: the finder opens over the companies' names; cancelled,
  // the record shown stays.
  QStringList columnas;
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    EXPECT_EQ(d->windowTitle(), "Buscando Empresas");
    auto *g = d->findChild<QTableWidget *>("Grd");
    for (int c = 0; c < g->columnCount(); ++c) columnas << g->horizontalHeaderItem(c)->text();
    EXPECT_EQ(g->rowCount(), 4);
    QTest::keyClick(d->findChild<QLineEdit *>("txtClave"), Qt::Key_Escape);
  });
  Clic("Consulta");
  EXPECT_EQ(columnas, (QStringList{"idEmpresa", "Nombre"}));
  EXPECT_EQ(Mostrada(), kCuitZeta);

  // Choosing a row shows it.
  ui::prueba::SiguienteDialogo([](QDialog *d) {
    auto *clave = d->findChild<QLineEdit *>("txtClave");
    QTest::keyClicks(clave, "ac");
    QTest::keyClick(clave, Qt::Key_Return);
  });
  Clic("Consulta");
  EXPECT_EQ(Mostrada(), kCuitAcme);

  // With "Domicilio" the finder lists and searches the addresses.
  Combo()->setFocus(Qt::MouseFocusReason);
  Combo()->setCurrentIndex(2);
  QTest::mouseClick(Busqueda(), Qt::LeftButton);
  columnas.clear();
  ui::prueba::SiguienteDialogo([&](QDialog *d) {
    auto *g = d->findChild<QTableWidget *>("Grd");
    for (int c = 0; c < g->columnCount(); ++c) columnas << g->horizontalHeaderItem(c)->text();
    auto *clave = d->findChild<QLineEdit *>("txtClave");
    QTest::keyClicks(clave, "BEL");
    QTest::keyClick(clave, Qt::Key_Return);
  });
  Clic("Consulta");
  EXPECT_EQ(columnas, (QStringList{"idEmpresa", "Domicilio"}));
  EXPECT_EQ(Mostrada(), kCuitZeta);
  EXPECT_EQ(f->focusWidget(), Busqueda());
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
}

TEST_F(EmpresaTest, NuevaEmpresaSeGrabaConSusValoresIniciales) {
  Clic("Siguiente");
  Clic("Nuevo");
  EXPECT_EQ(estado, "Ud. esta Agregando un nuevo Registro.");
  EXPECT_TRUE(f->lAlta);
  EXPECT_EQ(QApplication::focusWidget(), Campo(1));
  EXPECT_TRUE(Campo(1)->Text().isEmpty());
  EXPECT_TRUE(Check(0)->isChecked());
  EXPECT_FALSE(Check(1)->isChecked());
  EXPECT_EQ(Boton("Deshacer")->text(), "&Cancelar");
  for (const char *b : {"Nuevo", "Modificar", "Borrar", "Consulta", "Primero", "Anterior",
                        "Siguiente", "Ultimo"})
    EXPECT_FALSE(Boton(b)->isEnabled()) << b;
  EXPECT_FALSE(Busqueda()->isEnabled());
  EXPECT_FALSE(Combo()->isEnabled());
  EXPECT_TRUE(Boton("Grabar")->isEnabled());

  QTest::keyClicks(Campo(1), "30712345671");  // the CUIT of ACME: already there
  QTest::keyClick(Campo(1), Qt::Key_Tab);
  EXPECT_EQ(Textos(), QStringList{"El valor que esta ingresando ya existe !!!"});
  EXPECT_EQ(QApplication::focusWidget(), Campo(1));
  Campo(1)->selectAll();
  QTest::keyClicks(Campo(1), "27300000008");
  QTest::keyClick(Campo(1), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), Campo(2));
  QTest::keyClicks(Campo(2), "Nueva Empresa SRL");
  Escribir(Campo(9), "Contacto@Nueva.COM");
  Clic("Grabar");
  EXPECT_EQ(Textos().size(), 1);

  EXPECT_EQ(f->modo(), FormularioRegistro::Consultando);
  EXPECT_FALSE(f->lAlta);
  EXPECT_EQ(Mostrada(), "27-30000000-8");  // the new row stays shown
  EXPECT_EQ(estado, "Ud. esta Agregando un nuevo Registro.");  // saving leaves the text
  EXPECT_TRUE(Campo(1)->Locked());
  EXPECT_EQ(Empresas(), 5);
  const QString w = "FROM Empresa WHERE idEmpresa = '27-30000000-8'";
  EXPECT_EQ(EnBase("SELECT Nombre " + w).toString(), "Nueva Empresa SRL");
  EXPECT_EQ(EnBase("SELECT Email " + w).toString(), "contacto@nueva.com");
  EXPECT_EQ(EnBase("SELECT PagaAsignaciones " + w).toInt(), 1);
  EXPECT_EQ(EnBase("SELECT ExportaAFIP " + w).toInt(), 0);
  EXPECT_EQ(EnBase("SELECT COUNT(*) " + w +
                   " AND idART IS NULL AND NroKOLT IS NULL AND NroZUR IS NULL AND NroVortan IS NULL"
                   " AND Domicilio IS NULL")
                .toInt(),
            1);
}

// The companies' own checks, each driven to the control that leaves the
// field: what the user sees, where the focus stays, what gets stored.
TEST_F(EmpresaTest, ControlesDeLaEmpresaNueva) {
  enum Salida { ClicGrabar, AltG, Tab };
  struct Caso {
    const char *nombre;
    QString cuit;
    QString razon;  // null: the name field is never visited
    Salida salida;
    QString mensaje, titulo;
    int foco;  // the field that keeps or gets the focus
    bool grabada;
  };
  const QString digito = "El CUIT ingresado es Incorrecto";
  const QString existe = "El valor que esta ingresando ya existe !!!";
  const QString requerido = "El Dato ingresado en : Nombre o Razón Social es incorrecto";
  const QString vacio = "El Dato ingresado en : Nombre o Razón Social es Incorrecto ";
  const QList<Caso> casos = {
      {"digito errado, clic", "30712345672", {}, ClicGrabar, digito, "Atención !!!", 1, false},
      {"digito errado, Alt+G", "30712345672", {}, AltG, digito, "Atención !!!", 1, false},
      {"digito errado, Tab", "30712345672", {}, Tab, digito, "Atención !!!", 1, false},
      {"resto 1, ningun digito", "30100000080", {}, ClicGrabar, digito, "Atención !!!", 1, false},
      {"menor que 10", "09100000012", {}, ClicGrabar, digito, "Atención !!!", 1, false},
      {"incompleto", "3071234", {}, ClicGrabar, digito, "Atención !!!", 1, false},
      {"vacio", "", {}, ClicGrabar, digito, "Atención !!!", 1, false},
      {"ya existe", "20123456786", {}, ClicGrabar, existe, "Atencion !!", 1, false},
      {"la empresa ejemplo", "30100000012", {}, AltG, existe, "Atencion !!", 1, false},
      {"nombre sin visitar", "30600000019", {}, ClicGrabar, requerido, "Error de Carga !!", 2, false},
      {"nombre sin visitar, Alt+G", "30600000019", {}, AltG, requerido, "Error de Carga !!", 2, false},
      {"nombre vacio", "30600000019", "", ClicGrabar, vacio, "Selecionar Nombre o Razón Social", 2, false},
      {"completa", "30600000019", "NUEVA", ClicGrabar, {}, {}, 1, true},
      {"completa, Alt+G", "30600000019", "NUEVA", AltG, {}, {}, 1, true},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Clic("Nuevo");
    ui::prueba::Limpiar();
    QTest::keyClicks(Campo(1), c.cuit);
    if (!c.razon.isNull()) {
      QTest::keyClick(Campo(1), Qt::Key_Tab);
      QTest::keyClicks(Campo(2), c.razon);
    }
    switch (c.salida) {
      case ClicGrabar: Clic("Grabar"); break;
      case AltG: Atajo(Qt::Key_G); break;
      case Tab: QTest::keyClick(Campo(1), Qt::Key_Tab); break;
    }
    if (c.mensaje.isEmpty()) {
      EXPECT_TRUE(Textos().isEmpty()) << Textos().join("|").toStdString();
    } else {
      ASSERT_EQ(ui::prueba::Mensajes().size(), 1) << Textos().join("|").toStdString();
      EXPECT_EQ(ui::prueba::Mensajes()[0].Texto, c.mensaje);
      EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, c.titulo);
      EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
      EXPECT_EQ(QApplication::focusWidget(), Campo(c.foco));
    }
    EXPECT_EQ(f->modo() == FormularioRegistro::Agregando, !c.grabada);
    EXPECT_EQ(EnBase("SELECT COUNT(*) FROM Empresa WHERE idEmpresa = '30-60000001-9'").toInt(),
              c.grabada ? 1 : 0);
    if (c.grabada) {
      EXPECT_EQ(Mostrada(), "30-60000001-9");
      prueba::CrearBase(base, "DELETE FROM Empresa WHERE idEmpresa = '30-60000001-9'");
      f->Lista().Find(Condicion{"idEmpresa", "=", "30-60000001-9"});
    } else {
      Clic("Deshacer");
    }
    EXPECT_EQ(Empresas(), 4);
  }
}

TEST_F(EmpresaTest, CancelarPasaSinControlesYMuestraLaPrimera) {
  Clic("Ultimo");
  Clic("Nuevo");
  QTest::keyClicks(Campo(1), "30712345672");  // wrong check digit
  Clic("Deshacer");                           // causes no check
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  EXPECT_EQ(estado, "Acaba de deshacer los cambios.");
  EXPECT_EQ(Mostrada(), kCuitEjemplo);
  EXPECT_FALSE(f->lAlta);
  EXPECT_EQ(Boton("Deshacer")->text(), "&Salir");
  EXPECT_EQ(f->Lista().RecordCount(), 4);
  EXPECT_EQ(f->Lista().PendingCount(), 0);

  // Modifying next: the CUIT is read-only and never meets the adding checks.
  Clic("Modificar");
  EXPECT_EQ(estado, "Ud. esta Modificando el Registro.");
  EXPECT_EQ(QApplication::focusWidget(), Campo(2));
  EXPECT_TRUE(Campo(1)->Locked());
  QTest::keyClicks(Campo(1), "9");
  EXPECT_EQ(Mostrada(), kCuitEjemplo);
  QTest::keyClicks(Campo(2), " MODIFICADA");
  Escribir(Campo(6), "4444-5555");
  QTest::mouseClick(Campo(1), Qt::LeftButton);  // entering the key field runs no check
  Clic("Grabar");
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty()) << Textos().join("|").toStdString();
  EXPECT_EQ(Mostrada(), kCuitEjemplo);  // the modified row stays shown
  EXPECT_EQ(EnBase(QString("SELECT Nombre FROM Empresa WHERE idEmpresa = '%1'").arg(kCuitEjemplo)).toString(),
            "EMPRESA EJEMPLO MODIFICADA");
  EXPECT_EQ(EnBase(QString("SELECT Telefonos FROM Empresa WHERE idEmpresa = '%1'").arg(kCuitEjemplo)).toString(),
            "4444-5555");
  EXPECT_EQ(estado, "Ud. esta Modificando el Registro.");
}

TEST_F(EmpresaTest, ModificarConNombreVacioSeRechaza) {
  Clic("Siguiente");
  Clic("Modificar");
  Campo(2)->selectAll();
  QTest::keyClick(Campo(2), Qt::Key_Delete);
  Clic("Grabar");
  EXPECT_EQ(Textos(), QStringList{"El Dato ingresado en : Nombre o Razón Social es Incorrecto "});
  EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Selecionar Nombre o Razón Social");
  EXPECT_EQ(QApplication::focusWidget(), Campo(2));
  EXPECT_EQ(f->modo(), FormularioRegistro::Modificando);
  EXPECT_EQ(EnBase(QString("SELECT Nombre FROM Empresa WHERE idEmpresa = '%1'").arg(kCuitAcme)).toString(),
            "ACME SA");
  // The hidden fields are written back as they were.
  QTest::keyClicks(Campo(2), "ACME SOCIEDAD ANONIMA");
  Clic("Grabar");
  EXPECT_EQ(f->modo(), FormularioRegistro::Consultando);
  EXPECT_EQ(EnBase(QString("SELECT Nombre || '/' || idART || '/' || NroKOLT || '/' || ExportaAFIP "
                           "FROM Empresa WHERE idEmpresa = '%1'")
                       .arg(kCuitAcme))
                .toString(),
            "ACME SOCIEDAD ANONIMA/3/0042/1");
}

// A save by Alt+G leaves the focus in the name: after it fails in the
// database the name is still under check, so emptying it and clicking
// Grabar is refused, and nothing is stored.
TEST_F(EmpresaTest, TrasUnaGrabacionFallidaElNombreVaciadoSeRechaza) {
  QWindow *v = f->windowHandle();
  auto clic = [&](QWidget *w) {
    QTest::mouseClick(v, Qt::LeftButton, {}, w->mapTo(f.get(), w->rect().center()));
  };
  clic(Boton("Siguiente"));
  clic(Boton("Modificar"));
  clic(Campo(2));
  QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
  for (char c : QByteArray("FALLA")) QTest::keyClick(v, c);
  QTest::keyClick(v, Qt::Key_G, Qt::AltModifier);
  // A shortcut clicks its button after a short delay.
  ASSERT_TRUE(QTest::qWaitFor([] { return !ui::prueba::Mensajes().isEmpty(); }, 2000));
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_TRUE(ui::prueba::UltimoMensaje().contains("Falla simulada del motor"));
  ASSERT_EQ(QApplication::focusWidget(), Campo(2));

  ui::prueba::Limpiar();
  QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(v, Qt::Key_Delete);
  clic(Boton("Grabar"));
  EXPECT_EQ(Textos(), QStringList{"El Dato ingresado en : Nombre o Razón Social es Incorrecto "});
  EXPECT_EQ(QApplication::focusWidget(), Campo(2));
  EXPECT_EQ(f->modo(), FormularioRegistro::Modificando);
  EXPECT_EQ(EnBase(QString("SELECT Nombre FROM Empresa WHERE idEmpresa = '%1'").arg(kCuitAcme)).toString(),
            "ACME SA");
}

TEST_F(EmpresaTest, BorrarMuestraLaUltimaYRespetaLaEmpresaEjemplo) {
  // The sample company: refused before any question.
  Clic("Borrar");
  EXPECT_EQ(Textos(), QStringList{"No se puede Eliminar la Empresa Ejemplo"});
  EXPECT_EQ(ui::prueba::Mensajes()[0].Botones, ui::vbOKOnly);
  EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Tarvine");
  EXPECT_EQ(Empresas(), 4);

  // Another company: the question; Cancel keeps it.
  Clic("Siguiente");
  ui::prueba::Limpiar();
  ui::prueba::SiguienteRespuesta(ui::vbCancel);
  Clic("Borrar");
  EXPECT_EQ(Textos(), QStringList{"Realmente Desea Eliminar el Registro ?"});
  EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Atención!!!");
  EXPECT_EQ(ui::prueba::Mensajes()[0].Botones, ui::vbQuestion | ui::vbOKCancel);
  EXPECT_EQ(Empresas(), 4);
  EXPECT_EQ(Mostrada(), kCuitAcme);

  // OK deletes it, leaves its declarations, and shows the last company.
  ui::prueba::SiguienteRespuesta(ui::vbOK);
  const QString estadoAntes = estado;
  Clic("Borrar");
  EXPECT_EQ(Empresas(), 3);
  EXPECT_EQ(EnBase(QString("SELECT COUNT(*) FROM Empresa WHERE idEmpresa = '%1'").arg(kCuitAcme)).toInt(), 0);
  EXPECT_EQ(EnBase(QString("SELECT COUNT(*) FROM DeclaracionesJuradas WHERE CUIT = '%1'").arg(kCuitAcme)).toInt(), 1);
  EXPECT_EQ(Mostrada(), kCuitZeta);
  EXPECT_EQ(estado, estadoAntes);
  EXPECT_TRUE(Boton("Modificar")->isEnabled());
}

TEST_F(EmpresaTest, GrabacionFallidaNoDejaNadaPendiente) {
  // A failed save of a change: the form stays modifying with the typed values.
  Clic("Siguiente");
  Clic("Modificar");
  Escribir(Campo(2), "FALLA");
  Escribir(Campo(3), "OTRA CALLE");
  Clic("Grabar");
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_TRUE(ui::prueba::UltimoMensaje().contains("Falla simulada del motor"));
  EXPECT_EQ(ui::prueba::Mensajes()[0].Botones, ui::vbOKOnly);
  EXPECT_EQ(f->modo(), FormularioRegistro::Modificando);
  EXPECT_EQ(Campo(2)->Text(), "FALLA");
  EXPECT_EQ(EnBase(QString("SELECT Domicilio FROM Empresa WHERE idEmpresa = '%1'").arg(kCuitAcme)).toString(),
            "RIVADAVIA 100");

  // Cancelled: the change goes, the list holds the stored values again.
  Clic("Deshacer");
  EXPECT_EQ(f->Lista().PendingCount(), 0);
  Clic("Siguiente");
  EXPECT_EQ(Campo(3)->Text(), "RIVADAVIA 100");

  // A later save of another company writes only that company.
  Clic("Siguiente");
  Clic("Modificar");
  Escribir(Campo(4), "LANUS");
  Clic("Grabar");
  EXPECT_EQ(f->modo(), FormularioRegistro::Consultando);
  EXPECT_EQ(EnBase(QString("SELECT Localidad FROM Empresa WHERE idEmpresa = '%1'").arg(kCuitOhara)).toString(),
            "LANUS");
  EXPECT_EQ(EnBase(QString("SELECT Nombre || '/' || Domicilio FROM Empresa WHERE idEmpresa = '%1'").arg(kCuitAcme))
                .toString(),
            "ACME SA/RIVADAVIA 100");

  // A failed add stays adding; a save after correcting it stores it once.
  ui::prueba::Limpiar();
  Clic("Nuevo");
  QTest::keyClicks(Campo(1), "30600000019");
  QTest::keyClick(Campo(1), Qt::Key_Tab);
  QTest::keyClicks(Campo(2), "FALLA");
  Clic("Grabar");
  EXPECT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(f->modo(), FormularioRegistro::Agregando);
  Escribir(Campo(2), "BUENA");
  Clic("Grabar");
  EXPECT_EQ(f->modo(), FormularioRegistro::Consultando);
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empresa WHERE idEmpresa = '30-60000001-9'").toString(), "BUENA");
  EXPECT_EQ(Empresas(), 5);

  // A failed delete: the company stays, in the database and in the list.
  Clic("Ultimo");
  Clic("Anterior");
  ASSERT_EQ(Mostrada(), kCuitZeta);
  ui::prueba::Limpiar();
  Clic("Borrar");
  EXPECT_EQ(ui::prueba::Mensajes().size(), 2);  // the question, then the error
  EXPECT_EQ(Mostrada(), kCuitZeta);
  EXPECT_EQ(f->Lista().PendingCount(), 0);
  EXPECT_EQ(Empresas(), 5);
}

TEST_F(EmpresaTest, CerrarMientrasSeAgregaNoGrabaNada) {
  Clic("Nuevo");
  QTest::keyClicks(Campo(1), "30600000019");
  QTest::keyClick(Campo(1), Qt::Key_Tab);
  QTest::keyClicks(Campo(2), "SIN GRABAR");
  f->close();
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  EXPECT_EQ(Empresas(), 4);
}

TEST_F(EmpresaTest, SalirCierraLaVentana) {
  EXPECT_TRUE(f->isVisible());
  Clic("Deshacer");
  EXPECT_FALSE(f->isVisible());
}

// Enter in the search controls moves along the row on the screen: from the
// combo to the search box, from the box to Consulta, whose Enter searches.
TEST_F(EmpresaTest, IntroEnLaBusquedaLlevaAConsulta) {
  ASSERT_EQ(QApplication::focusWidget(), Busqueda());
  QTest::keyClicks(Busqueda(), "30712345671");
  QTest::keyClick(Busqueda(), Qt::Key_Return);
  ASSERT_EQ(QApplication::focusWidget(), Boton("Consulta"));
  QTest::keyClick(Boton("Consulta"), Qt::Key_Return);
  QTRY_COMPARE(Mostrada(), QString(kCuitAcme));
  EXPECT_EQ(QApplication::focusWidget(), Busqueda());
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());

  QTest::keyClick(Busqueda(), Qt::Key_Up);
  EXPECT_EQ(QApplication::focusWidget(), Combo());
  QTest::keyClick(Combo(), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), Busqueda());
}

// The form opens centred on the screen, wherever its owner stands.
TEST_F(EmpresaTest, AbreCentradaEnLaPantalla) {
  QWidget duena;
  duena.setGeometry(0, 0, 120, 90);
  duena.show();
  FrmEmpresa otra(gSvrDatos(), &duena);
  otra.setWindowFlag(Qt::Window);
  otra.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&otra));
  const QPoint centro = otra.screen()->availableGeometry().center();
  // Placed before its first show, when the window frame is not known yet:
  // centred to within the frame's thickness.
  EXPECT_LE((otra.frameGeometry().center() - centro).manhattanLength(), 8)
      << otra.frameGeometry().center().x() << "," << otra.frameGeometry().center().y();
}
