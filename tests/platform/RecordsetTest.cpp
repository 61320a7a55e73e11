// The disconnected recordset in memory: cursor, find, filter, sort, clones
// and editing.
#include "platform/db/FilasTomadas.h"
#include "platform/db/Recordset.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace db;

namespace {

Recordset Razones(const QStringList &razones) {
  Recordset rs;
  rs.AppendField("idEmpresa", adVarWChar, 13);
  rs.AppendField("Razon", adVarWChar, 60);
  rs.AppendField("Empleados", adInteger);
  rs.Open();
  int i = 0;
  for (const QString &r : razones) {
    rs.AddNew();
    rs.SetValue("idEmpresa", QString("30-0000000%1-0").arg(i));
    rs.SetValue("Razon", r);
    rs.SetValue("Empleados", 10 * (i + 1));
    rs.Update();
    ++i;
  }
  rs.UpdateBatch();  // built in memory: the rows are accepted as they are
  rs.MoveFirst();
  return rs;
}

QStringList Columna(Recordset rs, const QString &campo) {
  QStringList r;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) r << rs[campo].toString();
  return r;
}

}  // namespace

TEST(Recordset, CursorPosicionYMarcadores) {
  Recordset rs = Razones({"Alfa", "Beta", "Gamma"});
  EXPECT_EQ(rs.RecordCount(), 3);
  EXPECT_EQ(rs.AbsolutePosition(), 1);
  rs.MoveLast();
  const qint64 marca = rs.Bookmark();
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  EXPECT_THROW(rs.Value("Razon"), DbError);
  EXPECT_THROW(rs.MoveNext(), DbError);
  rs.SetBookmark(marca);
  EXPECT_EQ(rs["Razon"].toString(), "Gamma");
  rs.MoveFirst();
  rs.MovePrevious();
  EXPECT_TRUE(rs.Bof());
  rs.SetAbsolutePosition(2);
  EXPECT_EQ(rs["razon"].toString(), "Beta");

  Recordset vacio;
  vacio.AppendField("x", adInteger);
  vacio.Open();
  EXPECT_TRUE(vacio.Bof() && vacio.Eof());
  EXPECT_EQ(vacio.RecordCount(), 0);
}

TEST(Recordset, FindConDatosQueTraenComillasYComodines) {
  Recordset rs = Razones({"ABC SA", "O'Brien SRL", "abd", "Zeta"});
  struct Caso {
    Condicion cond;
    bool hallado;
    QString razon;
  };
  const QList<Caso> casos = {
      {{"Razon", "LIKE", QString("AB*")}, true, "ABC SA"},
      {{"Razon", "=", QString("O'Brien SRL")}, true, "O'Brien SRL"},
      {{"Razon", "LIKE", QString("o'b*")}, true, "O'Brien SRL"},
      {{"Razon", "=", QString("x' OR Razon LIKE '*")}, false, ""},
      {{"Empleados", ">=", 30}, true, "abd"},
  };
  for (const Caso &c : casos) {
    rs.MoveFirst();
    EXPECT_EQ(rs.Find(c.cond), c.hallado) << c.cond.Valor.toString().toStdString();
    if (c.hallado) {
      EXPECT_EQ(rs["Razon"].toString(), c.razon);
    } else {
      EXPECT_TRUE(rs.Eof());
    }
  }
  // The text form takes doubled quotes; skip 1 finds the next match.
  rs.MoveFirst();
  EXPECT_TRUE(rs.Find("Razon = 'O''Brien SRL'"));
  rs.MoveFirst();
  ASSERT_TRUE(rs.Find("Razon LIKE 'ab*'"));
  EXPECT_TRUE(rs.Find("Razon LIKE 'ab*'", 1));
  EXPECT_EQ(rs["Razon"].toString(), "abd");
  EXPECT_THROW(rs.Find("Razon = 'sin cerrar"), DbError);
  EXPECT_THROW(rs.Find("NoExiste = 1"), DbError);
}

TEST(Recordset, FiltroYOrden) {
  Recordset rs = Razones({"Delta", "alfa", "Charlie", "Bravo"});
  rs.SetFilter("Empleados >= 20 AND Empleados <= 30 OR Razon = 'Bravo'");
  EXPECT_EQ(Columna(rs, "Razon"), QStringList({"alfa", "Charlie", "Bravo"}));
  rs.SetFilter(Criterio::Una("Razon", "LIKE", QString("%a%")));
  EXPECT_EQ(rs.RecordCount(), 4);
  rs.ClearFilter();
  rs.SetSort("Razon");
  EXPECT_EQ(Columna(rs, "Razon"), QStringList({"alfa", "Bravo", "Charlie", "Delta"}));
  rs.SetSort("Empleados DESC");
  EXPECT_EQ(Columna(rs, "Razon"), QStringList({"Bravo", "Charlie", "alfa", "Delta"}));
  rs.SetSort("");
  EXPECT_EQ(Columna(rs, "Razon"), QStringList({"Delta", "alfa", "Charlie", "Bravo"}));
  EXPECT_THROW(rs.SetSort("NoExiste"), DbError);
}

