#include "BaseAFIP.h"
#include "core/SvrDatos.h"
#include "payroll_files/ArchivoAFIP.h"
#include "platform/db/Ado.h"
#include "tests/support/LimiteArchivo.h"
#include "tests/support/ProgresoVisto.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace archivo_afip;

namespace prueba {
namespace {

class ArchivoAFIPTest : public BaseAFIP {
 protected:
  ResultadoExportacion Exportar(const QString &periodo = "2019/10", quint8 secuencia = 0,
                               progreso::Progreso *avance = nullptr) {
    return ExportarArchivoAFIP(gSvrDatos(), kEmpresa, periodo, secuencia, ruta, avance);
  }
  // The message of an export that must not write the file, and whether it
  // goes without an icon; a failure of the test when it writes.
  struct Rechazo {
    QString mensaje;
    bool sinIcono = false;
  };
  Rechazo Rechazada(const std::function<void()> &exportar) {
    try {
      exportar();
      ADD_FAILURE() << "the file was written";
      return {};
    } catch (const db::DbError &e) {
      return {e.Description, e.SinIcono};
    }
  }
  Rechazo Rechazada() {
    return Rechazada([this] { Exportar(); });
  }
  // The file an export of `filas` rows writes, cut at each LF.
  QList<QByteArray> LineasEscritas(long filas) {
    EXPECT_EQ(Exportar().filas, filas);
    return Contenido(ruta).split('\n');
  }
  // The export with the disk refusing the file past `bytes` (a file size
  // limit, which holds for every user).
  Rechazo RechazadaHasta(rlim_t bytes) {
    const LimiteArchivo limite(bytes);
    EXPECT_TRUE(limite.Puesto()) << errno;
    return Rechazada();
  }
  // The message that names the values that do not fit: its head, then one
  // line per value.
  QString NoCaben(const QStringList &fuera) const {
    return "No se escribió el archivo " + ruta +
           ": estos valores no caben en su campo de la línea de 463 caracteres. Corríjalos en la "
           "nómina y vuelva a exportar.\r" + fuera.join('\r');
  }
  // A declaration of 2019/10 with `filas` employees, each with a total of
  // 1000 but the last, with `ultimo`.
  void NominaLarga(int filas, const char *ultimo = "1000") {
    Declaracion("2019/10", 0);
    Sql(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CodigodeObraSocial, "
                "RemuneracionTotal) SELECT '%2', '2019/10', 0, printf('20-%08d-1', i), 'EMPLEADO ' || i, "
                "'104356', CASE WHEN i = %1 THEN %3 ELSE 1000 END FROM n;")
            .arg(filas)
            .arg(kEmpresa, ultimo));
  }
  QString ruta = trabajo.archivo("TASIJP.TXT");
};

// Every column of the line set: its bytes are written out below.
const char *const kColumnas =
    "Nombre, Conyuge, CantidaddeHijos, CodigodeSituacion, CodigodeCondicion, CodigodeActividad, "
    "AF_ProvinciaLocalidad, AF_CodigodeZona, AF_PorcentajedeAporteAdicionalSS, CodigodeModalidad, "
    "CodigodeObraSocial, CantidaddeAdherentes, RemuneracionTotal, AF_RemuneracionImponibleAportes, "
    "AF_AsignacionesFamiliaresPagadas, AF_ImporteAporteVoluntario, AporteAdicionaldeOS, "
    "AF_ImporteExcedentesAportesSS, AF_ImporteExcedentesAportesOS, "
    "AF_RemuneracionImponibleContribuciones, AF_Remuneracionimponible3, RemuneracionImponible4, "
    "AF_CodigodeSiniestrado, AF_TipoEmpresa, AF_ImporteAdicionalOS, AF_Regimen, AF_Situacion1, "
    "AF_Dia1, AF_Situacion2, AF_Dia2, AF_Situacion3, AF_Dia3, AF_SueldoAdic, AF_SAC, AF_HsExtra, "
    "AF_ZonaD, AF_Vacaciones, AF_DiasTrabajados, RemuneracionImponible5, AF_MarcaConvencionado, "
    "Remuneracionimponible6, AF_TipoOperacion, AF_Adicionales, AF_Premios, AF_Rem788_05, "
    "AF_Remuneracion7, AF_CantidadHorasExtras, AF_ConceptoNoRemunerativo, AF_Maternidad, "
    "AF_RetificaRemuneracion, AF_Remuneracion9, AF_RemumeracionTareaDiferencial, "
    "AF_HorasTrabajadas";
const char *const kValores =
    "'PEÑA JUAN CARLOS', -1, 2, 1, 1, 49, 9001, '09', 3, 8, '104356', 1, 1234.567, 1000.5, 12.3, "
    "0, 2.675, 1.005, NULL, 999999999.99, 3.3, 1234.5, 7, 1, 4.4, 1, 1, 15, -1, 0, 5, 30, 10, 20, "
    "30.25, 0.5, 100, 30, 500, -1, 6.06, 2, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 160";

QByteArray LineaEsperada() {
  QByteArray l;
  l += "20123456783";                                          // 1 CUIL
  l += QByteArray("PE\xD1" "A JUAN CARLOS") + QByteArray(14, ' ');  // 12 name, 30 bytes
  l += "T";                                                    // 42 spouse
  l += "02" "01" "01" "049";                                   // 43 children .. activity
  l += "05";                                                   // 52 the locality's zone
  l += "00003" "008" "104356" "01";                            // 54 .. 68
  l += "000001234.57" "000001000.50";                          // 70, 82
  l += "000012.30" "000000.00" "000002.68" "000001.01" "000000.00";  // 94 .. 130
  l += QByteArray("C\xD3RDOBA - CAPITAL") + QByteArray(33, ' ');  // 139 locality, 50 bytes
  l += "999999999.99" "000000003.30" "000001234.50";           // 189, 201, 213
  l += "07";                                                   // 225
  l += "F" "     0.00";                                        // 227 .. 236 constants
  l += "1" "000004.40" "1";                                    // 237, 238, 247
  l += "01" "15" "  " "00" "05" "30";                          // 248 .. 259 situations, days
  l += "000000010.00" "000000020.00" "000000030.25" "000000000.50" "000000100.00";  // 260 .. 308
  l += "000030.00";                                            // 320 days as an amount
  l += "000000500.00";                                         // 329
  l += "0";                                                    // 341 agreement mark set
  l += "000000006.06";                                         // 342
  l += "1";                                                    // 354 operation type 2
  l += "000000007.00" "000000008.00" "000000009.00" "000000011.00";  // 355 .. 391
  l += "012";                                                  // 403
  l += "000000013.00" "000000014.00" "000015.00" "000000016.00" "000017.00";  // 406 .. 451
  l += "160" "1";                                              // 460, 463
  return l;
}

TEST_F(ArchivoAFIPTest, LineaDoradaConCadaCampo) {
  Sql("INSERT INTO AF_LocalidadesGeograficas (idLocalidadesGeograficas, Desde, Hasta, "
      "ProvinciaLocalidad, CodigodeZona) VALUES (9001, '000000', '999999', 'CÓRDOBA - CAPITAL', '05');");
  Empleado("2019/10", 0, "20-12345678-3", kColumnas, kValores);
  const ResultadoExportacion r = Exportar();
  EXPECT_EQ(r.filas, 1);
  const QByteArray leido = Contenido(ruta);  // a fresh QFile
  const QByteArray esperada = LineaEsperada();
  ASSERT_EQ(esperada.size(), 463);
  ASSERT_EQ(leido, esperada + "\r\n");
  // The named positions (1-based).
  auto en = [&](int posicion, int ancho) { return leido.mid(posicion - 1, ancho); };
  EXPECT_EQ(en(42, 1), "T");
  EXPECT_EQ(en(52, 2), "05");  // from the locality table, not the row's own zone "09"
  EXPECT_EQ(en(227, 10), "F     0.00");
  EXPECT_EQ(en(341, 1), "0");
  EXPECT_EQ(en(354, 1), "1");
  EXPECT_EQ(en(463, 1), "1");
}

TEST_F(ArchivoAFIPTest, CadaLineaTiene463BytesYTerminaEnCRLF) {
  // Unmarked flags, a missing name, no locality (0 is "Sin especificar"
  // without a zone; 777777 is in no table) and a long name.
  Empleado("2019/10", 0, "20-00000001-1", "CodigodeObraSocial, AF_ProvinciaLocalidad, Conyuge",
           "'104356', 0, 0");
  Empleado("2019/10", 0, "20-00000002-1", "CodigodeObraSocial, AF_ProvinciaLocalidad, Nombre",
           "'000208', 777777, 'UN NOMBRE DE MÁS DE TREINTA CARACTERES DE LARGO'");
  Empleado("2019/10", 0, "20-00000003-1", "CodigodeObraSocial, Nombre", "'104356', 'ÑOÑO'");
  ASSERT_EQ(Exportar().filas, 3);
  const QList<QByteArray> lineas = Contenido(ruta).split('\n');
  ASSERT_EQ(lineas.size(), 4);
  EXPECT_TRUE(lineas.last().isEmpty());  // the last line ends with CR LF too
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(lineas[i].size(), 464);
    EXPECT_TRUE(lineas[i].endsWith('\r'));
    EXPECT_EQ(lineas[i].mid(341 - 1, 1), "1");  // the agreement mark not set
    EXPECT_EQ(lineas[i].mid(354 - 1, 1), "0");  // no operation type
    EXPECT_EQ(lineas[i].mid(42 - 1, 1), "F");
    EXPECT_EQ(lineas[i].mid(252 - 1, 6), "000000");  // missing situations are 00
  }
  const QByteArray &sinEspecificar = lineas[0], &sinLocalidad = lineas[1], &nono = lineas[2];
  EXPECT_EQ(sinEspecificar.left(11), "20000000011");
  EXPECT_EQ(sinEspecificar.mid(11, 30), QByteArray(30, ' '));
  EXPECT_EQ(sinEspecificar.mid(51, 2), "01");
  EXPECT_EQ(sinEspecificar.mid(138, 50), "Sin especificar" + QByteArray(35, ' '));
  EXPECT_EQ(sinLocalidad.mid(51, 2), "01");
  EXPECT_EQ(sinLocalidad.mid(138, 50), QByteArray(50, ' '));
  EXPECT_EQ(sinLocalidad.mid(11, 30), QByteArray("UN NOMBRE DE M\xC1S DE TREINTA CA"));
  EXPECT_EQ(nono.mid(11, 30), QByteArray("\xD1O\xD1O") + QByteArray(26, ' '));
  // Stored zones stay as they were: the default zone is the file's only.
  EXPECT_TRUE(EnBase("SELECT AF_CodigodeZona FROM Empleados WHERE CUIL = '20-00000002-1'").isNull());
}

