// The readers of the fund's payroll files, on files written byte by byte,
// under a locale with a decimal comma.
#include "ArchivosDJKOLT.h"
#include "payroll_files/Conversiones.h"
#include "payroll_files/LectoresDJKOLT.h"
#include "platform/texto/Windows1252.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <QLocale>
#include <gtest/gtest.h>

using namespace fondo;

namespace prueba {
namespace {

// Runs each reader under the Spanish (Argentina) locale, whose decimal separator is a comma, so
// that amount parsing leaning on the locale would show up. Every helper writes its bytes into the
// fixture's temporary folder and reads them back from there.
class LectoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The default locale is saved before it is replaced, and TearDown puts it back so later tests
    // in the process see the locale they started with.
    anterior = QLocale();
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
  }
  void TearDown() override { QLocale::setDefault(anterior); }

  // The default name gives a .007 file; the .008 and .csv cases pass their own name.
  QString Archivo(const QByteArray &bytes, const QString &nombre = "DJKOLT.007") {
    const QString ruta = carpeta.archivo(nombre);
    Escribir(ruta, bytes);
    return ruta;
  }
  NominaDJKOLT Leer007(const QList<QByteArray> &lineas) {
    return LeerArchivo007(Archivo(Unir(lineas)));
  }
  // The one row of a .007 file holding `e`.
  FilaNominaDJKOLT Uno007(const Empleado &e) {
    const NominaDJKOLT r = Leer007({Linea007(e)});
    // A wrong count is reported but is not fatal. An empty result then yields a default row, so
    // the field checks still run instead of indexing an empty set.
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? FilaNominaDJKOLT() : r[0];
  }
  NominaDJKOLT LeerCsv(const QList<QByteArray> &filas) {
    QList<QByteArray> lineas{kCabeceraCsv};
    lineas += filas;
    return LeerArchivoCsv(Archivo(Unir(lineas), "DJKOLT.csv"));
  }

  CarpetaTemporal carpeta;
  QLocale anterior;
};

TEST_F(LectoresTest, EmployeeLineFillsEveryFieldFromItsPositions) {
  Empleado e;
  e.motivo = "4";
  const FilaNominaDJKOLT f = Uno007(e);
  EXPECT_EQ(f.linea, 1);
  EXPECT_EQ(f.Cuiltitu, "20-22222222-3");
  EXPECT_EQ(f.TipoDoc, "DU");
  EXPECT_EQ(f.NroDoc, 22222222);
  // Fixed-width texts keep their trailing blanks: "PEREZ JUAN" comes back padded to 30 characters,
  // and the address and locality to 20.
  EXPECT_EQ(f.Nombre, QString("PEREZ JUAN").leftJustified(30));
  EXPECT_EQ(f.Sexo, "M");
  EXPECT_EQ(f.Estacivil, "1");
  EXPECT_EQ(f.Fec_Nac, QDate(1980, 2, 1));
  EXPECT_EQ(f.Nacional, "012");
  EXPECT_EQ(f.Domicilio, QString("SAN MARTIN").leftJustified(20));
  EXPECT_EQ(f.NroPta, "123  ");
  EXPECT_EQ(f.Piso, "1   ");
  // A blank department is an invalid QVariant, not an empty string.
  EXPECT_FALSE(f.Depto.isValid());
  EXPECT_EQ(f.Localidad, QString("ROSARIO").leftJustified(20));
  EXPECT_EQ(f.Cod_Postal, "2000      ");
  EXPECT_EQ(f.Telefono, "");
  EXPECT_EQ(f.FecAlta, QDate(2020, 1, 1));
  // An unset leaving date reads as 01/01/1901, the date the readers give an empty date.
  EXPECT_EQ(f.FecBaja, QDate(1901, 1, 1));
  EXPECT_EQ(f.Motivo, "4");
  EXPECT_EQ(f.CantHoras, 8);
  EXPECT_EQ(f.Sindicato, "S");
  EXPECT_EQ(f.Monotribut, "N");
  EXPECT_EQ(f.Incapacid, "N");
  EXPECT_EQ(f.Conyuje, "S");
  EXPECT_EQ(f.CantFAMI, 2);
  EXPECT_EQ(f.CodActiv, "1149");
  EXPECT_EQ(f.TipoContra, "008");
  EXPECT_EQ(f.Cod_Os, "104356");
  EXPECT_EQ(f.Adherentes, 1);
  EXPECT_EQ(f.Situacion, "01");
}

