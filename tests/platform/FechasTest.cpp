#include "platform/valores/Fechas.h"
#include "platform/valores/TextoDeValor.h"

#include "platform/db/Ado.h"

#include <QDateTime>
#include <gtest/gtest.h>

// A value read as a date: what the database stores, what older files hold,
// and what is no date.
TEST(Fechas, ComoFechaLeeLoGuardadoYElDiaMesAnio) {
  const QDate d(2024, 3, 5);
  const QList<QPair<QVariant, QDate>> casos = {
      {d, d},
      {QDateTime(d, QTime(17, 45)), d},                   // the time is ignored
      {QString("2024-03-05"), d},
      {QString("2024-03-05 17:45:00"), d},
      {QString("  2024-03-05  "), d},
      {QString("05/03/2024"), d},
      {QString("5/3/2024"), QDate()},                     // stored texts are never short
      {QString("2024-02-30"), QDate()},
      {QString("31/02/2024"), QDate()},
      {QString("abc"), QDate()},
      {QString(""), QDate()},
      {db::Null(), QDate()},
      {QVariant(), QDate()},
      {45000, QDate()},                                   // a number is no date
  };
  for (const auto &[valor, esperada] : casos)
    EXPECT_EQ(fechas::ComoFecha(valor), esperada) << valor.toString().toStdString();
}

TEST(Fechas, LecturasDeTexto) {
  struct Caso {
    const char *texto;
    QDate guardada, diaMesAnio;
  };
  const Caso casos[] = {
      {"2024-03-05", QDate(2024, 3, 5), QDate()},
      {"2024-03-05T10:00:00", QDate(2024, 3, 5), QDate()},
      {"05/03/2024", QDate(), QDate(2024, 3, 5)},
      {" 5/3/2024 ", QDate(), QDate(2024, 3, 5)},
      {"29/02/2023", QDate(), QDate()},
      {"", QDate(), QDate()},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(fechas::LeerGuardada(c.texto), c.guardada) << c.texto;
    EXPECT_EQ(fechas::LeerDiaMesAnio(c.texto), c.diaMesAnio) << c.texto;
  }
}

// The exact reader takes only what a date box writes: two ASCII digits for
// the day and the month, four for the year, nothing around them, and a real
// date.
TEST(Fechas, LeerDiaMesAnioExacto) {
  const struct {
    const char16_t *texto;
    QDate fecha;
  } casos[] = {
      {u"05/03/2024", QDate(2024, 3, 5)},
      {u"01/01/1901", QDate(1901, 1, 1)},
      {u"29/02/2024", QDate(2024, 2, 29)},
      {u"31/12/9999", QDate(9999, 12, 31)},
      {u"29/02/2023", QDate()},
      {u"31/04/2024", QDate()},
      {u"00/03/2024", QDate()},
      {u"05/13/2024", QDate()},
      {u"05/00/2024", QDate()},
      {u"05/03/0000", QDate()},                            // there is no year 0
      {u"5/3/2024", QDate()},
      {u" 05/03/2024", QDate()},
      {u"05/03/2024 ", QDate()},
      {u"05-03-2024", QDate()},
      {u"05/03/20a4", QDate()},
      {u"+5/03/2024", QDate()},
      {u"05/03/\u0662\u0660\u0662\u0664", QDate()},          // digits of another script
      {u"\uff10\uff15/03/2024", QDate()},                      // full-width digits
      {u"", QDate()},
  };
  for (const auto &c : casos) {
    const QString texto = QString::fromUtf16(c.texto);
    EXPECT_EQ(fechas::LeerDiaMesAnioExacto(texto), c.fecha) << texto.toStdString();
    // What the one writer writes, the exact reader reads back.
    if (c.fecha.isValid()) {
      EXPECT_EQ(fechas::EscribirDiaMesAnio(c.fecha), texto);
    }
  }
}

// The text a data control shows for each kind of value.
TEST(TextoDeValor, ComoLoMuestraUnControl) {
  const QList<QPair<QVariant, QString>> casos = {
      {db::Null(), ""},
      {QVariant(), ""},
      {QString(""), ""},
      {QString("Pérez"), "Pérez"},
      {QDate(2024, 3, 5), "05/03/2024"},
      {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), "05/03/2024"},
      {QDateTime(QDate(2024, 3, 5), QTime(17, 45, 9)), "05/03/2024 17:45:09"},
      {146.34, "146.34"},
      {0.1 + 0.2, "0.3"},                                 // 15 significant digits
      {3.0, "3"},                                         // a code picked as a number
      {QVariant::fromValue(2.5f), "2.5"},
      {42, "42"},
      {true, "1"},
      {false, "0"},
  };
  for (const auto &[valor, texto] : casos)
    EXPECT_EQ(valores::TextoDeValor(valor), texto) << valor.toString().toStdString();
}