TEST_F(ArchivoAFIPTest, LosControlesDeUnValorSeEscribenComoBlancosYLosCamposVaciosQuedanEnCeros) {
  // A name holding a tab, a CR, an LF and a byte the code page leaves
  // undefined, between rows whose amounts are all empty: every control is
  // a blank, and no row's fields change the next one's.
  Empleado("2019/10", 0, "20-00000001-1", "CodigodeObraSocial, Nombre", "'104356', 'UNO'");
  Empleado("2019/10", 0, "20-00000002-1", "CodigodeObraSocial, Nombre, RemuneracionTotal",
           "'104356', 'A' || char(9) || 'B' || char(13) || 'C' || char(10) || 'D' || char(129) || 'E', 1234.5");
  Empleado("2019/10", 0, "20-00000003-1", "CodigodeObraSocial, Nombre", "'104356', 'TRES'");
  const QList<QByteArray> lineas = LineasEscritas(3);
  ASSERT_EQ(lineas.size(), 4);
  const QByteArray nombres[] = {"UNO", "A B C D E", "TRES"};
  const QByteArray totales[] = {"000000000.00", "000001234.50", "000000000.00"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(lineas[i].size(), 464);
    EXPECT_EQ(lineas[i].mid(11, 30), nombres[i] + QByteArray(30 - nombres[i].size(), ' '));
    EXPECT_EQ(lineas[i].mid(69, 12), totales[i]);
    EXPECT_EQ(lineas[i].mid(42, 2), "00");  // no children
    EXPECT_EQ(lineas[i].mid(81, 12), "000000000.00");
  }
  EXPECT_EQ(lineas[0].mid(41), lineas[2].mid(41));  // past the name, the two empty rows alike
}

