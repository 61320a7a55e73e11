// The page "Formatos de archivo" against the imports themselves: every
// example imports as shown, and what the page says an import does with a
// line (the CUIL left out and the message that says so, the working day,
// the activity code, field 32, what the computation changes, the codes, a
// new employee of the tax agency's file) is what the import does, each
// checked with the values the page gives. The lines are the page's examples
// with fields put where the page's tables say.
#include "calculator/CalcularAportes.h"
#include "core/SvrDatos.h"
#include "payroll_files/ArchivoAFIPImportacion.h"
#include "payroll_files/ArchivoAFIPLectura.h"
#include "payroll_files/FilasNomina.h"
#include "payroll_files/ImportarNomina.h"
#include "payroll_files/ui/FrmImportarDJXXX.h"
#include "platform/texto/Windows1252.h"
#include "platform/valores/Periodo.h"
#include "tests/maintenance/Comun.h"
#include "tests/shell/PaginaFormatos.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using prueba::Fila;
using fondo::FormatoDJKOLT;

constexpr const char *kCuitImportacion = "30-71234567-1";

// What an import gave: its result, or the message it failed with.
struct Importe {
  bool hecha = false;
  fondo::ResultadoImportacion r;
  QString mensaje;
};

class FormatosAyudaImportacion : public prueba::PaginaFormatos {
 protected:
  void SetUp() override {
    PaginaFormatos::SetUp();
    if (HasFatalFailure()) return;
    prueba::Ejecutar(programa.base(), QString("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%1', 'ACME SA');")
                                          .arg(kCuitImportacion));
  }

  // The declaration of `periodo`, made once.
  void Declaracion(const QString &periodo) {
    if (!declaraciones_.insert(periodo).second) return;
    prueba::Ejecutar(programa.base(), QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) "
                                              "VALUES ('%1', '%2', 0);")
                                          .arg(kCuitImportacion, periodo));
    gSvrDatos().Desconectar();
  }

  // The page's example line of the format, with `campos` (field name and
  // value) put where the page's table says: left-aligned in its width in a
  // fixed-width line, the whole field of a .csv row.
  QString Linea(FormatoDJKOLT formato, const std::map<QString, QString> &campos) const {
    if (formato == FormatoDJKOLT::Csv) {
      QStringList c = BloqueDe("ejemplo-djkoltcsv").split('\n').value(1).split(';');
      for (const Fila &f : Tabla("djkoltcsv"))
        if (campos.count(f[1])) c[f[0].toInt()] = campos.at(f[1]);
      return c.join(';');
    }
    const bool es008 = formato == FormatoDJKOLT::Archivo008;
    QString l = BloqueDe(es008 ? "ejemplo-djkolt008" : "ejemplo-djkolt007").split('\n').value(0);
    QList<Fila> tabla = Tabla("djkolt007");
    if (es008) tabla << Tabla("djkolt008");
    for (const Fila &f : tabla) {
      // The .008 takes the .007's positions up to its own amounts.
      if (es008 && f[4] == "importe" && f[1] == "9") continue;
      if (!campos.count(f[2])) continue;
      const int ancho = f[1].toInt();
      l.replace(f[0].toInt() - 1, ancho, campos.at(f[2]).leftJustified(ancho, ' ', true));
    }
    return l;
  }

  // Imports the lines (after the .csv's header) as `formato` into the
  // declaration of `periodo`.
  Importe Importar(FormatoDJKOLT formato, const QStringList &lineas, const QString &periodo = "2019/10") {
    Declaracion(periodo);
    QStringList todas = lineas;
    if (formato == FormatoDJKOLT::Csv) todas.prepend(BloqueDe("ejemplo-djkoltcsv").split('\n').value(0));
    const QString ruta = trabajo.archivo("importada.txt");
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto::AWindows1252(QString(todas.join("\r\n") + "\r\n")));
    f.close();
    Importe i;
    CalcularAportes calc;
    try {
      i.r = fondo::ImportarNomina(gSvrDatos(), {kCuitImportacion, periodo, 0}, formato, ruta, calc);
      i.hecha = true;
    } catch (const fondo::FallaImportacion &e) {
      i.mensaje = e.Description;
    }
    return i;
  }

  // A column of the roster row of `cuil` in the declaration of `periodo`.
  QString EnNomina(const QString &expresion, const QString &cuil, const QString &periodo = "2019/10") const {
    return prueba::Columna(programa.base(), QString("SELECT %1 FROM Empleados WHERE CUIT = '%2' AND Periodo = "
                                                    "'%3' AND Secuencia = 0 AND CUIL = '%4'")
                                                .arg(expresion, kCuitImportacion, periodo, cuil))
        .value(0);
  }
  // The CUILs of the roster of `periodo`, sorted.
  QStringList Cuiles(const QString &periodo = "2019/10") const {
    return prueba::Columna(programa.base(), QString("SELECT CUIL FROM Empleados WHERE CUIT = '%1' AND Periodo = "
                                                    "'%2' ORDER BY CUIL")
                                                .arg(kCuitImportacion, periodo));
  }

  prueba::ProgramaEnUso programa;

 private:
  std::set<QString> declaraciones_;
};

