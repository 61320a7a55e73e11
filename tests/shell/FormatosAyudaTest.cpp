// The help file read as built: the page "Formatos de archivo" against the
// readers and writers themselves (each field of each table put where the
// page says and read back where the code reads it), the refusal messages it
// quotes against the ones the readers give, no caption with its mnemonic
// "&", every page in the contents, and pictures that fit the page.
#include "declarations/ArchivoDJ.h"
#include "payroll_files/ArchivoAFIP.h"
#include "payroll_files/ArchivoAFIPLectura.h"
#include "payroll_files/LectoresDJKOLT.h"
#include "platform/db/Ado.h"
#include "platform/db/Recordset.h"
#include "platform/texto/Windows1252.h"
#include "tests/shell/PaginaFormatos.h"
#include "tests/support/Falla.h"

#include <QDir>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sqlite3.h>

namespace {

using prueba::Fila;

class FormatosAyuda : public prueba::PaginaFormatos {};

// ---- the value a field of a given kind gets, and what the reader makes of it

struct Valor {
  QString enArchivo;  // the characters put in the file
  QString leido;      // the value read back, as text
};

// `i` tells a field from its neighbours: each gets other characters.
Valor ValorDe(const QString &tipo, int ancho, int i) {
  const QChar letra('A' + i % 26), cifra('1' + i % 9);
  const QRegularExpression hasta("(\\d+)");
  const int n = hasta.match(tipo).hasMatch() ? hasta.match(tipo).captured(1).toInt() : ancho;
  if (tipo == "CUIL") return {ancho == 11 ? "20123456783" : "20-12345678-3", "20-12345678-3"};
  if (tipo == "tipo de línea" || tipo == "tipo de fila") return {"0", ""};
  if (tipo == "parentesco") return {"3", "3"};
  if (tipo == "texto") return {QString(ancho, letra), QString(ancho, letra)};
  if (tipo.startsWith("primeros")) return {QString(n + 2, letra), QString(n, letra)};
  if (tipo.startsWith("texto, hasta")) return {QString(n, letra), QString(n, letra)};
  if (tipo == "número" || tipo == "número entero" || tipo.startsWith("número como texto")) {
    const QString d(std::min(tipo.startsWith("número como texto") ? n : ancho, 8), cifra);
    return {d, QString::number(d.toInt())};
  }
  if (tipo == "fecha") {
    const QDate f(1980, 3, 1 + i % 28);
    return {ancho == 8 ? f.toString("ddMMyyyy") : f.toString("dd/MM/yyyy"), f.toString("dd/MM/yyyy")};
  }
  if (tipo == "importe") {
    const QString v = QString::number(100 + i + 0.25, 'f', 2);
    return {v.rightJustified(ancho, '0'), v};
  }
  if (tipo.startsWith("código de actividad")) {
    const QString a = QString("4") + cifra;
    return {ancho == 4 ? "00" + a : a, "00" + a};
  }
  if (tipo == "marca F") return {"F", "no"};
  if (tipo == "marca 00") return {"01", "sí"};
  if (tipo == "no se lee") return {QString(), QString()};
  ADD_FAILURE() << "a kind of field the test does not know: " << tipo.toStdString();
  return {};
}

QString Fecha(const QDate &d) { return d.toString("dd/MM/yyyy"); }
QString Monto(double v) { return QString::number(v, 'f', 2); }

using fondo::FilaFamiliarDJKOLT;
using fondo::FilaNominaDJKOLT;

#define CAMPO(F, expr) {#F, [](const FilaNominaDJKOLT &f) { return QString(expr); }}
const std::map<QString, std::function<QString(const FilaNominaDJKOLT &)>> kEmpleado{
    CAMPO(Cuiltitu, f.Cuiltitu), CAMPO(TipoDoc, f.TipoDoc), CAMPO(NroDoc, QString::number(f.NroDoc)),
    CAMPO(Nombre, f.Nombre), CAMPO(Sexo, f.Sexo), CAMPO(Estacivil, f.Estacivil), CAMPO(Fec_Nac, Fecha(f.Fec_Nac)),
    CAMPO(Nacional, f.Nacional), CAMPO(Domicilio, f.Domicilio), CAMPO(NroPta, f.NroPta), CAMPO(Piso, f.Piso),
    CAMPO(Depto, f.Depto.toString()), CAMPO(Localidad, f.Localidad), CAMPO(Cod_Postal, f.Cod_Postal),
    CAMPO(Telefono, f.Telefono), CAMPO(FecAlta, Fecha(f.FecAlta)), CAMPO(FecBaja, Fecha(f.FecBaja)),
    CAMPO(Motivo, f.Motivo), CAMPO(CantHoras, QString::number(f.CantHoras)), CAMPO(Sindicato, f.Sindicato),
    CAMPO(Conyuje, f.Conyuje), CAMPO(CantFAMI, QString::number(f.CantFAMI)), CAMPO(CodActiv, f.CodActiv),
    CAMPO(TipoContra, f.TipoContra), CAMPO(Cod_Os, f.Cod_Os), CAMPO(Adherentes, QString::number(f.Adherentes)),
    CAMPO(RemuTotal, Monto(f.RemuTotal)), CAMPO(Remuimp_OS, Monto(f.Remuimp_OS)),
    CAMPO(ImpAdic_OS, Monto(f.ImpAdic_OS)), CAMPO(Remunera5, Monto(f.Remunera5)),
    CAMPO(RemuneracionZUR, Monto(f.RemuneracionZUR)), CAMPO(Situacion, f.Situacion)};
#undef CAMPO
#define CAMPO(F, expr) {#F, [](const FilaFamiliarDJKOLT &f) { return QString(expr); }}
const std::map<QString, std::function<QString(const FilaFamiliarDJKOLT &)>> kFamiliar{
    CAMPO(Cuiltitu, f.Cuiltitu), CAMPO(Parent, QString::number(f.Parent)), CAMPO(TipoDoc, f.TipoDoc),
    CAMPO(NroDoc, QString::number(f.NroDoc)), CAMPO(Nombre, f.Nombre), CAMPO(Sexo, f.Sexo),
    CAMPO(Estacivil, f.Estacivil), CAMPO(Fec_Nac, Fecha(f.Fec_Nac)), CAMPO(Nacional, f.Nacional),
    CAMPO(FecAlta, Fecha(f.FecAlta))};
#undef CAMPO
#define CAMPO(F, expr) {#F, [](const archivo_afip::FilaSicoss &f) { return QString(expr); }}
const std::map<QString, std::function<QString(const archivo_afip::FilaSicoss &)>> kSicoss{
    CAMPO(CUIL, f.CUIL), CAMPO(Nombre, f.Nombre), CAMPO(Conyuge, f.Conyuge ? "sí" : "no"),
    CAMPO(CantidaddeHijos, QString::number(f.CantidaddeHijos)),
    CAMPO(CodigodeSituacion, QString::number(f.CodigodeSituacion)),
    CAMPO(CodigodeCondicion, QString::number(f.CodigodeCondicion)),
    CAMPO(CodigodeActividad, QString::number(f.CodigodeActividad)),
    CAMPO(CodigodeModalidad, QString::number(f.CodigodeModalidad)), CAMPO(CodigodeObraSocial, f.CodigodeObraSocial),
    CAMPO(CantidaddeAdherentes, QString::number(f.CantidaddeAdherentes)),
    CAMPO(RemuneracionTotal, Monto(f.RemuneracionTotal)), CAMPO(AporteAdicionaldeOS, Monto(f.AporteAdicionaldeOS)),
    CAMPO(RemuneracionZUR, Monto(f.RemuneracionZUR)), CAMPO(RemuneracionImponible4, Monto(f.RemuneracionImponible4)),
    CAMPO(Incapacitado, f.Incapacitado ? "sí" : "no")};
#undef CAMPO

// A fixed-width table's rows (start, width, field, meaning, kind) laid into
// a line of `largo` blanks; `esperado` gets each read field's value.
QString LineaFija(const QList<Fila> &filas, int largo, std::map<QString, QString> &esperado) {
  QString l(largo, ' ');
  for (int i = 0; i < filas.size(); ++i) {
    const Fila &f = filas[i];
    EXPECT_EQ(f.size(), 5) << f.join("|").toStdString();
    if (f.size() != 5) continue;
    const int inicio = f[0].toInt(), ancho = f[1].toInt();
    Valor v = ValorDe(f[4], ancho, i);
    EXPECT_LE(v.enArchivo.size(), ancho) << f[2].toStdString();
    EXPECT_LE(inicio + ancho - 1, largo) << f[2].toStdString();
    l.replace(inicio - 1, v.enArchivo.size(), v.enArchivo);
    if (f[2] == "-") continue;
    // A field read twice (an amount added to another) holds the sum.
    if (esperado.count(f[2])) v.leido = Monto(esperado[f[2]].toDouble() + v.leido.toDouble());
    esperado[f[2]] = v.leido;
  }
  return l;
}

bool Grabar(const QString &ruta, const QString &texto) {
  QFile f(ruta);
  return f.open(QIODevice::WriteOnly) && f.write(texto::AWindows1252(texto)) > 0;
}

template <class Filas, class Mapa>
void Comparar(const Filas &leidas, const Mapa &campos, const std::map<QString, QString> &esperado,
              const char *que) {
  ASSERT_EQ(leidas.size(), 1u) << que;
  for (const auto &[campo, valor] : esperado) {
    const auto c = campos.find(campo);
    ASSERT_NE(c, campos.end()) << que << ": the page names a field the reader lacks: " << campo.toStdString();
    EXPECT_EQ(c->second(leidas[0]), valor) << que << ": " << campo.toStdString();
  }
}

TEST_F(FormatosAyuda, TheFundFilesTablesAreWhereTheReadersReadEachField) {
  // DJKOLT.007, an employee line.
  const QList<Fila> t007 = Tabla("djkolt007");
  std::map<QString, QString> e007;
  const QString l007 = LineaFija(t007, 212, e007);
  const QString r007 = trabajo.archivo("DJKOLT.007");
  ASSERT_TRUE(Grabar(r007, l007 + "\r\n"));
  const fondo::NominaDJKOLT n007 = fondo::LeerArchivo007(r007);
  Comparar(n007, kEmpleado, e007, "DJKOLT.007");
  // Every field the line carries is on the page.
  for (const auto &[campo, leer] : kEmpleado)
    EXPECT_TRUE(campo == "Depto" || campo == "Telefono" || e007.count(campo)) << campo.toStdString();

  // A family member's line of the same file.
  std::map<QString, QString> eFam;
  const QString lFam = LineaFija(Tabla("familiar007"), 212, eFam);
  const QString rFam = trabajo.archivo("FAMILIAR.007");
  ASSERT_TRUE(Grabar(rFam, lFam + "\r\n"));
  const fondo::FamiliaresDJKOLT fam = fondo::LeerFamiliares007(rFam);
  Comparar(fam, kFamiliar, eFam, "DJKOLT.007 (familiar)");
  EXPECT_EQ(eFam.size(), kFamiliar.size());

  // DJKOLT.008: the .007's positions up to the amounts, then its own.
  QList<Fila> t008;
  for (const Fila &f : t007)
    if (f[4] != "importe") t008 << f;
  t008 << Tabla("djkolt008");
  std::map<QString, QString> e008;
  const QString r008 = trabajo.archivo("DJKOLT.008");
  ASSERT_TRUE(Grabar(r008, LineaFija(t008, 222, e008) + "\r\n"));
  const fondo::NominaDJKOLT n008 = fondo::LeerArchivo008(r008);
  Comparar(n008, kEmpleado, e008, "DJKOLT.008");
  EXPECT_EQ(e008.size(), e007.size());

  // DJKOLT.csv: the header, then a row of fields in the page's order.
  const QList<Fila> tCsv = Tabla("djkoltcsv");
  QStringList campos;
  std::map<QString, QString> eCsv;
  for (int i = 0; i < tCsv.size(); ++i) {
    const Fila &f = tCsv[i];
    ASSERT_EQ(f.size(), 4) << f.join("|").toStdString();
    ASSERT_EQ(f[0].toInt(), i) << "the fields in order, from 0";
    const Valor v = ValorDe(f[3], 4, i);
    campos << v.enArchivo;
    if (f[1] != "-") eCsv[f[1]] = v.leido;
  }
  const QString rCsv = trabajo.archivo("DJKOLT.csv");
  ASSERT_TRUE(Grabar(rCsv, "cabecera\r\n" + campos.join(';') + "\r\n"));
  const fondo::NominaDJKOLT nCsv = fondo::LeerArchivoCsv(rCsv);
  Comparar(nCsv, kEmpleado, eCsv, "DJKOLT.csv");
  for (const auto &[campo, leer] : kEmpleado)
    EXPECT_TRUE(campo == "NroPta" || eCsv.count(campo)) << campo.toStdString();
}

TEST_F(FormatosAyuda, TheTaxAgencyTablesAreTheImportsAndTheExportsLayout) {
  // The file read on import: one line of the later, longer layout.
  const QList<Fila> tSic = Tabla("sicoss");
  std::map<QString, QString> eSic;
  QString linea = LineaFija(tSic, 499, eSic);
  // The line must be of one of the union's activities to be read at all.
  const Fila *actividad = nullptr;
  for (const Fila &f : tSic)
    if (f[2] == "CodigodeActividad") actividad = &f;
  ASSERT_TRUE(actividad);
  linea.replace((*actividad)[0].toInt() - 1, 3, "049");
  eSic["CodigodeActividad"] = "49";
  archivo_afip::FilaSicoss fila;
  ASSERT_TRUE(archivo_afip::LeerLineaSicoss(linea, fila));
  Comparar(std::vector<archivo_afip::FilaSicoss>{fila}, kSicoss, eSic, "SICOSS");
  EXPECT_EQ(eSic.size(), kSicoss.size());

  // The exported line: each column of the page moves only the bytes of its
  // own place when its value changes.
  const QList<Fila> tTas = Tabla("tasijp");
  db::Recordset rs;
  int fin = 1;
  for (const Fila &f : tTas) {
    ASSERT_EQ(f.size(), 5);
    EXPECT_EQ(f[0].toInt(), fin) << "the fields follow each other: " << f[2].toStdString();
    fin = f[0].toInt() + f[1].toInt();
    if (f[2] == "(fijo)") continue;
    const bool texto = f[4].startsWith("texto") || f[4].startsWith("CUIL") || f[4].startsWith("código");
    rs.AppendField(f[2], texto ? db::adVarWChar : db::adDouble, texto ? 60 : 0);
  }
  EXPECT_EQ(fin - 1, archivo_afip::kLargoRegistro);
  rs.Open();
  rs.AddNew();
  rs.SetValue("CUIL", "20-12345678-3");
  rs.SetValue("CodigodeObraSocial", "123456");
  rs.Update();
  std::unique_ptr<archivo_afip::ArmadorSIJP> armador;
  try {
    armador = std::make_unique<archivo_afip::ArmadorSIJP>(rs);
  } catch (const std::exception &e) {
    FAIL() << "the page lacks a column of the line: " << e.what();
  }
  const QByteArray base = armador->Armar(rs).bytes;
  ASSERT_EQ(base.size(), archivo_afip::kLargoRegistro);
  for (const Fila &f : tTas) {
    const int inicio = f[0].toInt(), ancho = f[1].toInt();
    if (f[2] == "(fijo)") {
      const QString fijo = f[3].mid(f[3].indexOf(' ') + 1);
      EXPECT_EQ(QString::fromLatin1(base.mid(inicio - 1, ancho)), fijo) << "fixed text at " << inicio;
      continue;
    }
    const QVariant antes = rs.Value(f[2]);
    const QVariant prueba = f[2] == "CUIL"                 ? QVariant("27-87654321-9")
                            : f[2] == "CodigodeObraSocial" ? QVariant("654321")
                            : f[4].startsWith("texto")     ? QVariant("Z")
                            : f[4].startsWith("importe")   ? QVariant(1.5)
                                                           : QVariant(5);
    rs.SetValue(f[2], prueba);
    rs.Update();
    const QByteArray otra = armador->Armar(rs).bytes;
    rs.SetValue(f[2], antes);
    rs.Update();
    ASSERT_EQ(otra.size(), base.size()) << f[2].toStdString();
    int cambios = 0;
    for (int k = 0; k < base.size(); ++k)
      if (base[k] != otra[k]) {
        ++cambios;
        EXPECT_TRUE(k + 1 >= inicio && k + 1 < inicio + ancho)
            << f[2].toStdString() << " changed byte " << k + 1 << ", outside " << inicio << "+" << ancho;
      }
    EXPECT_GT(cambios, 0) << f[2].toStdString() << " is not at " << inicio;
  }
}

TEST_F(FormatosAyuda, TheExchangeFileTablesAreTheTemplatesColumns) {
  sqlite3 *db = nullptr;
  const QByteArray plantilla = QFile::encodeName(
      QDir(prueba::CarpetaProgramaConstruida()).filePath(declaraciones::kPlantillaDJ));
  ASSERT_EQ(sqlite3_open_v2(plantilla.constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt *tablas = nullptr;
  sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &tablas, nullptr);
  int cuantas = 0;
  while (sqlite3_step(tablas) == SQLITE_ROW) {
    ++cuantas;
    const QString tabla = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(tablas, 0)));
    const QList<Fila> filas = Tabla("dj-" + tabla);
    sqlite3_stmt *cols = nullptr;
    const QByteArray sql = "PRAGMA table_info(\"" + tabla.toUtf8() + "\")";
    sqlite3_prepare_v2(db, sql.constData(), -1, &cols, nullptr);
    int i = 0;
    while (sqlite3_step(cols) == SQLITE_ROW) {
      ASSERT_LT(i, filas.size()) << tabla.toStdString() << " has more columns than the page";
      EXPECT_EQ(filas[i][1], QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols, 1))))
          << tabla.toStdString() << " column " << i + 1;
      EXPECT_EQ(filas[i][2], QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols, 2))))
          << tabla.toStdString() << " column " << i + 1;
      ++i;
    }
    sqlite3_finalize(cols);
    EXPECT_EQ(i, filas.size()) << tabla.toStdString();
  }
  sqlite3_finalize(tablas);
  sqlite3_close(db);
  EXPECT_EQ(cuantas, 5);
  // The name of the file, as the page's example gives it.
  const QString nombre =
      declaraciones::NombreArchivoDJ(declaraciones::RaizArchivoDJ("30-71234567-1", "2019/10", 0), ".DJZ");
  EXPECT_TRUE(Texto(pagina).contains("\"" + nombre + "\"")) << nombre.toStdString();
}