TEST_F(ArchivoAFIPTest, ValoresQueNoCabenNoEscribenNadaYNombranAlEmpleado) {
  struct Caso {
    const char *columnas, *valores, *campo;
  } casos[] = {
      {"RemuneracionTotal", "1000000000", "RemuneracionTotal (posición 70, 12 caracteres): \"1000000000.00\""},
      {"AporteAdicionaldeOS", "1000000", "AporteAdicionaldeOS (posición 112, 9 caracteres): \"1000000.00\""},
      {"AF_DiasTrabajados", "-1", "AF_DiasTrabajados (posición 320, 9 caracteres): \"-000001.00\""},
      {"AF_SAC", "-0.5", "AF_SAC (posición 272, 12 caracteres): \"-000000000.50\""},
      {"CodigodeActividad", "1049", "CodigodeActividad (posición 49, 3 caracteres): \"1049\""},
      {"AF_Situacion1", "-1", "AF_Situacion1 (posición 248, 2 caracteres): \"-01\""},
      {"CodigodeObraSocial", "'10435'", "CodigodeObraSocial (posición 62, 6 caracteres): \"10435\""},
      {"CodigodeObraSocial", "NULL", "CodigodeObraSocial (posición 62, 6 caracteres): \"\""},
  };
  QFile::remove(ruta);
  ASSERT_TRUE(Escribir(ruta, "ANTERIOR\r\n"));
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.campo);
    Sql("DELETE FROM Empleados;");
    Empleado("2019/10", 0, "20-00000001-1", "Nombre, CodigodeObraSocial", "'PERÉZ ANA', '104356'");
    const bool obraSocial = QString(c.columnas) == "CodigodeObraSocial";
    Empleado("2019/10", 0, "20-00000002-1",
             obraSocial ? QString("Nombre, CodigodeObraSocial")
                        : QString("Nombre, CodigodeObraSocial, ") + c.columnas,
             obraSocial ? QString("'GÓMEZ LUIS', ") + c.valores
                        : QString("'GÓMEZ LUIS', '104356', ") + c.valores);
    const Rechazo r = Rechazada();
    EXPECT_EQ(r.mensaje, NoCaben({QString("20-00000002-1 GÓMEZ LUIS: ") + c.campo}));
    EXPECT_FALSE(r.sinIcono);
    EXPECT_EQ(Contenido(ruta), "ANTERIOR\r\n");
  }
  // A CUIL that is not of 13 characters.
  Sql("DELETE FROM Empleados;");
  Empleado("2019/10", 0, "20123456783", "CodigodeObraSocial", "'104356'");
  const Rechazo r = Rechazada();
  EXPECT_TRUE(r.mensaje.startsWith(NoCaben({"20123456783: CUIL (posición 1, 11 caracteres)"})))
      << r.mensaje.toStdString();
  EXPECT_EQ(r.mensaje.count('\r'), 1);
  EXPECT_EQ(Contenido(ruta), "ANTERIOR\r\n");
}