QString ConGuionesCuil(const QString &once) { return once.left(2) + '-' + once.mid(2, 8) + '-' + once.mid(10, 1); }

// The `i`-th CUIL of the tests, eleven digits with a right check digit
// (as the page tells how to make it).
QString CuilDePrueba(int i) {
  static const int pesos[10] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
  for (int n = 30000000 + 10 * i;; ++n) {
    const QString diez = "20" + QString::number(n);
    int suma = 0;
    for (int k = 0; k < 10; ++k) suma += (diez[k].unicode() - '0') * pesos[k];
    if (suma % 11 == 1) continue;
    return diez + QString::number(suma % 11 == 0 ? 0 : 11 - suma % 11);
  }
}

// Every block of the page is an example or a message; every example, in
// the format its name gives, imports as shown: its employees are the
// roster, with their names, none left out, and a .007's family members are
// added.
TEST_F(FormatosAyudaImportacion, EveryExampleImportsAsShown) {
  std::set<QString> formatos;
  for (const Bloque &b : Bloques()) {
    SCOPED_TRACE(b.id.toStdString());
    ASSERT_TRUE(b.clase == "ejemplo" || b.clase == "mensaje") << "a block that is neither: " << b.clase.toStdString();
    if (b.clase != "ejemplo") continue;
    const QString nombre = b.id.section('-', 1, 1);
    const FormatoDJKOLT formato = nombre == "djkolt007"   ? FormatoDJKOLT::Archivo007
                                  : nombre == "djkolt008" ? FormatoDJKOLT::Archivo008
                                                          : FormatoDJKOLT::Csv;
    ASSERT_TRUE(nombre == "djkolt007" || nombre == "djkolt008" || nombre == "djkoltcsv") << "an example of what?";
    formatos.insert(nombre);
    QStringList lineas = b.texto.split('\n');
    QStringList esperados, nombres;
    int familiares = 0;
    if (formato == FormatoDJKOLT::Csv) {
      lineas.removeFirst();  // the header, which Importar writes
      for (const QString &l : lineas) {
        const QStringList c = l.split(';');
        if (c.value(1) != "0") continue;
        esperados << ConGuionesCuil(QString(c[0]).remove('-'));
        nombres << c.value(4);
      }
    } else {
      for (const QString &l : lineas) {
        EXPECT_EQ(l.size(), formato == FormatoDJKOLT::Archivo007 ? 212 : 222) << l.toStdString();
        if (l.mid(11, 1) != "0") {
          ++familiares;
          continue;
        }
        esperados << ConGuionesCuil(l.left(11));
        nombres << l.mid(22, 30).trimmed();
      }
    }
    ASSERT_FALSE(esperados.isEmpty());
    prueba::Ejecutar(programa.base(), "DELETE FROM Familiares;");
    const Importe i = Importar(formato, lineas);
    ASSERT_TRUE(i.hecha) << i.mensaje.toStdString();
    EXPECT_EQ(fondo::MensajeFinal(i.r), "Proceso Finalizado !!!");
    EXPECT_EQ(i.r.familiares, familiares);
    QStringList ordenados = esperados;
    ordenados.sort();
    EXPECT_EQ(Cuiles(), ordenados);
    for (int k = 0; k < esperados.size(); ++k) EXPECT_EQ(EnNomina("trim(Nombre)", esperados[k]), nombres[k]);
  }
  EXPECT_EQ(formatos, (std::set<QString>{"djkolt007", "djkolt008", "djkoltcsv"})) << "an example for each format";
}