TEST_F(FormatosAyuda, TheRefusalsQuotedAreTheReadersMessages) {
  struct Caso {
    const char *archivo;
    QByteArray contenido;
    std::function<QString(const QString &)> leer;
  };
  const auto e007 = [](const QString &r) { return prueba::MensajeDe([&] { fondo::LeerArchivo007(r); }); };
  const auto eCsv = [](const QString &r) { return prueba::MensajeDe([&] { fondo::LeerArchivoCsv(r); }); };
  // A .007 employee line good but for what each case spoils.
  QByteArray buena = "20123456786012312345678PEREZ JUAN";
  buena = buena.leftJustified(167, ' ') + QByteArray("025000.00").repeated(5);
  // A .csv employee row of 33 fields, good but for the field a case spoils.
  QByteArray fila = "20-12345678-6;0";
  for (int i = 2; i < 33; ++i) fila += i == 19 || i == 23 ? ";1" : ";";
  const auto conCampo = [&](int i, const QByteArray &v) {
    QList<QByteArray> c = fila.split(';');
    c[i] = v;
    return c.join(';');
  };
  QByteArray malImporte = buena;
  malImporte.replace(167, 9, "25000,0xx");
  const Caso casos[] = {
      {"largo.007", buena + "\r\n" + QByteArray(5000, 'x') + "\r\n", e007},
      {"control.007", buena + "\r\n" + buena.left(20) + '\0' + "\r\n", e007},
      {"ctrlz.007", buena + "\r\n\x1A\r\n" + buena + "\r\n", e007},
      {"utf8.007", buena + "\r\n" + QByteArray("20123456783012312345678PE\xC3\x91" "A") + "\r\n", e007},
      {"tipo.007", buena + "\r\n" + "20123456783X" + "\r\n", e007},
      {"documento.007", buena + "\r\n" + QByteArray(buena).replace(14, 8, "        ") + "\r\n", e007},
      {"importe.007", malImporte + "\r\n", e007},
      {"corta.csv", "cabecera\r\n20-12345678-3;0" + QByteArray(";").repeated(18) + "\r\n", eCsv},
      {"tipo.csv", "cabecera\r\n20-12345678-3;;DU\r\n", eCsv},
      {"piso.csv", "cabecera\r\n" + conCampo(11, "12345") + "\r\n", eCsv},
      {"hijos.csv", "cabecera\r\n" + conCampo(19, "dos") + "\r\n", eCsv},
      {"actividad.csv", "cabecera\r\n" + conCampo(27, "12345") + "\r\n", eCsv},
  };
  const QString texto = Texto(pagina);
  // A field or character a message names by number ("el campo 1 (tipo de
  // fila)") is the one the page's table numbers so.
  const auto numeradoComoLaTabla = [&](const QString &mensaje) {
    const auto m = QRegularExpression("el (campo|carácter) (\\d+) \\(([^)]*)\\)").match(mensaje);
    if (!m.hasMatch()) return;
    const QList<Fila> tabla = Tabla(m.captured(1) == "campo" ? "djkoltcsv" : "djkolt007");
    const int columna = m.captured(1) == "campo" ? 2 : 3;
    bool hallado = false;
    for (const Fila &f : tabla)
      if (f[0] == m.captured(2)) {
        hallado = true;
        EXPECT_TRUE(f[columna].startsWith(m.captured(3), Qt::CaseInsensitive))
            << mensaje.toStdString() << "\nthe page's " << m.captured(1).toStdString() << " " << f[0].toStdString()
            << " is " << f[columna].toStdString();
      }
    EXPECT_TRUE(hallado) << mensaje.toStdString();
  };
  for (const Caso &c : casos) {
    const QString ruta = trabajo.archivo(c.archivo);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(c.contenido) == c.contenido.size());
    f.close();
    const QString mensaje = c.leer(ruta);
    ASSERT_FALSE(mensaje.isEmpty()) << c.archivo << " was not refused";
    EXPECT_TRUE(texto.contains("\"" + mensaje + "\"")) << c.archivo << ": the page does not quote\n"
                                                      << mensaje.toStdString();
    numeradoComoLaTabla(mensaje);
  }
  // The tax agency's file read on import.
  // Of the union's activity (characters 50-51 "49"), its children's count
  // not a number.
  QByteArray sicoss(51, ' ');
  sicoss.replace(42, 2, "x1").replace(48, 3, "049");
  // Then a line saved in UTF-8, a line too long and a NUL, each at line 2.
  const QByteArray lineasSicoss[] = {sicoss, "20123456783PE\xC3\x91" "A", QByteArray(1025, 'x'),
                                     QByteArray("20123456783\0", 12)};
  for (const QByteArray &l : lineasSicoss) {
    const QString mensaje =
        prueba::MensajeDe([&] { archivo_afip::LeerContenidoSicoss(QByteArray("\r\n" + l + "\r\n"), "TASIJP.TXT"); });
    ASSERT_FALSE(mensaje.isEmpty()) << l.left(40).toStdString() << " was not refused";
    EXPECT_TRUE(texto.contains("\"" + mensaje + "\"")) << mensaje.toStdString();
  }
}