// More values that do not fit than a message can list: the first thirty,
// then how many more.
TEST_F(ArchivoAFIPTest, MasValoresQueNoCabenDeLosQueSeNombranSeCuentan) {
  NominaLarga(32);
  Sql("UPDATE Empleados SET RemuneracionTotal = 1000000000;");
  ASSERT_TRUE(Escribir(ruta, "ANTERIOR\r\n"));
  const QStringList lineas = Rechazada().mensaje.split('\r');
  ASSERT_EQ(lineas.size(), 1 + kMaximoFuera + 1);
  for (int i = 1; i <= kMaximoFuera; ++i)
    EXPECT_TRUE(lineas[i].contains(": RemuneracionTotal (posición 70, 12 caracteres)")) << lineas[i].toStdString();
  EXPECT_EQ(lineas.last(), "... y 2 valores más.");
  EXPECT_EQ(Contenido(ruta), "ANTERIOR\r\n");
}

// A roster of many lines is written as it is built, a few hundred KiB at a
// time: a value that does not fit after much of the file was written, or a
// disk that refuses a later piece, still leaves the old file whole and no
// other file beside it.
TEST_F(ArchivoAFIPTest, NominaLargaSeEscribeEnTramosYUnaFallaTardiaNoDejaNada) {
  constexpr int kFilas = 3000;  // about 1.4 MB of lines
  NominaLarga(kFilas, "1000000000");
  ASSERT_TRUE(Escribir(ruta, "ANTERIOR\r\n"));
  auto soloElArchivo = [&] { return QDir(trabajo.ruta()).entryList(QDir::Files) == QStringList{"TASIJP.TXT"}; };

  // The last employee's total does not fit.
  EXPECT_EQ(Rechazada().mensaje,
            NoCaben({QString("20-%1-1 EMPLEADO %2: RemuneracionTotal (posición 70, 12 caracteres): "
                             "\"1000000000.00\"")
                         .arg(kFilas, 8, 10, QChar('0'))
                         .arg(kFilas)}));
  EXPECT_EQ(Contenido(ruta), "ANTERIOR\r\n");
  EXPECT_TRUE(soloElArchivo());
  // A disk that refuses the file half-way stops the writing, not the
  // checking: the value that does not fit is still the one named.
  EXPECT_EQ(RechazadaHasta(500000).mensaje.left(NoCaben({}).size()), NoCaben({}));
  EXPECT_EQ(Contenido(ruta), "ANTERIOR\r\n");
  EXPECT_TRUE(soloElArchivo());

  // Corrected, the disk refuses the file once half a megabyte is written.
  Sql("UPDATE Empleados SET RemuneracionTotal = 1000;");
  EXPECT_TRUE(RechazadaHasta(500000).mensaje.startsWith("No se pudo escribir el archivo \"" + ruta + "\": "));
  EXPECT_EQ(Contenido(ruta), "ANTERIOR\r\n");
  EXPECT_TRUE(soloElArchivo());

  // Then written whole, every line in its place.
  EXPECT_EQ(Exportar().filas, kFilas);
  const QByteArray contenido = Contenido(ruta);
  ASSERT_EQ(contenido.size(), kFilas * 465);
  for (int i : {0, 563, 564, kFilas - 1}) {
    SCOPED_TRACE(i);
    const QByteArray l = contenido.mid(i * 465, 465);
    EXPECT_TRUE(l.endsWith("1\r\n"));
    EXPECT_EQ(l.left(11), QString("20%1").arg(i + 1, 8, 10, QChar('0')).toLatin1() + "1");
  }
  EXPECT_TRUE(soloElArchivo());
}

