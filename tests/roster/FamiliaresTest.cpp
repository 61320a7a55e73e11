// The roster form's family tab driven as a user drives it: the members of
// the employee shown, adding, modifying and deleting them with the form's
// buttons while the tab is current, the detail's checks, and what a failed
// write leaves behind. Every change is read back on a fresh connection.
#include "Empleados.h"

#include "core/Library.h"
#include "core/VerificaCR.h"
#include "platform/ui/DrakmorFecha.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "roster/ui/ValidacionEmpleados.h"
#include "tests/support/Grillas.h"

#include <QApplication>
#include <QDate>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

using namespace prueba;

namespace {

constexpr const char *kPerez = "20-22222222-2";  // has one member in the fixture

class FamiliaresTest : public EmpleadosTest {
 protected:
  DrakmorText *Fami(int i) {
    return f->findChild<DrakmorText *>(FormularioRegistro::NombreArreglo("txtCamposFami", i));
  }
  DrakmorFecha *Nacimiento() { return f->findChild<DrakmorFecha *>("dtpCamposFami(1)"); }
  QTableWidget *Grilla() { return f->findChild<QTableWidget *>("MSHFami"); }
  QString Celda(int fila, int columna) {
    const QTableWidgetItem *i = Grilla()->item(fila, columna);
    return i ? i->text() : QString();
  }
  // Types a whole member into the detail, field after field as the form
  // orders them; the relationship is left by the caller.
  void EscribirFecha(const QString &digitos) {
    QTest::mouseClick(Nacimiento(), Qt::LeftButton);
    Nacimiento()->selectAll();
    QTest::keyClick(Nacimiento(), Qt::Key_Delete);
    QTest::keyClicks(Nacimiento(), digitos);
  }
  void EscribirFamiliar(const QString &nombre, const QString &parentesco) {
    Escribir(Fami(0), "du");
    Escribir(Fami(1), "30111222");
    Escribir(Fami(2), nombre);
    EscribirFecha("01022015");
    Escribir(Fami(5), "f");
    Escribir(Fami(6), "1");
    Escribir(Fami(4), "1");
    Escribir(Fami(3), parentesco);
  }
  // Runs `prueba` with PEREZ shown on the family tab of ACME's roster.
  void EnFamiliaDePerez(const std::function<void()> &prueba) {
    ASSERT_TRUE(Abrir({}, [&] {
      Clic("Siguiente");
      Solapa(2);
      prueba();
    }));
  }
  int Familiares(const QString &donde) {
    return EnBase("SELECT COUNT(*) FROM Familiares WHERE " + donde).toInt();
  }
  QVariant DeFamiliar(const QString &columna, const QString &nombre) {
    return EnBase(QString("SELECT %1 FROM Familiares WHERE Nombre = '%2'").arg(columna, nombre));
  }
};

}  // namespace