TEST_F(LectoresTest, AmountsReadAlikeWithCommaPointZerosAndBlanks) {
  struct Caso {
    QByteArray texto;
    double valor;
  } casos[] = {{"1234,56", 1234.56}, {"1234.56", 1234.56}, {"001234.56", 1234.56},
               {"  1234.5", 1234.5}, {"1234", 1234},       {"12", 12},
               {"", 0},              {"         ", 0},    {"0,01", 0.01}};
  for (const Caso &c : casos) {
    Empleado e;
    // One text in all five amount fields checks every field's parsing at once, in both fixed-width
    // formats.
    e.remuTotal = e.remuZur = e.remuOs = e.adicOs = e.remu5 = c.texto;
    for (bool de008 : {false, true}) {
      NominaDJKOLT r;
      // The reading must raise no message; the streamed text names the case that did.
      ASSERT_EQ(MensajeDe([&] {
                  r = de008 ? LeerArchivo008(Archivo(Unir({Linea008(e)}), "DJKOLT.008")) : Leer007({Linea007(e)});
                }),
                "")
          << c.texto.constData();
      ASSERT_EQ(r.size(), 1u);
      const FilaNominaDJKOLT &f = r[0];
      SCOPED_TRACE(c.texto.constData());
      EXPECT_DOUBLE_EQ(f.RemuTotal, c.valor);
      EXPECT_DOUBLE_EQ(f.RemuneracionZUR, c.valor);
      EXPECT_DOUBLE_EQ(f.Remuimp_OS, c.valor);
      EXPECT_DOUBLE_EQ(f.ImpAdic_OS, c.valor);
      EXPECT_DOUBLE_EQ(f.Remunera5, c.valor);
    }
  }
}

TEST_F(LectoresTest, EachAmountComesFromItsOwnPositions) {
  Empleado e;
  // Distinct values 1 to 5 make any two swapped field positions show up as a mismatch.
  e.remuTotal = "1";
  e.remuZur = "2";
  e.remuOs = "3";
  e.adicOs = "4";
  e.remu5 = "5";
  for (bool de008 : {false, true}) {
    const NominaDJKOLT r = de008 ? LeerArchivo008(Archivo(Unir({Linea008(e)}), "DJKOLT.008"))
                                 : Leer007({Linea007(e)});
    const FilaNominaDJKOLT &f = r.at(0);
    EXPECT_EQ(f.RemuTotal, 1);
    EXPECT_EQ(f.RemuneracionZUR, 2);
    EXPECT_EQ(f.Remuimp_OS, 3);
    EXPECT_EQ(f.ImpAdic_OS, 4);
    EXPECT_EQ(f.Remunera5, 5);
  }
}

// The bad row is the second line, after a valid employee, and the message starts with its CUIL,
// not a line number. The pairs show the order: "TZ" names the total, "ZO" the health base and "5Z"
// the decree amount, so the union base is checked after those, and "A5" puts the additional before
// the decree. The .csv reader gives the same message for the same row.
TEST_F(LectoresTest, FirstFailingAmountIsReportedInFixedOrderAfterTheCuil) {
  struct Caso {
    const char *malos;  // T total, Z union base, O health base, A additional, 5 decree
    const char *texto;
  } casos[] = {{"T", ": Remuneración Total no válida"},
               {"TZ", ": Remuneración Total no válida"},
               {"Z", ": Remuneración ZUR"},
               {"ZO", ": Remuneración Imponible Obra Social Total no válida"},
               {"A5", ": Importe Adicional no válida"},
               {"5Z", ": Remuneración 5 Decreto no válida"}};
  for (const Caso &c : casos) {
    Empleado e;
    const QByteArray m(c.malos);
    // Each bad text is refused for its own reason: a letter inside, two points, no digits, a minus
    // in the middle, an exponent.
    if (m.contains('T')) e.remuTotal = "12A4";
    if (m.contains('Z')) e.remuZur = "1.2.3";
    if (m.contains('O')) e.remuOs = "abc";
    if (m.contains('A')) e.adicOs = "1-2";
    if (m.contains('5')) e.remu5 = "1e5";
    for (bool de008 : {false, true}) {
      const QString error = MensajeDe([&] {
        if (de008) LeerArchivo008(Archivo(Unir({Linea008(Empleado()), Linea008(e)}), "DJKOLT.008"));
        else Leer007({Linea007(Empleado()), Linea007(e)});
      });
      EXPECT_EQ(error, "20-22222222-3" + QString(c.texto)) << c.malos;
    }
    QList<QByteArray> campos = CamposCsv(e);
    EXPECT_EQ(MensajeDe([&] { LeerCsv({FilaCsv(campos)}); }), "20-22222222-3" + QString(c.texto));
  }
}