// The bytes the process holds open in files of `carpeta`, named or not (a
// temporary file may have no name until it takes the target's).
qint64 BytesAbiertosEn(const QString &carpeta) {
  qint64 bytes = 0;
  const QString prefijo = QDir(carpeta).canonicalPath() + '/';
  for (const QFileInfo &fd : QDir("/proc/self/fd").entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
    if (!fd.symLinkTarget().startsWith(prefijo)) continue;
    struct stat st {};
    if (::stat(QFile::encodeName(fd.filePath()).constData(), &st) == 0 && S_ISREG(st.st_mode)) bytes += st.st_size;
  }
  return bytes;
}

// The lines reach the disk while the roster is still being read: seen from
// the export's progress, before the last row a file the export holds open
// beside the target already holds lines and grows piece by piece, while the
// target itself appears only once the file is whole.
TEST_F(ArchivoAFIPTest, LaExportacionEscribeEnTramosAntesDeLaUltimaFila) {
  constexpr int kFilas = 3000;  // about 1.4 MB of lines
  NominaLarga(kFilas);
  QList<qint64> aparte;  // the bytes beside the target, after each row but the last
  bool destinoAntes = false;
  ProgresoVisto visto;
  visto.alValor = [&](long fila) {
    if (fila == 0 || fila >= kFilas) return;
    if (QFileInfo::exists(ruta)) destinoAntes = true;
    aparte << BytesAbiertosEn(trabajo.ruta());
  };
  const ResultadoExportacion r = ExportarArchivoAFIP(gSvrDatos(), kEmpresa, "2019/10", 0, ruta, &visto);
  ASSERT_EQ(r.filas, kFilas);
  ASSERT_EQ(aparte.size(), kFilas - 1);
  const qint64 largo = qint64(kFilas) * (kLargoRegistro + 2);
  EXPECT_EQ(QFileInfo(ruta).size(), largo);
  EXPECT_FALSE(destinoAntes) << "the target appeared before it was whole";
  EXPECT_GT(aparte.last(), 0) << "nothing was written before the last row";
  EXPECT_LT(aparte.last(), largo);
  QList<qint64> tramos = aparte;  // the sizes it went through, in order
  tramos.erase(std::unique(tramos.begin(), tramos.end()), tramos.end());
  EXPECT_TRUE(std::is_sorted(tramos.begin(), tramos.end()));
  EXPECT_GE(tramos.size(), 3) << "written in one piece, not several";
  EXPECT_EQ(QDir(trabajo.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"TASIJP.TXT"});
}

