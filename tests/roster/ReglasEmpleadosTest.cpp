// The roster's window-less rules, as tables: what tab 1 shows for a period
// and its rate captions, the special employer's agreement, the drop-down
// lists' codes, the calculator's inputs and the sum of the tax agency's
// remuneration parts.
#include "calculator/CalcularAportes.h"
#include "calculator/RemuneracionMinima.h"
#include "platform/db/Ado.h"
#include "roster/ReglasEmpleados.h"

#include <gtest/gtest.h>

using namespace empleados;

namespace {

// Captions expected for the health-fund base: the loop below picks kOS when the ZUR field is
// visible and kOSZUR when it is not, so this pair must stay in step with the zurVisible column.
const char *const kDecretoDto = "Rem.Dto. 1273/2641:";
const char *const kOS = "Rem. Imponible Obra Social :";
const char *const kOSZUR = "Rem. Imponible OS /ZUR :";

// One row of the layout table: the period as text, the expected flags for fields 34 and 9 and for
// the decree field, that field's caption, and whether the ZUR field shows. In every row the decree
// field is visible exactly when one of the two fields is, and never both at once.
struct CasoDiseno {
  const char *periodo;
  bool campo34, campo9, decreto;
  const char *rotulo;  // lbDecreto(14), when shown
  bool zur;
};

}  // namespace

TEST(ReglasEmpleados, DisenoPorPeriodo) {
  // Rows come in pairs at each boundary, the last month of one layout and the first of the next.
  // For example, 2004/02 still shows field 34 and 2004/03 shows nothing. The ZUR field turns on at
  // 2009/02 and stays on through 2024/05.
  const CasoDiseno casos[] = {
      {"2003/12", true, false, true, kDecretoDto, false},
      {"2004/02", true, false, true, kDecretoDto, false},
      {"2004/03", false, false, false, nullptr, false},
      {"2005/07", false, true, true, "Aporte Extraordinario: Exp.1109343/05", false},
      {"2005/08", false, false, false, nullptr, false},
      {"2006/07", false, true, true, "Aporte Extraordinario: Res.435/06", false},
      {"2006/10", false, true, true, "Aporte Extraordinario: Res.435/06", false},
      {"2006/11", false, false, false, nullptr, false},
      {"2008/04", false, false, false, nullptr, false},
      {"2008/05", false, true, true, "Aporte Extraordinario: Exp.1267214/08", false},
      {"2008/08", false, true, true, "Aporte Extraordinario: Exp.1267214/08", false},
      {"2009/01", false, false, false, nullptr, false},
      {"2009/02", false, false, false, nullptr, true},
      {"2009/07", false, true, true, "Aporte Extraordinario: Res.779/09", true},
      {"2009/09", false, true, true, "Aporte Extraordinario: Res.779/09", true},
      {"2010/04", false, false, false, nullptr, true},
      {"2010/05", false, true, true, "Rem.Extraordinaria:", true},
      {"2011/02", false, true, true, "Rem.Extraordinaria:", true},
      {"2011/03", false, false, false, nullptr, true},
      {"2011/04", false, true, true, "Asig.No.Remumerativa:", true},
      {"2012/02", false, true, true, "Asig.No.Remumerativa:", true},
      {"2012/03", false, false, false, nullptr, true},
      {"2012/07", false, true, true, " Exp 1.518.947/12: ", true},
      {"2019/10", true, false, true, " DNU 665/2019:", true},
      {"2019/11", false, false, false, nullptr, true},
      {"2019/12", true, false, true, " DNU 665/2019:", true},
      {"2020/01", true, false, true, " DNU 665/2019:", true},
      {"2020/03", false, false, false, nullptr, true},
      {"2020/04", true, false, true, "No Remumerativo Acuerdo ZUR-BRUSA:", true},
      {"2021/06", true, false, true, "No Remumerativo Acuerdo ZUR-BRUSA:", true},
      {"2021/07", false, false, false, nullptr, true},
      {"2024/05", false, false, false, nullptr, true},
  };
  for (const CasoDiseno &c : casos) {
    // Tags every failure in this pass with the period, since one loop covers all rows.
    SCOPED_TRACE(c.periodo);
    const DisenoPeriodo d = DisenoDelPeriodo(c.periodo);
    EXPECT_EQ(d.campo34, c.campo34);
    EXPECT_EQ(d.campo9, c.campo9);
    EXPECT_EQ(d.decretoVisible, c.decreto);
    // The caption is compared only for rows that give one, so rows with a hidden decree field do
    // not pin whatever text the layout leaves there.
    if (c.rotulo) { EXPECT_EQ(d.rotuloDecreto, QString(c.rotulo)); }
    EXPECT_EQ(d.zurVisible, c.zur);
    // The health-fund caption flips with the ZUR column: kOS when the ZUR field is visible, and
    // kOSZUR up to 2009/01 while it is hidden.
    EXPECT_EQ(d.rotuloBaseOS, QString(c.zur ? kOS : kOSZUR));
  }
}