// The members shown belong to the CUIL: the grid, the detail of a member
// whose codes were never stored, another employee's empty list, and the
// same member in another company's roster.
TEST_F(FamiliaresTest, MiembrosDelCuilMostrado) {
  CrearBase(base, QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2019/03', 2);"
                          "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) "
                          "VALUES ('%1', '2019/03', 2, '%2', 'PEREZ JUAN')").arg(kEspecial, kPerez));
  EnFamiliaDePerez([&] {
    const QStringList encabezados = {"T.D", "Documento", "Nombre", "Parent.", "Fech.Nac", "Sexo"};
    const int anchos[] = {26, 63, 186, 86, 66, 33};  // twips at 15 a pixel
    ASSERT_EQ(Grilla()->columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
      EXPECT_EQ(Grilla()->horizontalHeaderItem(c)->text(), encabezados[c]);
      EXPECT_GE(Grilla()->columnWidth(c), anchos[c]);  // wider where a title or value needs it
    }
    EXPECT_EQ(Grilla()->rowCount(), 1);
    EXPECT_EQ(Celda(0, 2), "PEREZ HIJO");
    EXPECT_EQ(Celda(0, 3), "");  // Null shows an empty cell
    EXPECT_EQ(Etiqueta("lblCampos(5)")->text(), kPerez);
    EXPECT_EQ(Fami(2)->Text(), "PEREZ HIJO");
    for (int i : {1, 3, 4, 6}) EXPECT_EQ(Fami(i)->Text(), "0") << i;
    EXPECT_EQ(Fami(5)->Text(), "");
    EXPECT_EQ(Etiqueta("lbsexofami")->text(), "FEMENINO");
    EXPECT_TRUE(Fami(2)->Locked());
    EXPECT_FALSE(Nacimiento()->isEnabled());

    // Another employee while the tab is current: the list follows.
    Clic("Anterior");
    EXPECT_EQ(Grilla()->rowCount(), 1);
    EXPECT_EQ(Celda(0, 2), "");
    EXPECT_EQ(Fami(2)->Text(), "");
    // Without members Modificar does nothing and Borrar deletes nothing.
    Clic("Modificar");
    EXPECT_TRUE(Fami(2)->Locked());
    EXPECT_EQ(Boton("Deshacer")->text(), "&Salir");
    ui::prueba::SiguienteRespuesta(ui::vbOK);
    Clic("Borrar");
    EXPECT_EQ(Textos(), QStringList{"Realmente Desea Eliminar el familiar ?"});
    EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Atención!!!");
  });
  EXPECT_EQ(Familiares("1 = 1"), 1);

  Declaracion otra;
  otra.cuit = kEspecial;
  otra.periodo = "2019/03";
  otra.secuencia = 2;
  otra.exportaAFIP = false;
  ASSERT_TRUE(Abrir(otra, [&] {
    Solapa(2);
    EXPECT_EQ(Celda(0, 2), "PEREZ HIJO");
  }));
}

// A new member: the other tabs and the grid wait, every field must pass its
// check before the save (again for a second member), and after the save the
// member saved is the one shown.
TEST_F(FamiliaresTest, AgregarFamiliares) {
  QString estado;
  InstalarReceptorEstado([&](const QString &t) { estado = t; });
  EnFamiliaDePerez([&] {
    Clic("Nuevo");
    EXPECT_EQ(estado, "Ud. esta Agregando un nuevo Registro familiar.");
    EXPECT_TRUE(f->lAlta);
    for (int i : {0, 1, 3}) EXPECT_FALSE(Solapas()->isTabEnabled(i)) << i;
    EXPECT_FALSE(Grilla()->isEnabled());
    EXPECT_EQ(Boton("Deshacer")->text(), "&Cancelar");
    EXPECT_EQ(QApplication::focusWidget(), Fami(0));
    EXPECT_EQ(Fami(2)->Text(), "");
    // The empty document type is refused as the user leaves it (silently:
    // the finder that would offer the types is cancelled here).
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(QApplication::focusWidget(), Fami(0));
    EXPECT_EQ(Boton("Deshacer")->text(), "&Cancelar");
    // With it typed, the save walks the required fields: the date first.
    Escribir(Fami(0), "du");
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{"El Dato ingresado en : Fecha Nacimiento es incorrecto"});
    EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Error de Carga !!");
    EXPECT_EQ(QApplication::focusWidget(), Nacimiento());

    ui::prueba::Limpiar();
    QTest::keyClicks(Nacimiento(), "01022015");
    EscribirFamiliar("PEREZ MARIA", "2");
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_FALSE(f->lAlta);
    for (int i : {0, 1, 3}) EXPECT_TRUE(Solapas()->isTabEnabled(i)) << i;
    EXPECT_TRUE(Grilla()->isEnabled());
    EXPECT_EQ(Grilla()->rowCount(), 2);
    EXPECT_EQ(Fami(2)->Text(), "PEREZ MARIA");  // the position kept
    // The names come from the lists the fields name, whatever their case.
    EXPECT_EQ(Etiqueta("lblDescripFami(3)")->text(), "Hijo/a");
    EXPECT_EQ(Etiqueta("lblDescripFami(4)")->text(), "Argentina");
    EXPECT_EQ(Etiqueta("lblDescripFami(6)")->text(), "Soltero/a");
    EXPECT_EQ(Etiqueta("lbsexofami")->text(), "FEMENINO");
    EXPECT_EQ(Celda(1, 4), QDate(2015, 2, 1).toString(FormatoFechaCorta()));

    // The second member's fields must all pass again.
    Clic("Nuevo");
    Escribir(Fami(0), "du");
    Escribir(Fami(1), "30111223");
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{"El Dato ingresado en : Fecha Nacimiento es incorrecto"});
    ui::prueba::Limpiar();
    QTest::keyClicks(Nacimiento(), "01022016");
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{"El Dato ingresado en : Nombre Familiar es incorrecto"});
    Clic("Deshacer");
    EXPECT_EQ(estado, "Acaba de deshacer los cambios.");
    EXPECT_EQ(Grilla()->rowCount(), 2);
  });
  InstalarReceptorEstado(nullptr);
  EXPECT_EQ(Familiares("1 = 1"), 2);
  EXPECT_EQ(DeFamiliar("CUILTitular", "PEREZ MARIA").toString(), kPerez);
  EXPECT_EQ(DeFamiliar("idTipoDocumento", "PEREZ MARIA").toString(), "DU");
  EXPECT_EQ(DeFamiliar("NroDocumento", "PEREZ MARIA").toInt(), 30111222);
  EXPECT_EQ(DeFamiliar("idParentesco", "PEREZ MARIA").toInt(), 2);
  EXPECT_EQ(DeFamiliar("Sexo", "PEREZ MARIA").toString(), "F");
  EXPECT_EQ(DeFamiliar("date(FechaNacimiento)", "PEREZ MARIA").toString(), "2015-02-01");
  EXPECT_EQ(DeFamiliar("date(FechaAlta)", "PEREZ MARIA").toString(),
            QDate::currentDate().toString("yyyy-MM-dd"));
}

