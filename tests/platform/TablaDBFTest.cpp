// The dBASE reader on tables written byte by byte, all under a decimal-comma
// locale (the C library's own number reading would cut "1234.56" to 1234):
// values by type, deleted records, empty values, code pages, names in any
// letter case, and damaged files refused with a reason.
#include "platform/dbf/TablaDBF.h"
#include "tests/dbf/ArchivoDBF.h"
#include "tests/support/ComaDecimal.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using prueba::CampoDBF;
using prueba::TablaDBF;

namespace {

class TablaDBFTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(coma.Activa()) << "no decimal-comma locale could be set"; }

  QString Escribir(const QString &nombre, const QByteArray &bytes) {
    const QString ruta = carpeta.archivo(nombre);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return ruta;
  }
  // Reads the table at `ruta` into `tabla`: the reason it was refused, or an
  // empty text.
  static QString Leer(const QString &ruta, dbf::Tabla *tabla, const dbf::Seleccion &seleccion = {}) {
    return prueba::MensajeDe([&] { *tabla = dbf::Leer(ruta, seleccion); });
  }
  // A table with a text, a number with decimals, a whole number and a date.
  static TablaDBF Tipos() {
    TablaDBF t;
    t.campos = {{"NOMBRE", 'C', 10}, {"IMPORTE", 'N', 10, 2}, {"CANTIDAD", 'N', 3}, {"FECHA", 'D', 8}};
    t.registros = {{{"PEREZ", "1234.56", "12", "20240315"}},
                   {{"BORRADO", "1.00", "1", "20240101"}, true},
                   {{"  GOMEZ  ", "", "", ""}},
                   {{"", "-0.50", "0", "00000000"}}};
    return t;
  }

  prueba::ComaDecimal coma;
  prueba::CarpetaTemporal carpeta;
};

TEST_F(TablaDBFTest, ValoresPorTipoSinBorradosYVaciosComoNulos) {
  dbf::Tabla t;
  ASSERT_EQ(Leer(Escribir("T.DBF", prueba::BytesDBF(Tipos())), &t), QString());
  ASSERT_EQ(t.Campos().size(), 4);
  EXPECT_EQ(t.Campos()[1].tipo, 'N');
  EXPECT_EQ(t.Campos()[1].decimales, 2);
  ASSERT_EQ(t.Registros(), 3) << "the deleted record is left out";
  EXPECT_EQ(t.Valor(0, "nombre"), QVariant("PEREZ")) << "fields by name in any case";
  EXPECT_EQ(t.Valor(0, "IMPORTE").toDouble(), 1234.56);
  EXPECT_EQ(t.Valor(0, "Cantidad").toLongLong(), 12);
  EXPECT_EQ(t.Valor(0, "FECHA").toDate(), QDate(2024, 3, 15));
  EXPECT_EQ(t.Valor(1, "NOMBRE"), QVariant("GOMEZ")) << "texts trimmed on both sides";
  for (const char *campo : {"IMPORTE", "CANTIDAD", "FECHA"}) {
    const QVariant v = t.Valor(1, campo);
    EXPECT_TRUE(v.isValid() && v.isNull()) << campo << ": a blank number or date is Null";
  }
  EXPECT_EQ(t.Valor(2, "NOMBRE"), QVariant(QString())) << "an empty text is an empty text";
  EXPECT_EQ(t.Valor(2, "IMPORTE").toDouble(), -0.5);
  EXPECT_TRUE(t.Valor(2, "FECHA").isNull()) << "00000000 is Null";
  EXPECT_EQ(t.Indice("falta"), -1);
  EXPECT_FALSE(t.Valor(0, "falta").isValid());
  EXPECT_FALSE(t.Valor(3, 0).isValid());
}

TEST_F(TablaDBFTest, LosTextosSeLeenEnLaPaginaDeSuMarca) {
  struct Caso {
    quint8 marca;
    char enie;  // the byte of "Ñ" in that page
    const char *pagina;
  } casos[] = {{0x57, '\xD1', "CP1252"}, {0x03, '\xD1', "CP1252"}, {0x02, '\xA5', "CP850"},
               {0x01, '\xA5', "CP437"},  {0x00, '\xA5', "CP850"}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.pagina);
    TablaDBF t;
    t.marca = c.marca;
    t.campos = {{"NOMBRE", 'C', 10}};
    t.registros = {{{QByteArray("PE") + c.enie + "A"}}};
    dbf::Tabla leida;
    ASSERT_EQ(Leer(Escribir("P.DBF", prueba::BytesDBF(t)), &leida), QString());
    EXPECT_EQ(leida.PaginaCodigos(), c.pagina);
    EXPECT_EQ(leida.Valor(0, "NOMBRE").toString(), QString::fromUtf8("PEÑA"));
  }
}