// Rate captions step at fixed months, each pinned by its last old and first new month. Art. 55
// goes from 0,3 % to 1 % at 2008/05 and to 2 % at 2014/07. Art. 58 goes from 1,5 % to 2,5 % at
// 2012/08 and to 3,5 % at 2013/07. Art. 57 goes from 2,5 % to 3,0 % at 2015/07.
TEST(ReglasEmpleados, RotulosDeTasasPorPeriodo) {
  struct Caso {
    const char *periodo;
    const char *art55, *art58, *art57;
  } casos[] = {
      {"2008/04", "0,3 %", "1,5 %", "2,5 %"}, {"2008/05", "1 %", "1,5 %", "2,5 %"},
      {"2012/07", "1 %", "1,5 %", "2,5 %"},   {"2012/08", "1 %", "2,5 %", "2,5 %"},
      {"2013/06", "1 %", "2,5 %", "2,5 %"},   {"2013/07", "1 %", "3,5 %", "2,5 %"},
      {"2014/06", "1 %", "3,5 %", "2,5 %"},   {"2014/07", "2 %", "3,5 %", "2,5 %"},
      {"2015/06", "2 %", "3,5 %", "2,5 %"},   {"2015/07", "2 %", "3,5 %", "3,0 %"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.periodo);
    const RotulosTasas r = RotulosDelPeriodo(c.periodo);
    // Percentages are written with a decimal comma and put into a fixed caption with arg, so only
    // the percentage differs between periods.
    EXPECT_EQ(r.art55, QString("Contribución Art. 55 (%1) :").arg(c.art55));
    EXPECT_EQ(r.art58, QString("Contribución Art. 58 (%1) :").arg(c.art58));
    EXPECT_EQ(r.art57, QString("Aporte Art. 57 (%1) :").arg(c.art57));
  }
}

// Each flag is checked on its own for each period. For example, at 2009/08
// ExtraordinarioPorJornada is true but ExtraordinarioEnAlta is false. BaseOSComoZUR is true
// through 2009/01 and false from 2009/02, the same boundary the calculator-input test relies on.
TEST(ReglasEmpleados, ReglasDeJornadaYCalculoPorPeriodo) {
  struct Caso {
    const char *periodo;
    bool alta, jornada, minima, aumento, decreto, baseComoZur;
  } casos[] = {
      {"2005/07", false, false, false, false, true, true},
      {"2006/12", false, false, false, false, true, true},
      {"2007/01", false, false, false, false, false, true},
      {"2008/06", true, true, false, false, false, true},
      {"2009/01", false, false, false, false, false, true},
      {"2009/02", false, false, false, false, false, false},
      {"2009/08", false, true, false, false, false, false},
      {"2010/04", false, false, false, false, false, false},
      {"2010/05", true, true, true, false, false, false},
      {"2011/03", false, false, true, false, false, false},
      {"2012/07", true, true, true, false, false, false},
      {"2013/06", false, false, true, false, false, false},
      {"2013/07", false, false, true, true, false, false},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.periodo);
    EXPECT_EQ(ExtraordinarioEnAlta(c.periodo), c.alta);
    EXPECT_EQ(ExtraordinarioPorJornada(c.periodo), c.jornada);
    EXPECT_EQ(BaseMinimaPorJornada(c.periodo), c.minima);
    EXPECT_EQ(AumentoCalculado(c.periodo), c.aumento);
    EXPECT_EQ(DecretoCalculado(c.periodo), c.decreto);
    EXPECT_EQ(BaseOSComoZUR(c.periodo), c.baseComoZur);
  }
}