// The message the page shows for a line left out is the import's, for the
// file it describes: the example, then the example with the CUIL the
// message names.
TEST_F(FormatosAyudaImportacion, TheMessageOfALineLeftOutIsTheImports) {
  const QString mensaje = BloqueDe("mensaje-cuil");
  const auto m = QRegularExpression("Línea 2: (\\d\\d)-(\\d{8})-(\\d) ").match(mensaje);
  ASSERT_TRUE(m.hasMatch()) << mensaje.toStdString();
  const QString ejemplo = Linea(FormatoDJKOLT::Archivo007, {});
  const QString mal = Linea(FormatoDJKOLT::Archivo007, {{"Cuiltitu", m.captured(1) + m.captured(2) + m.captured(3)}});
  const Importe i = Importar(FormatoDJKOLT::Archivo007, {ejemplo, mal});
  ASSERT_TRUE(i.hecha) << i.mensaje.toStdString();
  EXPECT_EQ(fondo::MensajeFinal(i.r), mensaje);
  EXPECT_EQ(Cuiles(), QStringList{ConGuionesCuil(ejemplo.left(11))});
}

// "Más de N es jornada completa": every digit, and a blank, on both sides
// of the page's N; the flags the page names, and a code kept as it is.
TEST_F(FormatosAyudaImportacion, TheWorkingDayAndTheFlagsAreAsThePageSays) {
  const auto m = QRegularExpression("más de (\\d) es jornada completa").match(Texto(pagina));
  ASSERT_TRUE(m.hasMatch());
  const int limite = m.captured(1).toInt();
  QStringList lineas;
  QStringList cuiles;
  const QString horas = " 0123456789";
  for (int k = 0; k < horas.size(); ++k) {
    const QString cuil = CuilDePrueba(k);
    cuiles << ConGuionesCuil(cuil);
    lineas << Linea(FormatoDJKOLT::Archivo007, {{"Cuiltitu", cuil},
                                                 {"CantHoras", horas.mid(k, 1)},
                                                 {"Sindicato", k % 2 ? "S" : "N"},
                                                 {"Conyuje", k % 2 ? "N" : "S"},
                                                 {"Estacivil", "7"}});
  }
  const Importe i = Importar(FormatoDJKOLT::Archivo007, lineas);
  ASSERT_TRUE(i.hecha) << i.mensaje.toStdString();
  for (int k = 0; k < horas.size(); ++k) {
    SCOPED_TRACE(horas.mid(k, 1).toStdString());
    const bool completa = horas[k] != ' ' && horas.mid(k, 1).toInt() > limite;
    EXPECT_EQ(EnNomina("CantidadHoras", cuiles[k]), completa ? "1" : "0");
    EXPECT_EQ(EnNomina("Sindicato <> 0", cuiles[k]), k % 2 ? "1" : "0");
    EXPECT_EQ(EnNomina("Conyuge <> 0", cuiles[k]), k % 2 ? "0" : "1");
    EXPECT_EQ(EnNomina("Monotributo <> 0 OR Incapacitado <> 0", cuiles[k]), "0");
    EXPECT_EQ(EnNomina("idEstadoCivil", cuiles[k]), "7");  // no such code in the list
  }
}