TEST(Recordset, ClonCompartiendoFilasConCursorPropio) {
  Recordset rs = Razones({"Uno", "Dos"});
  Recordset clon = rs.Clone();
  clon.MoveLast();
  clon.SetValue("Razon", "Dos cambiado");
  clon.AddNew();
  clon.SetValue("Razon", "Tres");
  clon.Update();
  EXPECT_EQ(rs.AbsolutePosition(), 1);
  EXPECT_EQ(Columna(rs, "Razon"), QStringList({"Uno", "Dos cambiado", "Tres"}));
  Recordset mismo = rs;  // a copy of the handle is the same recordset
  mismo.MoveLast();
  EXPECT_EQ(rs["Razon"].toString(), "Tres");
  EXPECT_TRUE(mismo.isSameAs(rs));
  EXPECT_FALSE(clon.isSameAs(rs));
}

// The visible rows taken to be read later: which rows and their order are
// fixed when taken, a value is the row's own when read (an edit in progress
// included), a row that goes or is deleted reads as nothing, and closing the
// recordset leaves them readable.
TEST(Recordset, FilasTomadasSeLeenDeLasFilasMismas) {
  Recordset rs = Razones({"Uno", "Dos", "Tres", "Cuatro"});
  rs.SetFilter("Razon <> 'Dos'");
  rs.SetSort("Razon DESC");
  rs.MoveFirst();
  rs.SetValue("Empleados", 77);  // "Uno", in edit
  rs.AddNew();
  rs.SetValue("Razon", "Cinco");  // in its add; the other fields never set
  const FilasTomadas t = rs.TomarVisibles();
  EXPECT_EQ(rs.EditMode(), adEditAdd);
  ASSERT_EQ(t.Filas(), 4);
  QStringList razones;
  for (int f = 0; f < t.Filas(); ++f) razones << t.Valor(f, 1).toString();
  EXPECT_EQ(razones, QStringList({"Uno", "Tres", "Cuatro", "Cinco"}));
  EXPECT_EQ(t.Valor(0, 2).toInt(), 77);
  EXPECT_TRUE(IsNull(t.Valor(3, 2)));
  const std::pair<int, int> fuera[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}};
  for (const auto &[fila, campo] : fuera)
    EXPECT_FALSE(t.Valor(fila, campo).isValid()) << fila << " " << campo;

  rs.CancelUpdate();  // the new row goes
  EXPECT_FALSE(t.Valor(3, 1).isValid());
  rs.ClearFilter();
  rs.SetSort("");
  rs.MoveLast();
  rs.SetValue("Empleados", 400);  // "Cuatro", changed after it was taken
  rs.Update();
  EXPECT_EQ(t.Valor(2, 2).toInt(), 400);
  rs.MoveFirst();
  rs.MoveNext();
  rs.MoveNext();
  rs.Delete();  // "Tres"
  EXPECT_FALSE(t.Valor(1, 1).isValid());
  rs.UpdateBatch();
  EXPECT_FALSE(t.Valor(1, 1).isValid());
  EXPECT_EQ(t.Valor(2, 1).toString(), "Cuatro");
  rs.Close();
  EXPECT_EQ(t.Valor(0, 1).toString(), "Uno");
  EXPECT_EQ(t.Valor(2, 2).toInt(), 400);
  EXPECT_EQ(Recordset().TomarVisibles().Filas(), 0);
}

// Rows taken as they lie in the storage (all of them, or a filter leaving a
// run of them) and rows a filter or an order picks out read alike: the same
// rows in the same order, an edit made after the taking, a row deleted and
// written back reading as nothing, a row added later not among them.
TEST(Recordset, FilasTomadasEnRangoYEnLista) {
  struct Caso {
    const char *filtro;
    const char *orden;
    QStringList antes, despues;
  };
  const Caso casos[] = {
      {"", "", {"Uno", "Dos", "Tres", "Cuatro"}, {"Uno", "-", "Tres", "Cuatro bis"}},
      {"Empleados >= 20", "", {"Dos", "Tres", "Cuatro"}, {"-", "Tres", "Cuatro bis"}},
      {"Razon <> 'Tres'", "", {"Uno", "Dos", "Cuatro"}, {"Uno", "-", "Cuatro bis"}},
      {"", "Razon DESC", {"Uno", "Tres", "Dos", "Cuatro"}, {"Uno", "Tres", "-", "Cuatro bis"}},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.filtro) + " / " + c.orden);
    Recordset rs = Razones({"Uno", "Dos", "Tres", "Cuatro"});
    rs.SetFilter(c.filtro);
    rs.SetSort(c.orden);
    const FilasTomadas t = rs.TomarVisibles();
    const auto razones = [&t] {
      QStringList r;
      for (int f = 0; f < t.Filas(); ++f) r << (t.Valor(f, 1).isValid() ? t.Valor(f, 1).toString() : "-");
      return r;
    };
    EXPECT_EQ(razones(), c.antes);
    rs.ClearFilter();
    rs.SetSort("");
    rs.MoveLast();
    rs.SetValue("Razon", "Cuatro bis");
    rs.Update();
    rs.MoveFirst();
    rs.MoveNext();
    rs.Delete();  // "Dos"
    rs.UpdateBatch();
    rs.AddNew();
    rs.SetValue("Razon", "Cinco");
    rs.Update();
    EXPECT_EQ(razones(), c.despues);
    EXPECT_EQ(t.Valor(t.Filas() - 1, 2).toInt(), 40);
  }
}