// Eight-digit ddmmyyyy fields. Zeros, blanks, an impossible day such as 30/02/2020, and the years
// 1900 or 3000 all read as 01/01/1901, while 31/12/2999 and the leap day 29/02/2024 are kept. The
// birth, hire and leaving dates, and the .csv birth date, all give the same result.
TEST_F(LectoresTest, DatesGoThroughTheDateCheck) {
  struct Caso {
    QByteArray texto;
    QDate fecha;
  } casos[] = {{"01021980", QDate(1980, 2, 1)}, {"00000000", QDate(1901, 1, 1)},
               {"        ", QDate(1901, 1, 1)}, {"30022020", QDate(1901, 1, 1)},
               {"15061900", QDate(1901, 1, 1)}, {"31122999", QDate(2999, 12, 31)},
               {"01013000", QDate(1901, 1, 1)}, {"29022024", QDate(2024, 2, 29)}};
  for (const Caso &c : casos) {
    Empleado e;
    e.fechaNac = e.fechaAlta = e.fechaBaja = c.texto;
    const FilaNominaDJKOLT f = Uno007(e);
    EXPECT_EQ(f.Fec_Nac, c.fecha) << c.texto.constData();
    EXPECT_EQ(f.FecAlta, c.fecha) << c.texto.constData();
    EXPECT_EQ(f.FecBaja, c.fecha) << c.texto.constData();
    EXPECT_EQ(LeerCsv({FilaCsv(CamposCsv(e))}).at(0).Fec_Nac, c.fecha) << c.texto.constData();
  }
}

// The date of a .csv field: "dd/mm/yyyy" read by its digits, any other
// text the date check accepts read as that check reads it, anything else
// (and a year outside 1901 to 2999) the empty date 01/01/1901.
TEST(FechaTest, EveryShapeOfTheFieldReadsAsTheDateCheckAcceptsIt) {
  // The date every refused text yields.
  const QDate vacia(1901, 1, 1);
  const struct {
    const char16_t *texto;
    QDate fecha;
  } casos[] = {
      {u"01/02/2020", QDate(2020, 2, 1)},   {u"29/02/2024", QDate(2024, 2, 29)},
      {u"31/12/2999", QDate(2999, 12, 31)}, {u"02/01/1901", QDate(1901, 1, 2)},
      {u" 01/02/2020 ", QDate(2020, 2, 1)}, {u"1/2/2020", QDate(2020, 2, 1)},
      {u"01/2/2020", QDate(2020, 2, 1)},    {u"1/12/2020", QDate(2020, 12, 1)},
      {u"29/02/2023", vacia},               {u"31/04/2020", vacia},
      {u"00/00/0000", vacia},               {u"01/13/2020", vacia},
      {u"31/12/1900", vacia},               {u"01/01/3000", vacia},
      {u"", vacia},                         {u"  /  /    ", vacia},
      {u"01-02-2020", vacia},               {u"01022020", vacia},
      {u"+1/02/2020", vacia},               {u"01/02/20200", vacia},
      {u"\u0660\u0661/02/2020", vacia},     {u"01/02/2020x", vacia},
  };
  // Accepted: a one-digit day or month, and blanks around the text. Refused: impossible days,
  // month 13, other separators or none, a sign, a fifth year digit, non-ASCII digits and a
  // trailing letter.
  for (const auto &c : casos) {
    const QString texto = QString::fromUtf16(c.texto);
    EXPECT_EQ(Fecha(texto), c.fecha) << texto.toStdString();
  }
}