// Each row of the activity code's table, written in a .007 and in a .csv,
// gives the situation, condition and activity the row says.
TEST_F(FormatosAyudaImportacion, TheActivityCodeSplitsAsTheTableSays) {
  for (const FormatoDJKOLT formato : {FormatoDJKOLT::Archivo007, FormatoDJKOLT::Csv}) {
    for (const Fila &f : Tabla("codactiv")) {
      SCOPED_TRACE(f.join('|').toStdString());
      const Importe i = Importar(formato, {Linea(formato, {{"CodActiv", f[0]}})});
      ASSERT_TRUE(i.hecha) << i.mensaje.toStdString();
      const QString cuil = Cuiles().value(0);
      EXPECT_EQ(EnNomina("CodigodeSituacion || '|' || CodigodeCondicion || '|' || CodigodeActividad", cuil),
                f.mid(1).join('|'));
    }
  }
}

// Each row of field 32's table, at the ends of the periods it names and
// beside them: where the amount 150 of field 32 ends.
TEST_F(FormatosAyudaImportacion, FieldThirtyTwoEndsWhereTheTableSays) {
  const QList<Fila> filas = Tabla("remunera5");
  ASSERT_EQ(filas.size(), 4);
  const QRegularExpression tramo("(\\d{4}/\\d{2}) a\\s+(\\d{4}/\\d{2})");
  QList<std::pair<valores::Periodo, valores::Periodo>> tramos;
  for (auto m = tramo.globalMatch(filas[0][1]); m.hasNext();) {
    const auto t = m.next();
    tramos.append({*valores::Periodo::Leer(t.captured(1)), *valores::Periodo::Leer(t.captured(2))});
  }
  ASSERT_FALSE(tramos.isEmpty());
  const auto desde = QRegularExpression("desde (\\d{4}/\\d{2})").match(filas[2][1]);
  ASSERT_TRUE(desde.hasMatch());
  const auto hasta = QRegularExpression("hasta (\\d{4}/\\d{2})").match(filas[1][1]);
  ASSERT_TRUE(hasta.hasMatch());
  const valores::Periodo corte = *valores::Periodo::Leer(desde.captured(1));
  ASSERT_EQ(corte.Anterior()->Texto(), hasta.captured(1));
  const auto enTramo = [&](const valores::Periodo &p) {
    for (const auto &[a, b] : tramos)
      if (a <= p && p <= b) return true;
    return false;
  };
  std::set<QString> periodos{"2009/08", "2012/07", "2013/07", "2019/09", corte.Texto(), corte.Siguiente()->Texto()};
  for (const auto &[a, b] : tramos)
    for (const valores::Periodo &p : {a, b, *a.Anterior(), *b.Siguiente()}) periodos.insert(p.Texto());
  const QString afiliado = CuilDePrueba(0), otro = CuilDePrueba(1),
                chico = CuilDePrueba(2);
  for (const QString &texto : periodos) {
    SCOPED_TRACE(texto.toStdString());
    const valores::Periodo p = *valores::Periodo::Leer(texto);
    const bool es007Antes = p < corte;
    for (const FormatoDJKOLT formato : {FormatoDJKOLT::Archivo007, FormatoDJKOLT::Archivo008, FormatoDJKOLT::Csv}) {
      if (formato != FormatoDJKOLT::Archivo007 && texto != "2009/08" && texto != corte.Texto()) continue;
      const auto linea = [&](const QString &cuil, const char *sindicato, const char *monto) {
        return Linea(formato, {{"Cuiltitu", cuil}, {"Sindicato", sindicato}, {"CodActiv", "1149"},
                               {"CantHoras", "8"}, {"Remunera5", monto}});
      };
      const Importe i = Importar(formato, {linea(afiliado, "S", "150.00"), linea(otro, "N", "150.00"),
                                           linea(chico, "S", "0.50")}, texto);
      ASSERT_TRUE(i.hecha) << i.mensaje.toStdString();
      const auto aumento = [&](const QString &c) { return EnNomina("AumentoSalario", ConGuionesCuil(c), texto).toDouble(); };
      const auto quinta = [&](const QString &c) {
        return EnNomina("RemuneracionImponible5", ConGuionesCuil(c), texto).toDouble();
      };
      const double fijo = CalcularAportes().SacaImporteExtraordinario2008(texto, true);
      if (formato == FormatoDJKOLT::Archivo007 && es007Antes && enTramo(p)) {
        EXPECT_EQ(aumento(afiliado), 150);
        EXPECT_EQ(aumento(otro), fijo);
        EXPECT_EQ(aumento(chico), fijo);
        EXPECT_EQ(quinta(afiliado), 0);
      } else if (formato == FormatoDJKOLT::Archivo007 && es007Antes) {
        for (const QString &c : {afiliado, otro}) {
          EXPECT_NE(aumento(c), 150) << c.toStdString();
          EXPECT_EQ(quinta(c), 0) << c.toStdString();
        }
      } else {
        EXPECT_EQ(quinta(afiliado), 150) << int(formato);
        EXPECT_EQ(quinta(otro), 150) << int(formato);
      }
    }
  }
}