// The one writer of the day/month/year text: two-digit day and month, a
// null date as nothing, and what it writes the reader reads back.
TEST(Fechas, EscribirDiaMesAnio) {
  struct Caso {
    QDate fecha;
    const char *texto;
  } casos[] = {
      {QDate(2024, 3, 5), "05/03/2024"},
      {QDate(1901, 1, 1), "01/01/1901"},
      {QDate(2023, 12, 31), "31/12/2023"},
      {QDate(), ""},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(fechas::EscribirDiaMesAnio(c.fecha), QString(c.texto));
    EXPECT_EQ(fechas::LeerDiaMesAnio(fechas::EscribirDiaMesAnio(c.fecha)), c.fecha);
  }
  const QDateTime momento(QDate(2024, 3, 5), QTime(7, 8, 9));
  EXPECT_EQ(fechas::EscribirDiaMesAnio(momento), "05/03/2024 07:08:09");
  EXPECT_EQ(fechas::EscribirDiaMesAnio(momento, false), "05/03/2024 07:08");
  EXPECT_EQ(fechas::EscribirDiaMesAnio(QDateTime()), "");
}

// Each compact or outside form writes its own bytes: the database's text,
// the payment code's eight digits, the hour label, the file name stamp and
// the PDF's creation date (always in UTC).
TEST(Fechas, FormasDeEscritura) {
  const QDate d(2024, 3, 5);
  const QDateTime momento(d, QTime(7, 8, 9));
  const struct {
    QString escrita, esperada;
  } casos[] = {
      {fechas::EscribirGuardada(d), "2024-03-05"},
      {fechas::EscribirGuardada(QDate()), ""},
      {fechas::EscribirGuardada(QDate(10000, 1, 1)), ""},          // no stored text has five digits
      {fechas::EscribirGuardada(QDateTime(d, QTime(0, 0))), "2024-03-05"},
      {fechas::EscribirGuardada(momento), "2024-03-05 07:08:09"},
      {fechas::EscribirGuardada(QDateTime()), ""},
      {fechas::EscribirDiaMesAnioCompacto(d), "05032024"},
      {fechas::EscribirHora(QTime(7, 8, 9)), "07:08:09"},
      {fechas::SelloDeArchivo(momento), "20240305_09"},
      {fechas::EscribirFechaPdf(QDateTime(d, QTime(7, 8, 9), Qt::UTC)), "D:20240305070809Z"},
      {fechas::EscribirFechaPdf(QDateTime(d, QTime(23, 30), Qt::OffsetFromUTC, -3 * 3600)),
       "D:20240306023000Z"},
  };
  for (const auto &c : casos) EXPECT_EQ(c.escrita, c.esperada);

  // The row store's writer by digits writes the same ten characters, and
  // leaves to the other every date that has no such text.
  for (const QDate &f : {QDate(1, 1, 1), QDate(999, 12, 31), d, QDate(9999, 12, 31)}) {
    char t[10];
    ASSERT_TRUE(fechas::EscribirGuardadaPorCifras(f, t)) << f.toString().toStdString();
    EXPECT_EQ(QString::fromLatin1(t, 10), fechas::EscribirGuardada(f));
  }
  for (const QDate &f : {QDate(10000, 1, 1), QDate(-1, 12, 31), QDate()}) {
    char t[10];
    EXPECT_FALSE(fechas::EscribirGuardadaPorCifras(f, t)) << f.toString().toStdString();
  }
}

// A text for a date field: the stored forms (read by hand) and the others
// give the same UTC moment; anything else is no moment.
TEST(Fechas, LeerMomento) {
  const QDate d(2024, 3, 5);
  const struct {
    const char *texto;
    QDateTime momento;
  } casos[] = {
      {"2024-03-05", QDateTime(d, QTime(0, 0), Qt::UTC)},
      {" 2024-03-05 17:45:09 ", QDateTime(d, QTime(17, 45, 9), Qt::UTC)},
      {"2024-03-05T17:45:09", QDateTime(d, QTime(17, 45, 9), Qt::UTC)},
      {"05/03/2024 17:45:09", QDateTime(d, QTime(17, 45, 9), Qt::UTC)},
      {"05/03/2024", QDateTime(d, QTime(0, 0), Qt::UTC)},
      {"5/3/2024", QDateTime(d, QTime(0, 0), Qt::UTC)},
      {"2024-02-30", QDateTime()},
      {"2024-03-05 24:00:00", QDateTime()},
      {"2024-03-05 17:45", QDateTime()},
      {"20240305", QDateTime()},
      {"", QDateTime()},
  };
  for (const auto &c : casos) {
    const QDateTime leido = fechas::LeerMomento(c.texto);
    EXPECT_EQ(leido, c.momento) << c.texto;
    if (leido.isValid()) {
      EXPECT_EQ(leido.timeSpec(), Qt::UTC) << c.texto;
    }
  }
}

// The compact dBASE date and a filter's date, whose month comes first.
TEST(Fechas, LeerAnioMesDiaYDeFiltro) {
  const QDate d(2024, 3, 5);
  EXPECT_EQ(fechas::LeerAnioMesDia(u"20240305"), d);
  for (const char16_t *no : {u"00000000", u"2024030", u"202403050", u"2024 305", u"20240230", u""})
    EXPECT_EQ(fechas::LeerAnioMesDia(no), QDate()) << QString::fromUtf16(no).toStdString();
  EXPECT_EQ(fechas::LeerDeFiltro("3/5/2024"), d);
  EXPECT_EQ(fechas::LeerDeFiltro("03/05/2024"), d);
  EXPECT_EQ(fechas::LeerDeFiltro("2024-03-05"), d);
  EXPECT_EQ(fechas::LeerDeFiltro("13/05/2024"), QDate());
  EXPECT_EQ(fechas::LeerDeFiltro("05-03-2024"), QDate());
}