// Fixed width: "  49" and "49  " both give "0049", so blanks on either side are dropped before
// zero padding, and a letter or an all-blank field gives "0000". The .csv field is trimmed the
// same way (" 149 " gives "0149"), with letters or nothing giving "0000".
TEST_F(LectoresTest, ActivityCodeIsFourDigits) {
  struct Caso {
    QByteArray fijo, esperadoFijo, csv, esperadoCsv;
  } casos[] = {{"1149", "1149", "1149", "1149"},
               {"  49", "0049", "49", "0049"},
               {"    ", "0000", "AB", "0000"},
               {"49  ", "0049", " 149 ", "0149"},
               {"X149", "0000", "", "0000"}};
  for (const Caso &c : casos) {
    Empleado e;
    e.actividad = c.fijo;
    EXPECT_EQ(Uno007(e).CodActiv, c.esperadoFijo) << c.fijo.constData();
    e.actividad = c.csv;
    EXPECT_EQ(LeerCsv({FilaCsv(CamposCsv(e))}).at(0).CodActiv, c.esperadoCsv) << c.csv.constData();
  }
  Empleado e;
  // Five digits are refused in the .csv reader, with the line and the text in the message.
  e.actividad = "12345";
  EXPECT_EQ(MensajeDe([&] { LeerCsv({FilaCsv(CamposCsv(e))}); }),
            "Línea 2: el código de actividad tiene más de 4 dígitos: \"12345\".");
}

// One .007 file mixes employee and family lines. LeerArchivo007 keeps the employees and
// LeerFamiliares007 the family members. Of the four family lines, the one with a blank document
// and the one with an all-zero document are dropped, leaving two.
TEST_F(LectoresTest, LineKindsGoToTheirOwnSet) {
  Familiar hijo, sinDocumento, documentoCero, otro;
  hijo.nacional = "012";
  hijo.estadoCivil = " ";
  sinDocumento.nroDoc = "        ";
  documentoCero.nroDoc = "00000000";
  otro.parentesco = '9';
  otro.nroDoc = "   55555";
  otro.estadoCivil = "2";
  const QList<QByteArray> lineas{Linea007(Empleado()), Linea007(hijo), Linea007(sinDocumento),
                                 Linea007(documentoCero), Linea007(otro)};
  const QString ruta = Archivo(Unir(lineas));
  const NominaDJKOLT nomina = LeerArchivo007(ruta);
  ASSERT_EQ(nomina.size(), 1u);
  EXPECT_EQ(nomina[0].Nacional, "012");  // an employee keeps the zero

  const FamiliaresDJKOLT familia = LeerFamiliares007(ruta);
  ASSERT_EQ(familia.size(), 2u);
  const FilaFamiliarDJKOLT &f = familia[0];
  // A family row's linea is its line in the file, and Cuiltitu is the CUIL written on that line.
  EXPECT_EQ(f.linea, 2);
  EXPECT_EQ(f.Cuiltitu, "20-22222222-3");
  EXPECT_EQ(f.Parent, 3);
  EXPECT_EQ(f.TipoDoc, "DU");
  EXPECT_EQ(f.NroDoc, 44444444);
  EXPECT_EQ(f.Nombre, QString("PEREZ ANA").leftJustified(30));
  EXPECT_EQ(f.Sexo, "F");
  EXPECT_EQ(f.Estacivil, "0");  // blank: staged as 0
  EXPECT_EQ(f.Fec_Nac, QDate(2010, 5, 5));
  EXPECT_EQ(f.Nacional, "12");  // a family member loses the zero
  EXPECT_EQ(f.FecAlta, QDate(2020, 1, 1));
  // The second member keeps its kin digit 9 as a number, and "   55555" reads as 55555.
  EXPECT_EQ(familia[1].Parent, 9);
  EXPECT_EQ(familia[1].NroDoc, 55555);
  EXPECT_EQ(familia[1].Estacivil, "2");

  // A .008 file's family lines go nowhere.
  const NominaDJKOLT de008 = LeerArchivo008(
      Archivo(Unir({Linea008(Empleado()), Linea007(hijo).leftJustified(222, ' ')}), "X.008"));
  EXPECT_EQ(de008.size(), 1u);
}

// 22 bytes are enough to read the document. The fields the cut drops come back blank, zero, the
// empty date or "0000". Cut at 167 bytes, the activity code is read but the total amount is not
// yet reached.
TEST_F(LectoresTest, ShortLinesReadWhenTheDocumentIsAWholeNumber) {
  const QByteArray completa = Linea007(Empleado());
  const NominaDJKOLT r = Leer007({completa.left(22), completa.left(167), completa + "EXTRA"});
  ASSERT_EQ(r.size(), 3u);
  const FilaNominaDJKOLT &corta = r[0];
  EXPECT_EQ(corta.NroDoc, 22222222);
  EXPECT_EQ(corta.Nombre, "");
  EXPECT_EQ(corta.CantHoras, 0);
  EXPECT_EQ(corta.RemuTotal, 0);
  EXPECT_EQ(corta.Fec_Nac, QDate(1901, 1, 1));
  EXPECT_EQ(corta.CodActiv, "0000");
  EXPECT_EQ(r[1].CodActiv, "1149");
  EXPECT_EQ(r[1].RemuTotal, 0);
  EXPECT_EQ(r[2].RemuTotal, 1000);  // bytes after 212 are ignored
  // With only 14 bytes the document itself is cut, and the line is refused by its number.
  EXPECT_EQ(MensajeDe([&] { Leer007({completa, completa.left(14)}); }),
            "Línea 2: el número de documento no es un número entero.");
}