TEST(Recordset, EdicionCancelacionYBorrado) {
  Recordset rs = Razones({"Uno", "Dos", "Tres"});
  rs.SetValue("Razon", "Cambiado");
  EXPECT_EQ(rs.EditMode(), adEditInProgress);
  rs.CancelUpdate();
  EXPECT_EQ(rs["Razon"].toString(), "Uno");
  EXPECT_EQ(rs.PendingCount(), 0);

  rs.MoveLast();
  rs.AddNew();
  EXPECT_TRUE(IsNull(rs["Razon"]));  // a field never set reads Null
  rs.CancelUpdate();
  EXPECT_EQ(rs["Razon"].toString(), "Tres");
  EXPECT_EQ(rs.RecordCount(), 3);

  // Deleting in a loop with MoveNext visits every row once.
  QStringList vistos;
  for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
    vistos << rs["Razon"].toString();
    if (rs["Razon"].toString() == "Dos") {
      rs.Delete();
      EXPECT_EQ(rs.Status(), adRecDeleted) << "the deleted row stays current until a move";
    }
  }
  EXPECT_EQ(vistos, QStringList({"Uno", "Dos", "Tres"}));
  EXPECT_EQ(rs.RecordCount(), 2);
  rs.MoveFirst();
  rs.SetValue("Empleados", 99);
  rs.Update();
  rs.CancelBatch();
  EXPECT_EQ(Columna(rs, "Razon"), QStringList({"Uno", "Dos", "Tres"}));
  rs.MoveFirst();
  EXPECT_EQ(rs["Empleados"].toInt(), 10);
  EXPECT_EQ(rs.PendingCount(), 0);
}

TEST(Recordset, ConvierteValoresAlTipoDelCampo) {
  Recordset rs;
  rs.AppendField("Entero", adSmallInt);
  rs.AppendField("Real", adDouble);
  rs.AppendField("Fecha", adDate);
  rs.AppendField("Si", adBoolean);
  rs.AppendField("Texto", adVarWChar, 10);
  rs.Open();
  rs.AddNew();
  rs.SetValue("Entero", "12");
  rs.SetValue("Real", "1.5");
  rs.SetValue("Fecha", "01/02/2024");
  rs.SetValue("Si", -1);
  rs.SetValue("Texto", 7);
  EXPECT_EQ(rs["Entero"].toInt(), 12);
  EXPECT_EQ(rs["Real"].toDouble(), 1.5);
  EXPECT_EQ(rs["Fecha"].toDate(), QDate(2024, 2, 1));
  EXPECT_TRUE(rs["Si"].toBool());
  EXPECT_EQ(rs["Texto"].toString(), "7");
  rs.SetValue("Real", QVariant());
  EXPECT_TRUE(IsNull(rs["Real"]));
  EXPECT_THROW(rs.SetValue("Entero", "abc"), DbError);
  EXPECT_THROW(rs.SetValue("Entero", 70000), DbError);
  EXPECT_EQ(rs["Entero"].toInt(), 12);
}

TEST(Recordset, LikeConComodinesYCaracteresComunes) {
  Recordset rs = Razones({"axxbyyc", "A.B (SA)", "abc", "Ñandú SRL", ""});
  struct Caso {
    const char *patron;
    QStringList esperadas;
  };
  const Caso casos[] = {
      {"a*b*c", {"axxbyyc", "abc"}},
      {"A.B (*", {"A.B (SA)"}},
      {"a?c", {"abc"}},
      {"a_c", {"abc"}},
      {"a?", {}},
      {"ab?", {"abc"}},
      {"*", {"axxbyyc", "A.B (SA)", "abc", "Ñandú SRL", ""}},
      {"%srl", {"Ñandú SRL"}},
      {"ñAND*", {"Ñandú SRL"}},
      {"", {""}},
  };
  for (const Caso &c : casos) {
    rs.SetFilter(Criterio::Una("Razon", "LIKE", QString::fromUtf8(c.patron)));
    EXPECT_EQ(Columna(rs, "Razon"), c.esperadas) << c.patron;
  }
}