// The detail's checks: the relationship 0 refused without a word, a
// relationship outside the list refused with a message once its finder is
// cancelled, the sex message on three lines, the empty birth date.
TEST_F(FamiliaresTest, ChequeosDelDetalle) {
  EnFamiliaDePerez([&] {
    Clic("Nuevo");
    Escribir(Fami(0), "du");
    QTest::mouseClick(Nacimiento(), Qt::LeftButton);
    Tab();
    EXPECT_EQ(Textos(), QStringList{empleados::kMensajeFechaVacia});
    EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Selecionar Fecha Nacimiento");
    EXPECT_EQ(QApplication::focusWidget(), Nacimiento());
    EXPECT_FALSE(Nacimiento()->Validado());
    QTest::keyClicks(Nacimiento(), "01121890");  // no lower limit here
    Tab();
    EXPECT_TRUE(Nacimiento()->Validado());
    ASSERT_EQ(QApplication::focusWidget(), Fami(5));

    ui::prueba::Limpiar();
    Escribir(Fami(5), "x");
    Tab();
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    EXPECT_EQ(ui::prueba::Mensajes()[0].Texto,
              QString("El Sexo es incorrecto, debe ser: %1M - MASCULINO%1F - FEMENINO").arg(QChar(13)));
    EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Selecionar Sexo");
    EXPECT_EQ(Etiqueta("lbsexofami")->text(), "");
    Escribir(Fami(5), "m");
    Tab();
    EXPECT_EQ(Etiqueta("lbsexofami")->text(), "MASCULINO");
    Escribir(Fami(6), "2");
    Tab();
    EXPECT_EQ(Etiqueta("lblDescripFami(6)")->text(), "Casado/a");
    Escribir(Fami(4), "1");
    Tab();

    ui::prueba::Limpiar();
    ASSERT_EQ(QApplication::focusWidget(), Fami(3));
    Escribir(Fami(3), "0");
    Tab();
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(QApplication::focusWidget(), Fami(3));
    EXPECT_FALSE(Fami(3)->Validado());

    QString titulo;
    ui::prueba::SiguienteDialogo([&](QDialog *buscador) {
      titulo = buscador->windowTitle();
      buscador->findChild<QPushButton *>("Cancelar")->click();
    });
    Escribir(Fami(3), "50");
    Tab();
    QApplication::setActiveWindow(f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    EXPECT_EQ(titulo, "Buscando Selecionar Parentesco");
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
    EXPECT_EQ(ui::prueba::Mensajes()[0].Texto,
              "El Dato ingresado en : Parentesco Familiar es Incorrecto ");
    EXPECT_EQ(ui::prueba::Mensajes()[0].Titulo, "Selecionar Parentesco Familiar");
    EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
    EXPECT_EQ(Etiqueta("lblDescripFami(3)")->text(), "");
    EXPECT_EQ(f->focusWidget(), Fami(3));

    ui::prueba::Limpiar();
    Escribir(Fami(3), "1");
    Tab();
    EXPECT_TRUE(Fami(3)->Validado());
    EXPECT_EQ(Etiqueta("lblDescripFami(3)")->text(), "Conyuge");
    EXPECT_EQ(QApplication::focusWidget(), Boton("Grabar"));
    Clic("Deshacer");
  });
  EXPECT_EQ(Familiares("1 = 1"), 1);
}

// A modified member is saved without the required check and stays shown; a
// code never stored is saved as the 0 it showed; deleting asks first.
TEST_F(FamiliaresTest, ModificarYBorrar) {
  CrearBase(base, QString("INSERT INTO Familiares (CUILTitular, Nombre, Sexo) "
                          "VALUES ('%1', 'PEREZ ABUELA', 'F')").arg(kPerez));
  EnFamiliaDePerez([&] {
    ASSERT_EQ(Grilla()->rowCount(), 2);
    QTest::mouseClick(Grilla()->viewport(), Qt::LeftButton, {},
                      Grilla()->visualRect(Grilla()->model()->index(1, 2)).center());
    ASSERT_EQ(Fami(2)->Text(), "PEREZ ABUELA");
    Clic("Modificar");
    EXPECT_FALSE(f->lAlta);
    Escribir(Fami(0), "du");  // never stored: it must pass as the user leaves it
    Escribir(Fami(2), "PEREZ ABUELA ROSA");
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(Fami(2)->Text(), "PEREZ ABUELA ROSA");
    EXPECT_EQ(Boton("Deshacer")->text(), "&Salir");

    ui::prueba::SiguienteRespuesta(ui::vbCancel);
    Clic("Borrar");
    ui::prueba::SiguienteRespuesta(ui::vbOK);
    Clic("Borrar");
    EXPECT_EQ(Grilla()->rowCount(), 1);
    EXPECT_EQ(Fami(2)->Text(), "PEREZ HIJO");
  });
  EXPECT_EQ(Familiares("1 = 1"), 1);
  EXPECT_EQ(Familiares("Nombre = 'PEREZ HIJO'"), 1);
}

TEST_F(FamiliaresTest, UnCodigoNuloSeGrabaComoElCeroQueMostraba) {
  EnFamiliaDePerez([&] {
    Clic("Modificar");
    Escribir(Fami(0), "du");
    Escribir(Fami(2), "PEREZ HIJO MAYOR");
    Clic("Grabar");
  });
  // What the detail showed is what the save stores: the 0 of a Null code.
  EXPECT_EQ(DeFamiliar("idParentesco", "PEREZ HIJO MAYOR").toString(), "0");
  EXPECT_EQ(DeFamiliar("NroDocumento", "PEREZ HIJO MAYOR").toString(), "0");
}

// An empty roster shows no employee: there is nobody to add a member to.
TEST_F(FamiliaresTest, NominaVaciaNoAgregaFamiliares) {
  Declaracion d;
  d.cuit = kSinNomina;
  d.exportaAFIP = false;
  ASSERT_TRUE(Abrir(d, [&] {
    EXPECT_TRUE(Boton("Nuevo")->isEnabled());
    Solapa(2);
    EXPECT_FALSE(Boton("Nuevo")->isEnabled());
    EXPECT_FALSE(Boton("Modificar")->isEnabled());
    EXPECT_EQ(Grilla()->rowCount(), 1);
    Solapa(0);
    EXPECT_TRUE(Boton("Nuevo")->isEnabled());
  }));
  EXPECT_EQ(Familiares("CUILTitular IS NULL OR CUILTitular = ''"), 0);
}

// A delete the database refuses is not left pending: the next save of a
// member writes only that member. A save it refuses leaves the member open
// with what was typed, and saving again writes it once.
TEST_F(FamiliaresTest, EscriturasFallidasNoDejanCambiosPendientes) {
  CrearBase(base, R"(
CREATE TABLE Bloqueo (Operacion TEXT);
CREATE TRIGGER NoBorrar BEFORE DELETE ON Familiares
  WHEN EXISTS (SELECT 1 FROM Bloqueo WHERE Operacion = 'borrar')
  BEGIN SELECT RAISE(ABORT, 'Familiares bloqueados'); END;
CREATE TRIGGER NoAgregar BEFORE INSERT ON Familiares
  WHEN EXISTS (SELECT 1 FROM Bloqueo WHERE Operacion = 'agregar')
  BEGIN SELECT RAISE(ABORT, 'Familiares bloqueados'); END;
INSERT INTO Bloqueo VALUES ('borrar');
INSERT INTO Bloqueo VALUES ('agregar');
)");
  EnFamiliaDePerez([&] {
    ui::prueba::SiguienteRespuesta(ui::vbOK);
    Clic("Borrar");
    ASSERT_EQ(Textos().size(), 2);
    EXPECT_TRUE(Textos()[1].contains("Familiares bloqueados"));
    EXPECT_EQ(Fami(2)->Text(), "PEREZ HIJO");
    CrearBase(base, "DELETE FROM Bloqueo WHERE Operacion = 'borrar'");
    Clic("Modificar");
    Escribir(Fami(0), "du");
    Escribir(Fami(2), "PEREZ HIJO MENOR");
    Clic("Grabar");
    EXPECT_EQ(Boton("Deshacer")->text(), "&Salir");

    ui::prueba::Limpiar();
    Clic("Nuevo");
    EscribirFamiliar("PEREZ MARIA", "2");
    Clic("Grabar");
    ASSERT_EQ(Textos().size(), 1);
    EXPECT_TRUE(Textos()[0].contains("Familiares bloqueados"));
    EXPECT_EQ(Boton("Deshacer")->text(), "&Cancelar");
    EXPECT_TRUE(f->lAlta);
    EXPECT_EQ(Fami(2)->Text(), "PEREZ MARIA");
    EXPECT_FALSE(Fami(2)->Locked());
    CrearBase(base, "DELETE FROM Bloqueo");
    Clic("Grabar");
    EXPECT_EQ(Boton("Deshacer")->text(), "&Salir");
    EXPECT_EQ(Grilla()->rowCount(), 2);
  });
  EXPECT_EQ(Familiares("Nombre = 'PEREZ HIJO MENOR'"), 1);
  EXPECT_EQ(Familiares("Nombre = 'PEREZ MARIA'"), 1);
  EXPECT_EQ(Familiares("1 = 1"), 2);
}

// The family grid shows every title and value whole in its font: "Documento"
// and the member's name and date are not cut.
TEST_F(FamiliaresTest, LaGrillaMuestraTitulosYValoresEnteros) {
  EnFamiliaDePerez([&] {
    ASSERT_GE(Grilla()->rowCount(), 1);
    ASSERT_FALSE(Celda(0, 2).isEmpty());
    EXPECT_EQ(prueba::TextosCortados(Grilla()), QStringList{});
  });
}