// The agreement is keyed on one exact CUIT text and on periods up to 2022/06. The same number
// without dashes, another CUIT, or any later period all give false.
TEST(ReglasEmpleados, EmpleadorEspecialPorCuitYPeriodo) {
  struct Caso {
    const char *cuit, *periodo;
    bool aplica;
  } casos[] = {
      {"30-70418263-1", "2014/01", true},   {"30-70418263-1", "2022/06", true},
      {"30-70418263-1", "2022/07", false},  {"30-70418263-1", "2023/01", false},
      // Compared as text: a sequence suffix sorts after the month itself.
      {"30-70418263-1", "2022/06-1", false}, {"30-10000001-2", "2014/01", false},
      {"30704182631", "2014/01", false},
  };
  // Failures print both the CUIT and the period, since the table varies both.
  for (const Caso &c : casos)
    EXPECT_EQ(AcuerdoEspecial(c.cuit, c.periodo), c.aplica) << c.cuit << " " << c.periodo;
}

TEST(ReglasEmpleados, CodigosDeLasListasDesplegables) {
  // A list without an empty item: position i holds the list's i-th code, so codes 0, 1, 5 and 12
  // sit at positions 0 to 3.
  const ListaCombo sinVacio{{QVariant(0), QVariant(1), QVariant(5), QVariant(12)}, false};
  // A list whose first item is the empty one: codes shift by one place, so 1, 2 and 13 sit at
  // positions 1 to 3, and position 0 stands for code -1.
  const ListaCombo conVacio{{QVariant(1), QVariant(2), QVariant(13)}, true};
  // Codes arrive as QVariant ints or texts. The texts "01" and "12" find the same positions as 1
  // and 12, and -1 as an int or as text selects the empty item.
  struct Caso {
    const ListaCombo *lista;
    QVariant codigo;
    int posicion;
  } casos[] = {
      {&sinVacio, 0, 0},          {&sinVacio, 5, 2},
      {&sinVacio, "01", 1},       {&sinVacio, "12", 3},
      {&sinVacio, 7, kCodigoAjeno}, {&sinVacio, db::Null(), kSinSeleccion},
      {&conVacio, 1, 1},          {&conVacio, 13, 3},
      {&conVacio, -1, 0}, {&conVacio, "-1", 0}, {&conVacio, 5, kCodigoAjeno}, {&conVacio, db::Null(), kSinSeleccion},
  };
  // For either list, a code not in the list gives kCodigoAjeno and a null code gives
  // kSinSeleccion.
  for (const Caso &c : casos)
    EXPECT_EQ(PosicionDeCodigo(*c.lista, c.codigo), c.posicion) << c.codigo.toString().toStdString();

  // And back: n-1 or n positions, -1 for the empty item, nothing for no
  // selection or an item past the list.
  EXPECT_EQ(CodigoDePosicion(sinVacio, 0), QVariant(0));
  // Past the end, position 4 of a four-code list and position -1 give an invalid QVariant rather
  // than a code.
  EXPECT_EQ(CodigoDePosicion(sinVacio, 3), QVariant(12));
  EXPECT_FALSE(CodigoDePosicion(sinVacio, 4).isValid());
  EXPECT_FALSE(CodigoDePosicion(sinVacio, -1).isValid());
  // Position 0 of a list with an empty item returns -1, the code that PosicionDeCodigo maps back
  // to position 0.
  EXPECT_EQ(CodigoDePosicion(conVacio, 0), QVariant(-1));
  EXPECT_EQ(CodigoDePosicion(conVacio, 1), QVariant(1));
  EXPECT_EQ(CodigoDePosicion(conVacio, 3), QVariant(13));
  EXPECT_FALSE(CodigoDePosicion(conVacio, 4).isValid());
  // A code missing from the list is shown with its number, so 7 appears as código 7.
  EXPECT_EQ(TextoCodigoAjeno(QVariant(7)), "código 7");
}

