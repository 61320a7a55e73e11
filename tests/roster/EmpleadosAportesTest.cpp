// The roster form's period rules and contributions, driven through the
// declarations form: what tab 1 shows for a period, what a new row and a
// change of the working time put into the extraordinary amount and the
// health-fund base, the computation on save and on leaving the check boxes,
// and the sum of the tax agency's remuneration parts.
#include "Empleados.h"

#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"

#include <QApplication>
#include <QTest>

using namespace prueba;

namespace {

Declaracion Vacia(const char *periodo) {
  Declaracion d;
  d.cuit = kSinNomina;
  d.periodo = periodo;
  d.exportaAFIP = false;
  return d;
}

}  // namespace

TEST_F(EmpleadosTest, DisenoYRotulosDelPeriodoEnElFormulario) {
  struct Caso {
    const char *periodo;
    bool campo9, campo34, zur;
    const char *decreto;  // nullptr: caption hidden
    const char *art57;
  } casos[] = {
      {"2004/02", false, true, false, "Rem.Dto. 1273/2641:", "Aporte Art. 57 (2,5 %) :"},
      {"2008/06", true, false, false, "Aporte Extraordinario: Exp.1267214/08", "Aporte Art. 57 (2,5 %) :"},
      {"2021/06", false, true, true, "No Remumerativo Acuerdo ZUR-BRUSA:", "Aporte Art. 57 (3,0 %) :"},
      {"2021/07", false, false, true, nullptr, "Aporte Art. 57 (3,0 %) :"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.periodo);
    ASSERT_TRUE(Abrir(Vacia(c.periodo), [&] {
      Solapa(1);
      EXPECT_EQ(Campo(9)->isVisible(), c.campo9);
      EXPECT_EQ(Campo(34)->isVisible(), c.campo34);
      EXPECT_EQ(Campo(11)->isVisible(), c.zur);
      EXPECT_FALSE(Campo(29)->isVisible());
      QLabel *decreto = Etiqueta("lbDecreto(14)");
      EXPECT_EQ(decreto->isVisible(), c.decreto != nullptr);
      if (c.decreto) { EXPECT_EQ(decreto->text(), c.decreto); }
      EXPECT_EQ(Etiqueta("Label2(1)")->text(),
                c.zur ? "Rem. Imponible Obra Social :" : "Rem. Imponible OS /ZUR :");
      EXPECT_EQ(Etiqueta("Label2(4)")->text(), c.art57);
    }));
  }
}

// A new row starts half day with the period's part-time amount; changing
// the working time while editing sets the amount for it and, from 2010/05,
// a health-fund base below 1 takes the reference remuneration.
TEST_F(EmpleadosTest, NuevaFilaYCambioDeJornada) {
  struct Caso {
    const char *periodo;
    const char *alta, *completa, *media;  // field 9
    const char *base;                     // field 28 after the change
  } casos[] = {
      {"2005/07", "", "", "", ""},
      {"2008/06", "15,42", "29,72", "15,42", ""},
      {"2009/08", "", "5,60", "2,80", ""},
      {"2010/04", "", "", "", ""},
      {"2010/05", "100,00", "100,00", "100,00", "1750,00"},
      {"2010/06", "100,00", "100,00", "100,00", "1750,00"},
      {"2012/07", "40,00", "80,00", "40,00", "3150,00"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.periodo);
    ASSERT_TRUE(Abrir(Vacia(c.periodo), [&] {
      // Browsing, the working time cannot be changed.
      Solapa(1);
      ElegirEnCombo(Combo(0), 1);
      EXPECT_EQ(Combo(0)->currentIndex(), 0);
      Clic("Nuevo");
      EXPECT_EQ(Combo(0)->currentText(), "4- Horas (Media Jormada)");
      EXPECT_EQ(Campo(9)->Text(), c.alta);
      Solapa(1);
      ElegirEnCombo(Combo(0), 1);
      EXPECT_EQ(Combo(0)->currentIndex(), 1);
      EXPECT_EQ(Campo(9)->Text(), c.completa);
      EXPECT_EQ(Campo(28)->Text(), c.base);
      ElegirEnCombo(Combo(0), 0);
      EXPECT_EQ(Campo(9)->Text(), c.media);
      // Enter moves on from the list, as Tab does, and changes nothing; "("
      // (the Down arrow's code) is no arrow.
      Combo(0)->setFocus();
      QTest::keyClick(Combo(0), '(');
      EXPECT_EQ(QApplication::focusWidget(), Combo(0));
      QTest::keyClick(Combo(0), Qt::Key_Return);
      EXPECT_NE(QApplication::focusWidget(), Combo(0));
      EXPECT_EQ(Combo(0)->currentIndex(), 0);
    }));
  }
}

