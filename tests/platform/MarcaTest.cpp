#include "platform/valores/Marca.h"

#include "platform/db/Ado.h"

#include <QDate>
#include <gtest/gtest.h>

// The one reading of a value as a flag, for every type a field or a control
// hands over: a text is set only when it reads as a number other than 0 or
// as "true"/"verdadero"; blanks, other words and no value are not set.
TEST(Marca, ValorLeidoComoMarca) {
  const struct {
    QVariant valor;
    bool marcado;
  } casos[] = {
      {true, true},
      {false, false},
      {-1, true},
      {0, false},
      {qint64(255), true},
      {quint16(1), true},
      {0.5, true},
      {0.0, false},
      {-0.0, false},
      {QVariant::fromValue(2.5f), true},
      {QString("1"), true},
      {QString(" -1 "), true},
      {QString("0.0"), false},
      {QString("1e3"), true},
      // Read through the number rule: a comma is no decimal separator here,
      // and "nan" and "inf" are no numbers.
      {QString("0,5"), false},
      {QString("nan"), false},
      {QString("inf"), false},
      {QString("True"), true},
      {QString(" VERDADERO "), true},
      {QString("false"), false},
      {QString("falso"), false},
      {QString("x"), false},
      {QString("  "), false},
      {QString(""), false},
      {QDate(2024, 3, 5), false},
      {db::Null(), false},
      {QVariant(), false},
  };
  for (const auto &c : casos)
    EXPECT_EQ(valores::Marcado(c.valor), c.marcado) << c.valor.typeName() << " " << c.valor.toString().toStdString();
}