// CargarEntradas copies the form into the calculator's inputs for a period, parsing the texts on
// the way. The text 2x gives 2 adherents, 1 gives condition 1, and the monotributo flag becomes
// QVariant(1).
TEST(ReglasEmpleados, EntradasDeLaCalculadora) {
  CamposAportes f;
  f.actividad = "49";
  f.adherentes = "2x";
  f.obraSocial = "104356";
  f.condicion = "1";
  f.sindicato = true;
  f.monotributo = true;
  f.baseOS = 1500.5;
  f.baseZUR = 1000;
  f.decreto = 10;
  f.adicional = 3.25;
  f.korvel = true;
  CalcularAportes c;
  // A value already in the calculator must survive, because CargarEntradas leaves IO_Aumento as it
  // was.
  c.IO_Aumento = 77;  // what the previous computation left
  CargarEntradas(c, f, "2009/02");
  EXPECT_EQ(c.I_Actividad, "49");
  EXPECT_EQ(c.I_Adherentes, 2);
  EXPECT_EQ(c.I_CodOS, "104356");
  EXPECT_EQ(c.I_Condicion, 1);
  EXPECT_TRUE(c.I_Sindicato);
  // The form sets no incapacity value here, and the calculator flag comes out false.
  EXPECT_FALSE(c.I_incapacitado);
  EXPECT_EQ(c.I_Monotributo, QVariant(1));
  EXPECT_EQ(c.I_Periodo, "2009/02");
  EXPECT_EQ(c.I_RemuImponibleZUR, 1000);
  EXPECT_EQ(c.I_RemuImponible, 1500.5);
  EXPECT_EQ(c.IO_Decreto, 10);
  EXPECT_EQ(c.IO_ImpAdicional, 3.25);
  EXPECT_TRUE(c.I_Korvel);
  EXPECT_EQ(c.IO_Aumento, 77);
  // Before 2009/02 the health-fund base is also the union base.
  CargarEntradas(c, f, "2009/01");
  // For 2009/01 the ZUR base takes the health-fund base, 1500.5, instead of the form's 1000, since
  // BaseOSComoZUR is true up to that month.
  EXPECT_EQ(c.I_RemuImponibleZUR, 1500.5);
}

TEST(ReglasEmpleados, SumaDeLasPartesAFIP) {
  // The seven parts add up to S = 1000 + 100.5 + 50 + 0 + 200 + 10 + 5 = 1365.5. T adds the second
  // argument, 20, to give 1385.5. Neither depends on the other inputs.
  const QList<double> partes{1000, 100.5, 50, 0, 200, 10, 5};
  // The expected X for the minimum cases is read from SacaRemuneracionMinima at run time, so the
  // test does not pin that amount.
  const double minima = SacaRemuneracionMinima("2015/01");
  struct Caso {
    bool media;
    double valor50;
    double X;
  } casos[] = {{false, 0, 1365.5}, {true, 0, minima}, {true, 1, minima}, {true, 1234.5, 1234.5}};
  for (const Caso &c : casos) {
    const SumaAFIP r = SumarPartesAFIP(partes, 20, c.media, c.valor50, "2015/01");
    EXPECT_DOUBLE_EQ(r.S, 1365.5);
    EXPECT_DOUBLE_EQ(r.T, 1385.5);
    EXPECT_DOUBLE_EQ(r.X, c.X) << c.media << " " << c.valor50;
  }
}

// Amounts print with a decimal comma and two decimals, and null or invalid QVariants print as
// empty text. The value 2.675 must come out rounded up to 2,68.
TEST(ReglasEmpleados, TextosDeLosAportes) {
  EXPECT_EQ(TextoAporte(db::Null()), "");
  EXPECT_EQ(TextoAporte(QVariant()), "");
  EXPECT_EQ(TextoAporte(0), "0,00");
  EXPECT_EQ(TextoAporte(1234.5), "1234,50");
  EXPECT_EQ(TextoAporte(2.675), "2,68");
  EXPECT_EQ(TextoTotalCOS(100.0, 0.5, 0), "100,50");
  // A null second part empties the whole total instead of counting as zero.
  EXPECT_EQ(TextoTotalCOS(100.0, db::Null(), 0), "");
}