TEST_F(TablaDBFTest, ElNombreSeEncuentraSinMayusculasYSeAbrePorElReal) {
  // shapelib alone only tries ".dbf" and ".DBF" after the base name.
  const QString real = Escribir("Pmbenef0.Dbf", prueba::BytesDBF(Tipos()));
  EXPECT_EQ(dbf::Encontrar(carpeta.ruta(), "PMBENEF0.DBF"), real);
  EXPECT_EQ(dbf::Encontrar(carpeta.ruta(), "pmbenef0.dbf"), real);
  EXPECT_EQ(dbf::Encontrar(carpeta.ruta(), "PMEMPRE0.DBF"), QString());
  // A code-page file beside it is not read as the table's page.
  Escribir("Pmbenef0.cpg", "UTF-8");
  dbf::Tabla t;
  ASSERT_EQ(Leer(real, &t), QString());
  EXPECT_EQ(t.Registros(), 3);
  EXPECT_EQ(t.PaginaCodigos(), "CP1252");
}

TEST_F(TablaDBFTest, LosArchivosDanadosSeRechazanConSuMotivo) {
  const QByteArray buena = prueba::BytesDBF(Tipos());
  TablaDBF masRegistros = Tipos();
  masRegistros.registrosDeclarados = 9;
  TablaDBF ancha = Tipos();
  QByteArray anchos = prueba::BytesDBF(ancha);
  anchos[32 + 16] = char(200);  // the first field wider than the record
  TablaDBF cero = Tipos();
  cero.campos[2].ancho = 0;  // the record still holds the others
  TablaDBF justa = Tipos();
  justa.largoRegistroDeclarado = 1 + 10 + 10 + 3 + 8 - 1;  // one byte short of its fields
  TablaDBF menos = Tipos();
  menos.largoCabeceraDeclarado = 32 + 32 * 3 + 1;  // the header ends before the 4th field
  TablaDBF mas = Tipos();
  mas.largoCabeceraDeclarado = 32 + 32 * 6;  // no 0x0D where fields 5 and 6 would be
  TablaDBF numero = Tipos();
  numero.registros[0].valores[1] = "12a4.00";
  TablaDBF fecha = Tipos();
  fecha.registros[0].valores[3] = "20241341";
  struct Caso {
    const char *que;
    QByteArray bytes;
  } casos[] = {
      {"vacío", QByteArray()},
      {"basura", QByteArray("esto no es una tabla dBASE, sólo texto suelto para probar")},
      {"más registros que los que tiene", prueba::BytesDBF(masRegistros)},
      {"un campo de ancho 0", prueba::BytesDBF(cero)},
      {"campos que no caben en el registro declarado", prueba::BytesDBF(justa)},
      {"cabecera más corta que su lista de campos", prueba::BytesDBF(menos)},
      {"cabecera sin fin de la lista de campos", prueba::BytesDBF(mas)},
      {"descriptor cortado", buena.left(32 + 32 + 20)},
      {"registro cortado", buena.left(buena.size() - 10)},
      {"campos más anchos que el registro", anchos},
      {"número ilegible", prueba::BytesDBF(numero)},
      {"fecha inexistente", prueba::BytesDBF(fecha)},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.que);
    dbf::Tabla t;
    const QString error = Leer(Escribir("D.DBF", c.bytes), &t);
    EXPECT_TRUE(error.contains("D.DBF")) << error.toStdString();
    EXPECT_EQ(t.Registros(), 0);
  }
  dbf::Tabla t;
  const QString error = Leer(carpeta.archivo("NOESTA.DBF"), &t);
  EXPECT_EQ(error, QString("No se puede abrir \"%1\".").arg(QDir::toNativeSeparators(carpeta.archivo("NOESTA.DBF"))));
}

// A reader keeps only the fields and the first records it asks for: the
// others are not converted (an unreadable number in a field nobody uses does
// not refuse the table) and take no memory.
TEST_F(TablaDBFTest, SoloLosCamposYRegistrosPedidos) {
  TablaDBF t = Tipos();
  t.registros[2].valores[1] = "12a4.00";  // IMPORTE, not asked for
  const QString ruta = Escribir("S.DBF", prueba::BytesDBF(t));
  dbf::Tabla leida;
  ASSERT_EQ(Leer(ruta, &leida, {{"fecha", "Nombre", "FALTA"}, -1}), QString());
  ASSERT_EQ(leida.Campos().size(), 2);
  EXPECT_EQ(leida.Campos()[0].nombre, "NOMBRE") << "in file order";
  EXPECT_EQ(leida.Campos()[1].nombre, "FECHA");
  EXPECT_EQ(leida.Indice("IMPORTE"), -1);
  EXPECT_EQ(leida.Registros(), 3);
  EXPECT_EQ(leida.Valor(2, "FECHA").toDate(), QDate());
  EXPECT_EQ(leida.Valor(0, "FECHA").toDate(), QDate(2024, 3, 15));

  ASSERT_EQ(Leer(ruta, &leida, {{}, 1}), QString());
  EXPECT_EQ(leida.Campos().size(), 4);
  ASSERT_EQ(leida.Registros(), 1);
  EXPECT_EQ(leida.Valor(0, "NOMBRE"), QVariant("PEREZ"));
  EXPECT_NE(Leer(ruta, &leida), QString()) << "all fields: IMPORTE is read and refused";
}

}  // namespace