// A health-fund base shown with cents is read with its decimal comma.
TEST_F(EmpleadosTest, BaseConCentavosSeLeeConSuComa) {
  ASSERT_TRUE(Abrir(Vacia("2010/05"), [&] {
    Clic("Nuevo");
    Solapa(1);
    Escribir(Campo(28), "0,50");
    Tab();
    ElegirEnCombo(Combo(0), 1);
    EXPECT_EQ(Campo(28)->Text(), "1750,00");
    Escribir(Campo(28), "1,50");
    Tab();
    ElegirEnCombo(Combo(0), 0);
    EXPECT_EQ(Campo(28)->Text(), "1,50");
  }));
}

// The union amounts of a non-member and of a member, the condition that
// takes the health fund out, and what starts a computation.
TEST_F(EmpleadosTest, CalculoAlGrabarYAlDejarLasCasillas) {
  CrearBase(base, QString(R"(
INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2017/01', 0);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CodigodeActividad, CodigodeSituacion,
  CodigodeCondicion, CodigodeObraSocial, RemuneracionZUR, RemuneracionImponible4, Sindicato)
VALUES ('%1', '2017/01', 0, '20-11111111-1', 'UNO', 49, 1, 1, '104356', 1000, 1000, 0);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CodigodeActividad, CodigodeSituacion,
  CodigodeCondicion, CodigodeObraSocial, RemuneracionImponible4)
VALUES ('%1', '2017/01', 0, '20-22222222-2', 'DOS', 49, 1, 2, '104356', 1000);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CodigodeActividad, CodigodeSituacion,
  CodigodeCondicion, CodigodeObraSocial)
VALUES ('%1', '2017/01', 0, '20-33333333-3', 'TRES', 49, 1, 1, '104356');
)").arg(kSinNomina));
  auto en = [&](const char *cuil, const char *columna) {
    return EnBase(QString("SELECT %1 FROM Empleados WHERE CUIT = '%2' AND CUIL = '%3'")
                      .arg(columna, kSinNomina, cuil));
  };
  ASSERT_TRUE(Abrir(Vacia("2017/01"), [&] {
    EXPECT_TRUE(Etiqueta("lbImpArt57")->text().isEmpty());  // never computed
    Clic("Modificar");
    Clic("Grabar");
    EXPECT_EQ(Campo(9)->Text(), "30,00");
    EXPECT_EQ(Etiqueta("lbImpArt57")->text(), "0,00");
    // Leaving the union member box recomputes, before any save.
    Clic("Modificar");
    Solapa(1);
    QTest::mouseClick(Check(0), Qt::LeftButton);
    QTest::mouseClick(Campo(27), Qt::LeftButton);
    EXPECT_EQ(Etiqueta("lbImpArt57")->text(), "30,00");
    EXPECT_EQ(Campo(9)->Text(), "0,00");
    Clic("Grabar");

    Clic("Siguiente");  // condition 2: no health-fund amounts
    Clic("Modificar");
    Clic("Grabar");
    EXPECT_EQ(Campo(26)->Text(), "000000");
    EXPECT_EQ(Etiqueta("lbImpCos")->text(), "0,00");
    EXPECT_EQ(Etiqueta("lbTotalCOS")->text(), "0,00");

    Clic("Siguiente");  // no health-fund base: leaving the box computes nothing
    Clic("Modificar");
    Solapa(1);
    QTest::mouseClick(Check(0), Qt::LeftButton);
    QTest::mouseClick(Campo(27), Qt::LeftButton);
    EXPECT_TRUE(Etiqueta("lbImpArt57")->text().isEmpty());
    Clic("Grabar");
    EXPECT_EQ(Etiqueta("lbImpArt57")->text(), "0,00");
  }));
  EXPECT_DOUBLE_EQ(en("20-11111111-1", "ImpArt57").toDouble(), 30);
  EXPECT_DOUBLE_EQ(en("20-11111111-1", "AumentoSalario").toDouble(), 0);
  EXPECT_TRUE(en("20-11111111-1", "Sindicato").toBool());
  EXPECT_EQ(en("20-22222222-2", "CodigodeObraSocial").toString(), "000000");
  EXPECT_DOUBLE_EQ(en("20-22222222-2", "ImpCOS").toDouble(), 0);
  EXPECT_DOUBLE_EQ(en("20-22222222-2", "ImpApOS").toDouble(), 0);
  EXPECT_DOUBLE_EQ(en("20-33333333-3", "ImpArt57").toDouble(), 0);
}