// Every field of a row, nullness included, as text.
QStringList Campos(const FilaNominaDJKOLT &f) {
  QStringList c;
  const auto texto = [&](const QString &t) { c << (t.isNull() ? QStringLiteral("<nulo>") : "\"" + t + "\""); };
  c << QString::number(f.linea);
  for (const QString *t : {&f.Cuiltitu, &f.TipoDoc, &f.Nombre, &f.Sexo, &f.Estacivil, &f.Nacional, &f.Domicilio,
                           &f.NroPta, &f.Piso, &f.Localidad, &f.Cod_Postal, &f.Telefono, &f.Motivo, &f.Sindicato,
                           &f.Monotribut, &f.Incapacid, &f.Conyuje, &f.CodActiv, &f.TipoContra, &f.Cod_Os,
                           &f.Situacion})
    texto(*t);
  c << (f.Depto.isValid() ? "depto " + f.Depto.toString() : QStringLiteral("sin depto"));
  for (const QDate &d : {f.Fec_Nac, f.FecAlta, f.FecBaja}) c << d.toString(Qt::ISODate);
  for (const qint32 n : {f.NroDoc, f.CantHoras, f.CantFAMI, f.Adherentes}) c << QString::number(n);
  for (const double x : {f.RemuTotal, f.Remuimp_OS, f.ImpAdic_OS, f.Remunera5, f.RemuneracionZUR})
    c << QString::number(x, 'g', 17);
  return c;
}

// A reading hands every row in the same row object, whose texts keep their
// room from one row to the next: each row must read as a row of its own
// would, whatever the row before it held (longer fields, other letters, a
// line cut short).
TEST_F(LectoresTest, ARowReusedLineAfterLineReadsAsAFreshRow) {
  // largo fills the name, address, locality and postal code to full width, so any shorter row read
  // after it would show leftover characters if the reused texts kept them.
  Empleado largo, acentos, otro;
  largo.nombre = "GONZALEZ FERNANDEZ MARIA JOSEF";
  largo.domicilio = "AVENIDA CORRIENTES 1";
  largo.localidad = "SAN MIGUEL DE TUCUMA";
  largo.codPostal = "T4000ABCDE";
  largo.motivo = "4";
  // Windows-1252 accented bytes, so this row's decoded letters differ from its neighbours'.
  acentos.nombre = "MU\xD1OZ \xC1NGEL";
  acentos.domicilio = "G\xDC" "EMES";
  acentos.sexo = "F";
  otro.cuil = CuilValido("27", "33333333");
  otro.nroDoc = "33333333";
  otro.nombre = "LI";
  otro.piso = "";
  otro.actividad = "  49";
  otro.remuTotal = "12.5";
  for (const auto &[formato, lector] :
       {std::pair{"007", LectorNominaDJKOLT::F007}, std::pair{"008", LectorNominaDJKOLT::F008}}) {
    const auto linea = [&](const Empleado &e) { return lector == LectorNominaDJKOLT::F007 ? Linea007(e) : Linea008(e); };
    const QByteArray completa = linea(largo);
    // Each cut or shorter row follows a fuller one: the 22-byte cut comes after the accented row,
    // the 40-byte cut after a full row, then the 167-byte cut, and the last full row after otro.
    const QList<QByteArray> delFormato{completa,           linea(acentos), completa.left(22), completa, completa.left(40),
                                       completa.left(167), linea(otro),    linea(largo)};
    LectorNominaDJKOLT leido(lector);
    ASSERT_TRUE(leido.Abrir(Archivo(Unir(delFormato), QStringLiteral("todo.") + formato)));
    FilaNominaDJKOLT fila;
    // What an earlier reading of another kind of file left in it.
    fila.Depto = QStringLiteral("B");
    fila.Monotribut = fila.Incapacid = QStringLiteral("S");
    for (int i = 0; i < delFormato.size(); ++i) {
      ASSERT_TRUE(leido.Siguiente(fila)) << formato << " line " << i + 1;
      LectorNominaDJKOLT solo(lector);
      ASSERT_TRUE(solo.Abrir(Archivo(Unir({delFormato[i]}), QStringLiteral("uno.") + formato)));
      FilaNominaDJKOLT nueva;
      ASSERT_TRUE(solo.Siguiente(nueva));
      // The single-line file numbers its row 1; setting the expected number lets the whole row be
      // compared.
      nueva.linea = i + 1;
      EXPECT_EQ(Campos(fila), Campos(nueva)) << formato << " line " << i + 1;
    }
    // After the eighth row the shared reader reports the end.
    EXPECT_FALSE(leido.Siguiente(fila));
  }
}