// Every page as the user reads it: no caption keeps its mnemonic "&", and
// every page is in the contents.
TEST_F(FormatosAyuda, EveryPageIsInTheContentsAndNoCaptionShowsItsMnemonic) {
  QHelpContentModel *modelo = motor->contentModel();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !modelo->isCreatingContents() && modelo->rowCount() > 0; }, 10000));
  QSet<QString> enContenido;
  QStringList titulos;
  std::function<void(QHelpContentItem *)> recorrer = [&](QHelpContentItem *i) {
    enContenido.insert(i->url().fileName());
    titulos << i->title();
    for (int k = 0; k < i->childCount(); ++k) recorrer(i->child(k));
  };
  recorrer(modelo->contentItemAt(modelo->index(0, 0)));
  for (const char *t : {"Formatos de archivo", "Instalación y configuración", "Calendario",
                        "Vista previa de los informes", "Buscador de códigos"})
    EXPECT_TRUE(titulos.contains(QString::fromUtf8(t))) << t;
  int paginas = 0;
  for (const QUrl &u : motor->files(QHelpEngineCore::namespaceName(ayuda.HelpFile), QString())) {
    if (!u.path().endsWith(".htm")) continue;
    ++paginas;
    EXPECT_TRUE(enContenido.contains(u.fileName())) << u.fileName().toStdString() << " is not in the contents";
    const QString visible = Texto(QString::fromUtf8(motor->fileData(u)));
    const qsizetype y = visible.indexOf('&');
    EXPECT_LT(y, 0) << u.fileName().toStdString() << ": " << visible.mid(std::max<qsizetype>(0, y - 30), 60).toStdString();
  }
  EXPECT_GT(paginas, 20);
}

