// The fund readers on unusual and hostile files: the leading number, the
// .csv header, Ctrl-Z, the longest line, and files that are not regular
// files or never end, read in a child bounded in time and memory.
#include "ArchivosDJKOLT.h"
#include "payroll_files/LectoresDJKOLT.h"
#include "tests/support/Acotado.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <QFile>
#include <QStringList>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace fondo;

namespace prueba {
namespace {

enum class Lector { A007, A008, Csv, Familiares };

// What a reader gives: its error, or per row "line:activity:document:adherents"
// (a family row: "line:document").
QString Resumen(Lector lector, const QString &ruta) {
  QStringList filas;
  const QString error = MensajeDe([&] {
    if (lector == Lector::Familiares) {
      for (const auto &f : LeerFamiliares007(ruta)) filas << QString("%1:%2").arg(f.linea).arg(f.NroDoc);
      return;
    }
    const NominaDJKOLT r = lector == Lector::A007   ? LeerArchivo007(ruta)
                           : lector == Lector::A008 ? LeerArchivo008(ruta)
                                                    : LeerArchivoCsv(ruta);
    for (const auto &f : r)
      filas << QString("%1:%2:%3:%4").arg(f.linea).arg(f.CodActiv).arg(f.NroDoc).arg(f.Adherentes);
  });
  return error.isEmpty() ? filas.join(' ') : error;
}

QString NoEsTexto(int linea, int codigo) {
  return QString("Línea %1: la línea tiene caracteres que no son texto (código %2); el archivo no es "
                 "un archivo de nómina: elija el archivo DJKOLT que entrega el sistema de liquidación.")
      .arg(linea)
      .arg(codigo);
}
// A Ctrl-Z before the end is named as the old end-of-file mark.
QString CtrlZ(int linea) {
  return QString("Línea %1: la línea tiene el carácter de fin de archivo Ctrl-Z (código 26) antes del final "
                 "del archivo: bórrelo con un editor de texto y vuelva a importarlo.")
      .arg(linea);
}
QString Larga(int linea) {
  return QString("Línea %1: la línea tiene más de 4096 caracteres; el archivo no es un archivo de "
                 "nómina: elija el archivo DJKOLT que entrega el sistema de liquidación.")
      .arg(linea);
}
const QString kTipoFila2 =
    "Línea 2: el campo 1 (tipo de fila) no es un número; el archivo no tiene el formato esperado: compruebe "
    "el formato elegido (DJKOLT.007, DJKOLT.008 o DJKOLT.csv).";

TEST(LectoresHostiles, NumeroInicialCabeceraCtrlZYLargoDeLinea) {
  Empleado e;
  Empleado exponente;
  exponente.actividad = "1E2 ";
  Empleado minuscula;
  minuscula.actividad = "1e2";
  QList<QByteArray> csvDoc = CamposCsv(e);
  csvDoc[3] = "1e5";
  csvDoc[20] = "2E1";
  const QByteArray linea = Linea007(e), fila = FilaCsv(CamposCsv(e));
  const QByteArray cabecera = kCabeceraCsv;
  const QString uno = "1:1149:22222222:1";

  struct Caso {
    const char *que;
    Lector lector;
    QByteArray bytes;
    QString esperado;
  } casos[] = {
      // The leading number stops at the first other character.
      {"actividad 1E2 en .007", Lector::A007, Unir({Linea007(exponente)}), "1:0001:22222222:1"},
      {"actividad 1e2 en .008", Lector::A008, Unir({Linea008(minuscula)}), "1:0001:22222222:1"},
      {"documento 1e5 y adherentes 2E1 en .csv", Lector::Csv, Unir({cabecera, FilaCsv(csvDoc)}),
       "2:1149:1:2"},
      // The .csv header is the first line, even an empty one.
      {"cabecera vacía y otra cabecera", Lector::Csv, Unir({"", "CUIL;TIPO", fila}), kTipoFila2},
      {"cabecera vacía y una fila", Lector::Csv, Unir({"", fila}), "2:1149:22222222:1"},
      {"cabecera y una fila", Lector::Csv, Unir({cabecera, fila}), "2:1149:22222222:1"},
      // Ctrl-Z: as the last byte or alone on the last line only.
      {"Ctrl-Z último byte", Lector::A007, linea + "\x1A", uno},
      {"Ctrl-Z última línea", Lector::A007, Unir({linea}) + "\x1A", uno},
      {"Ctrl-Z última línea con fin", Lector::A007, Unir({linea, "\x1A"}), uno},
      {"Ctrl-Z y líneas vacías", Lector::A007, Unir({linea, "\x1A", "", ""}), uno},
      {"Ctrl-Z en medio", Lector::A007, Unir({linea, "\x1A", linea}), CtrlZ(2)},
      {"Ctrl-Z en medio, familiares", Lector::Familiares, Unir({linea, "\x1A", linea}), CtrlZ(2)},
      {"Ctrl-Z en medio, .008", Lector::A008, Unir({Linea008(e), "\x1A", "", Linea008(e)}),
       CtrlZ(2)},
      {"Ctrl-Z en medio, .csv", Lector::Csv, Unir({cabecera, "\x1A", fila}), CtrlZ(2)},
      {"Ctrl-Z como cabecera", Lector::Csv, Unir({"\x1A", fila}), CtrlZ(1)},
      // The longest line, and NUL bytes refused as such.
      {"4096 caracteres", Lector::A007, Unir({linea.leftJustified(4096, ' ')}), uno},
      {"4097 caracteres", Lector::A007, Unir({linea, linea.leftJustified(4097, ' ')}), Larga(2)},
      {"4097 sin fin de línea", Lector::Csv, cabecera + "\r\n" + QByteArray(4097, 'A'), Larga(2)},
      {"NUL sin fin", Lector::A008, QByteArray(100000, '\0'), NoEsTexto(1, 0)},
  };
  CarpetaTemporal carpeta;
  for (const Caso &c : casos) {
    const QString ruta = carpeta.archivo("DJKOLT.txt");
    Escribir(ruta, c.bytes);
    EXPECT_EQ(Resumen(c.lector, ruta), c.esperado) << c.que;
  }
}

// A file with `prefijo` and then a hole up to `largo` bytes (no disk used):
// read whole, it would take minutes.
void Hueco(const QString &ruta, const QByteArray &prefijo, off_t largo) {
  Escribir(ruta, prefijo);
  ASSERT_EQ(::truncate(QFile::encodeName(ruta).constData(), largo), 0);
}

TEST(LectoresHostiles, ArchivosQueNoSonComunesONoTerminan) {
  CarpetaTemporal carpeta;
  const QString cero007 = carpeta.archivo("DJKOLT.007"), ceroCsv = carpeta.archivo("DJKOLT.csv");
  const QString tubo = carpeta.archivo("DJKOLT.008");
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(cero007).constData()), 0);
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(ceroCsv).constData()), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(tubo).constData(), 0600), 0);
  const off_t k16GB = off_t(16) << 30;
  const QString larga = carpeta.archivo("LARGA.007"), nulos = carpeta.archivo("NULOS.csv");
  Hueco(larga, QByteArray(8192, 'A'), k16GB);
  Hueco(nulos, QByteArray(), k16GB);

  struct Caso {
    Lector lector;
    QString ruta;
    QString esperado;
  } casos[] = {
      {Lector::A007, cero007, "No existe el archivo " + cero007},
      {Lector::Familiares, cero007, "No existe el archivo " + cero007},
      {Lector::Csv, ceroCsv, "No existe el archivo " + ceroCsv},
      {Lector::A008, tubo, "No existe el archivo " + tubo},
      {Lector::A007, larga, Larga(1)},
      {Lector::Csv, nulos, NoEsTexto(1, 0)},
  };
  for (const Caso &c : casos) {
    const std::string r =
        EnHijoAcotado([&] { return Resumen(c.lector, c.ruta).toStdString(); }, 10, size_t(128) << 20);
    EXPECT_EQ(r, c.esperado.toStdString()) << c.ruta.toStdString();
  }
}

}  // namespace
}  // namespace prueba