// The roster is read row by row as its lines are written: a stored value
// that does not read as its column's type, met after much of the file was
// written, stops the export with the engine's message, and the old file
// stays whole with no other file beside it.
TEST_F(ArchivoAFIPTest, UnValorIlegibleAlFinalDeUnaNominaLargaNoDejaNada) {
  constexpr int kFilas = 3000;  // past the first piece written to disk
  Declaracion("2019/10", 0);
  Sql(QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
              "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CodigodeObraSocial, "
              "CantidaddeHijos) SELECT '%2', '2019/10', 0, printf('20-%08d-1', i), 'EMPLEADO ' || i, "
              "'104356', CASE WHEN i = %1 THEN 'DOS' ELSE 1 END FROM n;")
          .arg(kFilas)
          .arg(kEmpresa));
  ASSERT_TRUE(Escribir(ruta, "ANTERIOR\r\n"));
  QString error;
  try {
    Exportar();
  } catch (const db::DbError &e) {
    error = e.Description;
  }
  EXPECT_TRUE(error.contains("'DOS'") && error.contains("CantidaddeHijos")) << error.toStdString();
  EXPECT_EQ(Contenido(ruta), "ANTERIOR\r\n");
  EXPECT_EQ(QDir(trabajo.ruta()).entryList(QDir::Files), QStringList{"TASIJP.TXT"});
  EXPECT_EQ(gSvrDatos().State(), db::adStateClosed);

  // Corrected, the file is written whole.
  Sql("UPDATE Empleados SET CantidaddeHijos = 2;");
  const ResultadoExportacion r = Exportar();
  EXPECT_EQ(r.filas, kFilas);
  EXPECT_EQ(Contenido(ruta).size(), kFilas * 465);
  EXPECT_EQ(gSvrDatos().State(), db::adStateClosed);
}