// At the window's first size every page shows its pictures whole, without
// a horizontal scroll bar; and that size fits a 1280x1024 screen.
TEST_F(FormatosAyuda, EveryPageFitsTheWindowAtItsFirstSize) {
  const QSize inicial = VentanaAyuda::TamanoInicial(QSize(1280, 1024));
  EXPECT_LE(inicial.width(), 1240);
  EXPECT_LE(inicial.height(), 944);
  EXPECT_GE(inicial.width(), 1100) << "room for the contents and a page of pictures";
  ventana->resize(inicial);
  ventana->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(ventana));
  int conImagen = 0;
  for (const QUrl &u : motor->files(QHelpEngineCore::namespaceName(ayuda.HelpFile), QString())) {
    if (!u.path().endsWith(".htm")) continue;
    ventana->MostrarTema(u.fileName());
    // The page's size is laid out in full, and the scroll bars follow it.
    ventana->Pagina->document()->size();
    QCoreApplication::processEvents();
    const QString html = QString::fromUtf8(motor->fileData(u));
    if (html.contains("<img")) ++conImagen;
    // Wide tables may wrap their text but never push the page sideways.
    EXPECT_EQ(ventana->Pagina->horizontalScrollBar()->maximum(), 0) << u.fileName().toStdString();
  }
  EXPECT_GT(conImagen, 15);
  // Narrower, the pictures are loaded again for the new width.
  ventana->MostrarTema("principal.htm");
  ventana->resize(700, 500);
  ASSERT_TRUE(QTest::qWaitFor([&] { return ventana->Pagina->horizontalScrollBar()->maximum() == 0; }, 3000))
      << "principal.htm at 700 pixels";
}

}  // namespace