// Each row of the computation's table: the additional contribution and the
// fund code stored for the fund code and activity code it gives.
TEST_F(FormatosAyudaImportacion, TheComputationChangesWhatTheTableSays) {
  for (const Fila &f : Tabla("recalculo")) {
    SCOPED_TRACE(f.join('|').toStdString());
    const Importe i = Importar(FormatoDJKOLT::Archivo007, {Linea(FormatoDJKOLT::Archivo007, {{"Cod_Os", f[0]},
                                                                                             {"CodActiv", f[1]},
                                                                                             {"ImpAdic_OS", "100.00"}})});
    ASSERT_TRUE(i.hecha) << i.mensaje.toStdString();
    const QString cuil = Cuiles().value(0);
    EXPECT_EQ(EnNomina("printf('%.2f', AporteAdicionaldeOS)", cuil), f[2]);
    EXPECT_EQ(EnNomina("CodigodeObraSocial", cuil), f[3]);
  }
}

// The page's lists of codes are the program's own, whole.
TEST_F(FormatosAyudaImportacion, TheCodesAreThoseOfTheProgramsLists) {
  const struct {
    const char *tabla, *sql;
  } listas[] = {
      {"codigos-estadocivil", "SELECT idEstadoCivil || '|' || Nombre FROM PM_EstadoCivil ORDER BY idEstadoCivil"},
      {"codigos-parentesco",
       "SELECT idParentesco || '|' || Nombre FROM PM_Parentesco WHERE idParentesco > 0 ORDER BY idParentesco"},
      {"codigos-nacionalidad",
       "SELECT idNacionalidad || '|' || Nombre FROM PM_Nacionalidad ORDER BY idNacionalidad"},
  };
  for (const auto &l : listas) {
    QStringList pagina;
    for (const Fila &f : Tabla(l.tabla)) pagina << f.join('|');
    EXPECT_EQ(pagina, prueba::Columna(programa.base(), l.sql)) << l.tabla;
  }
}

// The messages the page quotes of an import are the import's, whole; the
// note it quotes is the window's.
TEST_F(FormatosAyudaImportacion, TheImportsMessagesAreQuotedWhole) {
  const QString texto = Texto(pagina);
  const auto cita = [&](const QString &mensaje) {
    EXPECT_TRUE(texto.contains("\"" + mensaje + "\"")) << "the page does not quote\n" << mensaje.toStdString();
  };
  const QString ejemplo = Linea(FormatoDJKOLT::Archivo007, {});
  const QString cuil = ejemplo.left(11);
  QString repetida = cuil;
  repetida[10] = QChar('0' + (cuil[10].unicode() - '0' + 1) % 10);
  const QStringList archivos[] = {
      {Linea(FormatoDJKOLT::Archivo007, {{"Cuiltitu", CuilDePrueba(5)}}), ejemplo, ejemplo},
      {ejemplo, Linea(FormatoDJKOLT::Archivo007, {{"Cuiltitu", CuilDePrueba(0)}, {"Estacivil", "S"}})},
      {Linea(FormatoDJKOLT::Archivo007, {{"Cuiltitu", repetida}})},
  };
  for (const QStringList &lineas : archivos) {
    const Importe i = Importar(FormatoDJKOLT::Archivo007, lineas);
    ASSERT_FALSE(i.hecha);
    cita(i.mensaje);
  }
  Importe csv = Importar(FormatoDJKOLT::Csv, {Linea(FormatoDJKOLT::Csv, {{"CantFAMI", "40000"}})});
  ASSERT_FALSE(csv.hecha);
  cita(csv.mensaje);
  csv = Importar(FormatoDJKOLT::Csv, {});
  ASSERT_FALSE(csv.hecha);
  cita(csv.mensaje);
  cita(QString::fromUtf8(fondo::kNoExisteArchivo));
  cita(QString::fromUtf8(fondo::kArchivoCambiado));

  // A folder chosen as the file, in both imports, named as the page names it.
  const QString dir = trabajo.archivo("DJKOLT.007");
  ASSERT_TRUE(QDir().mkdir(dir));
  CalcularAportes calc;
  try {
    fondo::ImportarNomina(gSvrDatos(), {kCuitImportacion, "2019/10", 0}, FormatoDJKOLT::Archivo007, dir, calc);
    ADD_FAILURE() << "a folder was imported";
  } catch (const fondo::FallaImportacion &e) {
    cita(QString(e.Description).replace(dir, "/home/ana/DJKOLT.007"));
  }
  const QString tasijp = trabajo.archivo("TASIJP.TXT");
  ASSERT_TRUE(QDir().mkdir(tasijp));
  try {
    archivo_afip::LeerArchivoSicoss(tasijp);
    ADD_FAILURE() << "a folder was read";
  } catch (const db::DbError &e) {
    cita(QString(e.Description).replace(tasijp, "/home/ana/TASIJP.TXT"));
  }

  FrmImportarDJXXX ventana(gSvrDatos(), ContextoDJ{});
  cita(ventana.Label2->text().simplified());
}