TEST_F(LectoresTest, FixedWidthFailuresNameTheLine) {
  Empleado sinDocumento, documentoConLetras;
  sinDocumento.nroDoc = "";
  documentoConLetras.nroDoc = "12A45678";
  QByteArray sinTipo = Linea007(Empleado());
  // Index 11 is character 12 as the message counts from 1: the line kind, which must be a digit.
  sinTipo[11] = 'X';
  Familiar familiarMalo;
  familiarMalo.nroDoc = "123 45";
  struct Caso {
    QList<QByteArray> lineas;
    QString error;
  } casos[] = {
      {{Linea007(Empleado()), Linea007(sinDocumento)},
       "Línea 2: el número de documento no es un número entero."},
      {{Linea007(documentoConLetras)}, "Línea 1: el número de documento no es un número entero."},
      {{Linea007(Empleado()), "", sinTipo},
       "Línea 3: el carácter 12 (tipo de línea) no es un número; el archivo no tiene el formato "
       "esperado: compruebe el formato elegido (DJKOLT.007, DJKOLT.008 o DJKOLT.csv)."},
      {{"20222222"}, "Línea 1: el carácter 12 (tipo de línea) no es un número; el archivo no "
                     "tiene el formato esperado: compruebe el formato elegido (DJKOLT.007, DJKOLT.008 o "
                     "DJKOLT.csv)."},
  };
  for (const Caso &c : casos) EXPECT_EQ(MensajeDe([&] { Leer007(c.lineas); }), c.error);
  // A blank inside a family member's document is refused with the employee's message.
  EXPECT_EQ(MensajeDe([&] { LeerFamiliares007(Archivo(Unir({Linea007(familiarMalo)}))); }),
            "Línea 1: el número de documento no es un número entero.");
}

