// The voucher record: its two layouts, and what each kind puts into it from
// the declaration copy or from what the user typed.
#include "vouchers/RegistroBoleta.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace boletas;

namespace {

// One expected column of a record layout; a largo of 0 leaves the defined size unchecked, as for
// dates, integers and doubles.
struct DefCampo {
  QString nombre;
  int tipo;
  int largo;
};

// Compares a record's columns in order by name, type and, where given, defined size, and expects
// exactly one row; a differing column count stops here before any column is compared.
void Disenio(const db::Recordset &r, const QList<DefCampo> &campos) {
  ASSERT_EQ(r.FieldCount(), campos.size());
  EXPECT_EQ(r.RecordCount(), 1);
  for (int i = 0; i < campos.size(); ++i) {
    EXPECT_EQ(r.FieldDef(i).Name, campos[i].nombre);
    EXPECT_EQ(r.FieldDef(i).Type, campos[i].tipo) << campos[i].nombre.toStdString();
    if (campos[i].largo) {
      EXPECT_EQ(r.FieldDef(i).DefinedSize, campos[i].largo);
    }
  }
}

// Builds a one-row declaration copy in memory for the given period with sequence 2 and two head
// counts; PersonalJC is stored as Null so the tests can see whether a Null count is passed on or
// turned into a number.
db::Recordset DeclaEnMemoria(const QString &periodo) {
  db::Recordset d;
  d.AppendField("CUIT", db::adVarWChar, 13);
  d.AppendField("Periodo", db::adVarWChar, 7);
  d.AppendField("Secuencia", db::adSmallInt);
  d.AppendField("PersonalMJ", db::adInteger);
  d.AppendField("PersonalJC", db::adInteger);
  d.Open();
  d.AddNew();
  d.SetValue("CUIT", "30-71234567-1");
  d.SetValue("Periodo", periodo);
  d.SetValue("Secuencia", 2);
  d.SetValue("PersonalMJ", 4);
  d.SetValue("PersonalJC", db::Null());  // never totalled
  d.Update();
  return d;
}

}  // namespace

// The period layout is the one RegistroDeDeclaracion and RegistroIntereses fill, and the act
// layout the one RegistroActa fills; both are checked column by column.
TEST(RegistroBoleta, DosDiseniosDeUnaFilaConTodoNulo) {
  const db::Recordset p = NuevoRegistroPeriodo();
  Disenio(p, {{"Cuit", db::adVarWChar, 13}, {"Periodo", db::adVarWChar, 7}, {"Secuencia", db::adInteger, 0},
              {"Fechapago", db::adDate, 0}, {"Dias", db::adInteger, 0}, {"Capital", db::adDouble, 0},
              {"Deposito", db::adDouble, 0}, {"CodeBar", db::adVarWChar, 100}});
  // Every value of the period row is checked for Null by position, not by name.
  for (int i = 0; i < p.FieldCount(); ++i) EXPECT_TRUE(p.Value(i).isNull()) << i;
  const db::Recordset a = NuevoRegistroActa();
  Disenio(a, {{"Cuit", db::adVarWChar, 13}, {"NroActa", db::adInteger, 0}, {"FechadelActa", db::adDate, 0},
              {"Capital", db::adDouble, 0}, {"interes", db::adDouble, 0}, {"Deposito", db::adDouble, 0},
              {"CodeBar", db::adVarWChar, 100}});
  // The readers ask in their own letter case.
  EXPECT_TRUE(a.Value("Fechadelacta").isNull());
  // Field lookup by name ignores letter case: "codebar" finds the column declared as "CodeBar".
  EXPECT_TRUE(a.Value("codebar").isNull());
}