// A new employee of the tax agency's file gets what the page says: a full
// day, union member, not self-employed, flagged as imported with data to
// complete; one already in the roster keeps its day and its membership.
TEST_F(FormatosAyudaImportacion, ANewEmployeeOfTheTaxAgencysFileGetsWhatThePageSays) {
  const QString texto = Texto(pagina);
  const QString sicoss = texto.mid(texto.indexOf("El archivo SICOSS que se importa"));
  for (const char *frase : {"jornada completa", "afiliado al sindicato", "no monotributista",
                            "marcado como importado con datos por completar", "conserva todo lo demás (su "
                                                                              "jornada, su afiliación"})
    EXPECT_TRUE(sicoss.contains(QString::fromUtf8(frase))) << frase;
  Declaracion("2019/10");
  const QString nuevo = ConGuionesCuil(CuilDePrueba(0)), viejo = ConGuionesCuil(CuilDePrueba(1));
  prueba::Ejecutar(programa.base(), QString("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, "
                                            "CantidadHoras, Sindicato, Monotributo, ControlImportacionAFIP) VALUES "
                                            "('%1', '2019/10', 0, '%2', 'VIEJO', 0, 0, 0, 0);")
                                        .arg(kCuitImportacion, viejo));
  // Lines of the union's activity, laid out as the page's table says.
  QByteArray contenido;
  for (const QString &cuil : {nuevo, viejo}) {
    QString l(463, ' ');
    for (const Fila &f : Tabla("sicoss")) {
      const QString valor = f[2] == "CUIL" ? QString(cuil).remove('-') : f[2] == "Nombre" ? "EMPLEADO" : QString();
      if (f[2] == "CodigodeActividad") l.replace(f[0].toInt() - 1, 3, "049");
      if (!valor.isEmpty()) l.replace(f[0].toInt() - 1, valor.size(), valor);
    }
    contenido += texto::AWindows1252(l) + "\r\n";
  }
  CalcularAportes calc;
  archivo_afip::ImportarSicoss(gSvrDatos(), kCuitImportacion, "2019/10", 0,
                               archivo_afip::LeerContenidoSicoss(contenido, "TASIJP.TXT"), calc);
  const QString columnas = "CantidadHoras || '|' || (Sindicato <> 0) || '|' || (Monotributo <> 0) || '|' || "
                           "(ControlImportacionAFIP <> 0)";
  EXPECT_EQ(EnNomina(columnas, nuevo), "1|1|0|1");
  EXPECT_EQ(EnNomina(columnas, viejo), "0|0|0|0");
}

}  // namespace