TEST_F(ArchivoAFIPTest, SinEmpleadosOCarpetaSinPermisoElArchivoQuedaComoEstaba) {
  ASSERT_TRUE(Escribir(ruta, "ANTERIOR\r\n"));
  Rechazo r = Rechazada();
  EXPECT_EQ(r.mensaje, "No existen Empleados para Exportar");
  EXPECT_TRUE(r.sinIcono);
  EXPECT_EQ(Contenido(ruta), "ANTERIOR\r\n");

  Empleado("2019/10", 0, "20-00000001-1", "CodigodeObraSocial", "'104356'");
  // The disk refuses the write half-way: nothing of the new file stays, the
  // old one is whole, and the message says so.
  r = RechazadaHasta(100);
  EXPECT_TRUE(r.mensaje.startsWith("No se pudo escribir el archivo \"" + ruta + "\": ")) << r.mensaje.toStdString();
  EXPECT_TRUE(r.mensaje.endsWith(" El archivo anterior, si lo había, quedó como estaba.")) << r.mensaje.toStdString();
  EXPECT_FALSE(r.sinIcono);
  EXPECT_EQ(Contenido(ruta), "ANTERIOR\r\n");
  EXPECT_EQ(QDir(trabajo.ruta()).entryList(QDir::Files), QStringList{"TASIJP.TXT"});

  // A folder the user may not write in (the superuser may).
  if (geteuid() != 0) {
    QFile::setPermissions(trabajo.ruta(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    r = Rechazada();
    QFile::setPermissions(trabajo.ruta(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(r.mensaje.startsWith("No se pudo escribir el archivo")) << r.mensaje.toStdString();
    EXPECT_EQ(Contenido(ruta), "ANTERIOR\r\n");
  }

  // A missing folder.
  r = Rechazada([this] { ExportarArchivoAFIP(gSvrDatos(), kEmpresa, "2019/10", 0, trabajo.archivo("no/hay/TASIJP.TXT")); });
  EXPECT_TRUE(r.mensaje.startsWith("No se pudo escribir el archivo")) << r.mensaje.toStdString();

  // Exported again: the file is replaced whole.
  EXPECT_EQ(Exportar().filas, 1);
  EXPECT_EQ(Contenido(ruta).size(), 465);
}

// The export tells the count of rows once they are counted, then moves the
// bar one step per line, every row checked also once a value did not fit;
// the bar is left full for the form. An empty roster tells nothing.
TEST_F(ArchivoAFIPTest, LaExportacionCuentaSusFilasYAvanzaUnaPorLinea) {
  struct Caso {
    const char *nombre;
    int filas;
    bool noCabe;  // the second employee's total does not fit
    bool escrito;
    const char *reportes;
  } casos[] = {
      {"vacía", 0, false, false, ""},
      {"exportada", 3, false, true, "Cantidad 3, Total 4, Valor 1..3"},
      {"no cabe", 3, true, false, "Cantidad 3, Total 4, Valor 1..3"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Sql("DELETE FROM Empleados;");
    for (int i = 1; i <= c.filas; ++i)
      Empleado("2019/10", 0, QString("20-%1-1").arg(i, 8, 10, QChar('0')), "CodigodeObraSocial, RemuneracionTotal",
               QString("'104356', %1").arg(c.noCabe && i == 2 ? "1000000000" : "1000"));
    ProgresoVisto avance;
    bool escrito = true;
    try {
      Exportar("2019/10", 0, &avance);
    } catch (const db::DbError &) {
      escrito = false;
    }
    EXPECT_EQ(escrito, c.escrito);
    EXPECT_EQ(avance.Resumen(), c.reportes);
  }
}

}  // namespace
}  // namespace prueba