TEST(RegistroBoleta, LosTiposQueSalenDeLaDeclaracion) {
  const QDateTime momento(QDate(2024, 5, 2), QTime(10, 30));
  struct Caso {
    QString tipo;
    int concepto;
    QString periodo;
    QVariant dias, capital;
  } casos[] = {
      {"E", 0, "2006/08", 0, 0.0},                 // those four months carry no head counts
      {"E", 0, "2006/11", db::Null(), 4.0},        // PersonalJC, PersonalMJ; a Null stays Null
      {"E", 6, "2006/08", db::Null(), 4.0},        // the difference always carries them
      {"E6", 0, "2019/10", db::Null(), 4.0},
      {"EO", 0, "2010/06", db::Null(), 4.0},
      {"D", 3, "2015/01", 0, 0.0},
      {"D2", 5, "2015/01", 0, 0.0},
  };
  // Each case gets its own declaration copy, so one case's record cannot leak into the next;
  // db::Null() goes in as the last argument, and Deposito is then expected Null.
  for (const Caso &c : casos) {
    const db::Recordset r = RegistroDeDeclaracion(c.tipo, c.concepto, DeclaEnMemoria(c.periodo), momento, db::Null());
    SCOPED_TRACE(QString(c.tipo + " " + c.periodo).toStdString());
    EXPECT_EQ(r.RecordCount(), 1);
    EXPECT_EQ(r.Value("Cuit").toString(), "30-71234567-1");
    EXPECT_EQ(r.Value("Periodo").toString(), c.periodo);
    EXPECT_EQ(r.Value("Secuencia").toInt(), 2);
    EXPECT_EQ(r.Value("Fechapago").toDateTime(), momento);
    // Dias is first compared on being Null, then by value only when a number is expected: 2006/08
    // under concept 0 gives 0, while the other cases pass on the Null PersonalJC.
    EXPECT_EQ(r.Value("Dias").isNull(), c.dias.isNull());
    if (!c.dias.isNull()) {
      EXPECT_EQ(r.Value("Dias").toInt(), c.dias.toInt());
    }
    EXPECT_EQ(r.Value("Capital").toDouble(), c.capital.toDouble());
    EXPECT_TRUE(r.Value("Deposito").isNull());  // an empty amount is not turned into 0
  }
}

TEST(RegistroBoleta, LosTiposTecleados) {
  // The first field holds the CUIT followed by the company name, and only the 13-character CUIT
  // reaches the record; the year and month join into "2023/07".
  DatosIntereses d{"30-71234567-1 ACME SA", "2023", "07", 2, QDate(2024, 5, 2), "45", "1234,5", ""};
  const db::Recordset i = RegistroIntereses("I", d);
  EXPECT_EQ(i.Value("Cuit").toString(), "30-71234567-1");
  EXPECT_EQ(i.Value("Periodo").toString(), "2023/07");
  EXPECT_EQ(i.Value("Secuencia").toInt(), 2);
  EXPECT_EQ(i.Value("Fechapago").toDate(), QDate(2024, 5, 2));
  EXPECT_EQ(i.Value("Dias").toInt(), 0);  // the interest voucher has no days
  EXPECT_DOUBLE_EQ(i.Value("Capital").toDouble(), 1234.5);
  EXPECT_DOUBLE_EQ(i.Value("Deposito").toDouble(), 0.0);  // a blank box is 0.00

  const db::Recordset io = RegistroIntereses("IO", d);
  // Only the "IO" kind keeps the typed day count, 45.
  EXPECT_EQ(io.Value("Dias").toInt(), 45);

  // The act number typed as "1234567" is stored as an integer, and each amount uses a comma as its
  // decimal separator.
  const db::Recordset a = RegistroActa({"30-71234567-1 ACME SA", "1234567", QDate(2024, 3, 20), "100,25", "9,75", "110"});
  EXPECT_EQ(a.Value("Cuit").toString(), "30-71234567-1");
  EXPECT_EQ(a.Value("NroActa").toInt(), 1234567);
  EXPECT_EQ(a.Value("FechadelActa").toDate(), QDate(2024, 3, 20));
  EXPECT_DOUBLE_EQ(a.Value("Capital").toDouble(), 100.25);
  EXPECT_DOUBLE_EQ(a.Value("interes").toDouble(), 9.75);
  EXPECT_DOUBLE_EQ(a.Value("Deposito").toDouble(), 110.0);
}