TEST_F(LectoresTest, BytesOfTheFile) {
  Empleado acentos;
  acentos.nombre = "PE\xD1" "A JOS\xC9";  // Windows-1252
  acentos.localidad = "CA\xD1UELAS";
  Empleado utf8;
  utf8.nombre = "PE\xC3\x91" "A JOS\xC3\x89";
  const QByteArray linea = Linea007(Empleado());
  QByteArray conNul = linea;
  // Control bytes inside otherwise valid lines. The message gives each one's code in decimal.
  conNul[40] = '\0';
  QByteArray basura = linea;
  basura[30] = '\x07';

  // Windows-1252 accents stay in place.
  const NominaDJKOLT r = LeerArchivo007(Archivo(Unir({Linea007(acentos)})));
  // One byte per accented letter keeps the later fields at their positions, as the sex field read
  // right after the name shows.
  EXPECT_EQ(r.at(0).Nombre, QString("PEÑA JOSÉ").leftJustified(30));
  EXPECT_EQ(r.at(0).Localidad, QString("CAÑUELAS").leftJustified(20));
  EXPECT_EQ(r.at(0).Sexo, "M");

  // CRLF, LF, empty lines and a final Ctrl-Z read alike.
  const QList<QByteArray> dos{linea, Linea007(acentos)};
  const QList<QByteArray> variantes{
      Unir(dos, "\n"), Unir(dos), QByteArray(Unir(dos) + "\x1A"),
      QByteArray(linea + "\r\n\r\n\n" + Linea007(acentos)),
      QByteArray(Unir(dos, "\n") + "\x1A\r\n")};
  for (const QByteArray &bytes : variantes) {
    const NominaDJKOLT a = LeerArchivo007(Archivo(bytes));
    // Each variant gives two employees, the second with its own fields.
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1].Situacion, "01");
    EXPECT_EQ(a[1].RemuTotal, 1000);
  }

  // UTF-8 is caught on the line holding the multibyte name. A NUL, a control code and a line over
  // 4096 characters are refused as not a payroll file. The family reader gives the same messages.
  struct Caso {
    QByteArray bytes;
    QString error;
  } casos[] = {
      {Unir({linea, Linea007(utf8)}),
       "Línea 2: el archivo está guardado en UTF-8. Guárdelo como texto de Windows (ANSI) y "
       "vuelva a importarlo."},
      {Unir({linea, linea, conNul}),
       "Línea 3: la línea tiene caracteres que no son texto (código 0); el archivo no es un "
       "archivo de nómina: elija el archivo DJKOLT que entrega el sistema de liquidación."},
      {Unir({basura}), "Línea 1: la línea tiene caracteres que no son texto (código 7); el "
                       "archivo no es un archivo de nómina: elija el archivo DJKOLT que entrega el "
                       "sistema de liquidación."},
      {Unir({linea, QByteArray(5000, '0')}),
       "Línea 2: la línea tiene más de 4096 caracteres; el archivo no es un archivo de nómina: elija el "
       "archivo DJKOLT que entrega el sistema de liquidación."},
  };
  for (const Caso &c : casos) {
    EXPECT_EQ(MensajeDe([&] { LeerArchivo007(Archivo(c.bytes)); }), c.error);
    EXPECT_EQ(MensajeDe([&] { LeerFamiliares007(Archivo(c.bytes)); }), c.error);
  }
  // Also in a .csv file, the header included.
  EXPECT_EQ(MensajeDe([&] { LeerArchivoCsv(Archivo("\xEF\xBB\xBF" "CUIL;TIPO\r\n", "X.csv")); }),
            "Línea 1: el archivo está guardado en UTF-8. Guárdelo como texto de Windows (ANSI) y "
            "vuelva a importarlo.");
}

TEST_F(LectoresTest, EmptyFilesGiveEmptySets) {
  // No bytes, a lone line end or a lone Ctrl-Z give empty sets from all three readers, as does a
  // .csv file holding only its header.
  for (const QByteArray &bytes : {QByteArray(), QByteArray("\r\n"), QByteArray("\x1A")}) {
    for (const auto &r : {LeerArchivo007(Archivo(bytes)), LeerArchivo008(Archivo(bytes)),
                          LeerArchivoCsv(Archivo(bytes))})
      EXPECT_TRUE(r.empty());
  }
  EXPECT_TRUE(LeerArchivoCsv(Archivo(Unir({kCabeceraCsv}), "X.csv")).empty());
}

TEST_F(LectoresTest, MissingFile) {
  const QString ruta = carpeta.archivo("NO.007");
  // Every reader names the missing path in the same message.
  for (const QString &error :
       {MensajeDe([&] { LeerArchivo007(ruta); }), MensajeDe([&] { LeerArchivo008(ruta); }),
        MensajeDe([&] { LeerArchivoCsv(ruta); }), MensajeDe([&] { LeerFamiliares007(ruta); })})
    EXPECT_EQ(error, "No existe el archivo " + ruta);
}

TEST_F(LectoresTest, CsvRowFillsItsFields) {
  Empleado e;
  e.codPostal = "20001";
  e.nacional = "012";
  e.estadoCivil = "01";
  e.motivo = "14";
  QList<QByteArray> campos = CamposCsv(e);
  campos[10] = "999";  // never read
  // Fields past the expected ones are ignored.
  campos += {"EXTRA", "MAS"};
  // A header that looks like an employee row is still a header.
  const NominaDJKOLT r = LeerCsv({FilaCsv(campos)});
  ASSERT_EQ(r.size(), 1u);
  const FilaNominaDJKOLT &f = r[0];
  EXPECT_EQ(f.linea, 2);
  EXPECT_EQ(f.Cuiltitu, "20-22222222-3");
  EXPECT_EQ(f.NroDoc, 22222222);
  // "01" reads as "1" and "012" as "12": these .csv codes lose their leading zeros.
  EXPECT_EQ(f.Estacivil, "1");
  EXPECT_EQ(f.Nacional, "12");
  EXPECT_EQ(f.NroPta, "0");
  EXPECT_EQ(f.Piso, "1");
  EXPECT_EQ(f.Depto, QVariant("A"));
  EXPECT_EQ(f.Cod_Postal, "2000");
  EXPECT_EQ(f.Telefono, "4444-5555");
  EXPECT_EQ(f.Motivo, "14");
  EXPECT_EQ(f.CantFAMI, 2);
  EXPECT_EQ(f.CantHoras, 8);
  EXPECT_EQ(f.Adherentes, 1);
  EXPECT_EQ(f.Monotribut, "N");
  EXPECT_EQ(f.Incapacid, "N");
  EXPECT_EQ(f.Situacion, "01");
  EXPECT_EQ(f.RemuTotal, 1000);
}