TEST_F(EmpleadosTest, EmpleadorEspecialCalculaArt58ConSuTasa) {
  CrearBase(base, QString(R"(
INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2014/01', 0);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CodigodeActividad, CodigodeSituacion,
  CodigodeCondicion, CodigodeObraSocial, RemuneracionZUR, RemuneracionImponible4)
VALUES ('%1', '2014/01', 0, '20-11111111-1', 'UNO', 49, 1, 1, '104356', 1000, 1000);
)").arg(kEspecial));
  Declaracion d = Vacia("2014/01");
  d.cuit = kEspecial;
  ASSERT_TRUE(Abrir(d, [&] {
    Clic("Modificar");
    Solapa(1);
    QTest::mouseClick(f->findChild<QCheckBox *>("chkKorvel"), Qt::LeftButton);
    Clic("Grabar");
    EXPECT_EQ(Etiqueta("lbImpArt58")->text(), "15,00");
    EXPECT_EQ(Etiqueta("Label2(5)")->text(), "Contribución Art. 58 (3,5 %) :");
  }));
  EXPECT_DOUBLE_EQ(EnBase("SELECT ImpArt58 FROM Empleados WHERE Periodo = '2014/01'").toDouble(), 15);
  EXPECT_EQ(EnBase("SELECT idSituacionRevistaSSS FROM Empleados WHERE Periodo = '2014/01'").toInt(), 98);
}

// The sum of the tax agency's parts: a half-day employee keeps a
// remuneration 4 with cents, or gets the reference remuneration; a full-day
// employee gets the sum.
TEST_F(EmpleadosTest, SumaDeRemuneracionesAFIP) {
  CrearBase(base, QString(R"(
INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2015/01', 0);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CantidadHoras, AF_SueldoAdic, AF_SAC,
  AF_Premios, AF_ConceptoNoRemunerativo, RemuneracionImponible4)
VALUES ('%1', '2015/01', 0, '20-11111111-1', 'MEDIA', 0, 1000, 500.25, 10, 20, 1234.5);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CantidadHoras, AF_SueldoAdic,
  AF_ConceptoNoRemunerativo)
VALUES ('%1', '2015/01', 0, '20-22222222-2', 'MEDIA SIN BASE', 0, 1000, 0);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CantidadHoras, AF_SueldoAdic,
  AF_ConceptoNoRemunerativo, RemuneracionImponible4)
VALUES ('%1', '2015/01', 0, '20-33333333-3', 'COMPLETA', 1, 1000, 0, 5000);
)").arg(kSinNomina));
  Declaracion d = Vacia("2015/01");
  d.exportaAFIP = true;
  ASSERT_TRUE(Abrir(d, [&] {
    Clic("Modificar");
    f->SumarRemuneracionesAFIP();
    EXPECT_EQ(Campo(27)->Text(), "1530,25");
    EXPECT_EQ(Campo(46)->Text(), "1530,25");
    EXPECT_EQ(Campo(23)->Text(), "1530,25");
    EXPECT_EQ(Campo(28)->Text(), "1234,50");  // remuneration 4 as it was
    for (int i : {47, 48, 49, 51, 57, 11}) EXPECT_EQ(Campo(i)->Text(), "1510,25") << i;
    EXPECT_EQ(Campo(50)->Text(), "1234,50");
    EXPECT_EQ(Campo(56)->Text(), "1234,50");
    Clic("Grabar");
    Clic("Siguiente");
    Clic("Modificar");
    f->SumarRemuneracionesAFIP();
    EXPECT_EQ(Campo(50)->Text(), "5906,00");
    EXPECT_EQ(Campo(56)->Text(), "5906,00");
    Clic("Deshacer");
    Clic("Ultimo");
    Clic("Modificar");
    f->SumarRemuneracionesAFIP();
    EXPECT_EQ(Campo(50)->Text(), "1000,00");
    EXPECT_EQ(Campo(28)->Text(), "5000,00");
    Clic("Deshacer");
  }));
  const QString w =
      QString("FROM Empleados WHERE CUIT = '%1' AND CUIL = '20-11111111-1'").arg(kSinNomina);
  EXPECT_DOUBLE_EQ(EnBase("SELECT RemuneracionTotal " + w).toDouble(), 1530.25);
  EXPECT_DOUBLE_EQ(EnBase("SELECT AF_RemuneracionImponibleAportes " + w).toDouble(), 1510.25);
  EXPECT_DOUBLE_EQ(EnBase("SELECT AF_Rem788_05 " + w).toDouble(), 1234.5);
  // The save stores the fields of tab 1 last: the health-fund base keeps
  // what field 28 shows.
  EXPECT_DOUBLE_EQ(EnBase("SELECT RemuneracionImponible4 " + w).toDouble(), 1234.5);
}