// The row whose type field is "1", the one with an empty CUIL and the empty line are skipped. The
// other three rows are kept, in order.
TEST_F(LectoresTest, CsvRowsKeptSkippedOrRefused) {
  const QList<QByteArray> base = CamposCsv(Empleado());
  auto con = [&](int i, const QByteArray &v) {
    QList<QByteArray> c = base;
    c[i] = v;
    return FilaCsv(c);
  };
  // Kept or skipped: the rows that reach the set, by their CUIL.
  const NominaDJKOLT r = LeerCsv({con(0, "20-22222222-3"), con(1, "1"), con(0, ""), "",
                                  con(0, CuilValido("27", "33333333")), con(3, "   ")});
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].Cuiltitu, "20-22222222-3");
  EXPECT_EQ(r[1].Cuiltitu, ConGuiones(CuilValido("27", "33333333")));
  EXPECT_EQ(r[2].NroDoc, 0);  // a blank document is 0

  // 32 fields, one short of the 33 required.
  QList<QByteArray> corta = base.mid(0, 32);
  // Field 1 as the help's table numbers the fields, from 0.
  const QString kTipoFila = "Línea 2: el campo 1 (tipo de fila) no es un número; el archivo no tiene el "
                            "formato esperado: compruebe el formato elegido (DJKOLT.007, DJKOLT.008 o DJKOLT.csv).";
  struct Caso {
    QByteArray fila;
    QString error;
  } casos[] = {
      {con(1, ""), kTipoFila},
      {con(1, "E"), kTipoFila},
      {"20222222223", kTipoFila},
      {FilaCsv(corta), "Línea 2: la fila tiene 32 campos y debe tener al menos 33."},
      {con(11, "12345"), "Línea 2: El piso tiene más de 4 caracteres: \"12345\"."},
      {con(12, "DEPTO"), "Línea 2: El departamento tiene más de 4 caracteres: \"DEPTO\"."},
      {con(19, ""), "Línea 2: La cantidad de hijos no es un número entero: \"\"."},
      {con(23, "8.5"), "Línea 2: La cantidad de horas no es un número entero: \"8.5\"."},
      {con(26, "098"), "Línea 2: La situación de revista tiene más de 2 caracteres: \"098\"."},
      {con(22, "0008"), "Línea 2: El tipo de contratación tiene más de 3 caracteres: \"0008\"."},
      {con(6, "123"), "Línea 2: El estado civil tiene más de 2 dígitos: \"123\"."},
      {con(8, "1234"), "Línea 2: La nacionalidad tiene más de 3 dígitos: \"1234\"."},
      {con(3, "99999999999"), "Línea 2: El número de documento no es un número válido."},
  };
  for (const Caso &c : casos) EXPECT_EQ(MensajeDe([&] { LeerCsv({c.fila}); }), c.error) << c.fila.constData();
}

}  // namespace
}  // namespace prueba

namespace prueba {
namespace {

// Every byte from 0 to 255 decodes to one character and encodes back to itself, including 0x81,
// which Windows-1252 leaves undefined and which decodes to U+0081. A character the code page lacks
// encodes as '?'.
TEST(Windows1252Test, BytesRoundTripAndUndefinedOnesAreKept) {
  QByteArray todos;
  for (int b = 0; b < 256; ++b) todos.append(char(b));
  const QString t = texto::DesdeWindows1252(todos);
  EXPECT_EQ(t.size(), 256);
  EXPECT_EQ(texto::AWindows1252(t), todos);
  EXPECT_EQ(texto::DesdeWindows1252(QByteArray("\x80\xD1\x93\x81")), QString("€Ñ“\u0081"));
  EXPECT_EQ(texto::AWindows1252(u"PEÑA € ☃"), QByteArray("PE\xD1" "A \x80 ?"));
}

}  // namespace
}  // namespace prueba
