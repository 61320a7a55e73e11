#include "BaseAFIP.h"
#include "payroll_files/ArchivoAFIPLectura.h"
#include "platform/db/Ado.h"
#include "tests/support/Acotado.h"


using namespace archivo_afip;

namespace prueba {
namespace {

// What a reading gave: the rows, or the message it was refused with and
// whether that message goes without an icon.
struct Leida {
  NominaSicoss nomina;
  QString mensaje;
  bool sinIcono = false;
  bool Rechazada() const { return !mensaje.isEmpty(); }
};

template <typename F>
Leida Intentar(F leer) {
  try {
    return {leer(), {}};
  } catch (const db::DbError &e) {
    EXPECT_FALSE(e.Description.isEmpty());
    return {{}, e.Description, e.SinIcono};
  }
}

Leida Leer(const QByteArray &contenido) {
  return Intentar([&] { return LeerContenidoSicoss(contenido, "NOMINA.TXT"); });
}
Leida LeerArchivo(const QString &ruta) {
  return Intentar([&] { return LeerArchivoSicoss(ruta); });
}

TEST(LecturaSicoss, LargosDeLineaYFinesDeLinea) {
  // The union base: 189-200, plus 488-499 on a line of 499 characters or
  // more, counted without the line's CR.
  struct Caso {
    int largo;
    const char *fin;
    double zur;
  } casos[] = {
      {463, "\r\n", 900}, {463, "\n", 900}, {498, "\r\n", 900}, {498, "\n", 900},
      {499, "\r\n", 950}, {499, "\n", 950}, {500, "\r\n", 950}, {500, "\n", 950},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::to_string(c.largo) + (QByteArray(c.fin) == "\n" ? " LF" : " CRLF"));
    QByteArray linea = LineaEmpleado("20123456783", "PEREZ").leftJustified(c.largo, ' ');
    if (c.largo >= 499) linea.replace(487, 12, "000000050.00");
    else if (c.largo == 498) linea.replace(487, 11, "00000005000");  // never read
    const Leida r = Leer(linea + c.fin + linea + c.fin);
    ASSERT_FALSE(r.Rechazada());
    ASSERT_EQ(r.nomina.size(), 2);
    EXPECT_EQ(r.nomina[0].RemuneracionZUR, c.zur);
    EXPECT_EQ(r.nomina[1].RemuneracionZUR, c.zur);
    EXPECT_EQ(r.nomina[0].Nombre, "PEREZ" + QString(25, ' '));
  }
}

TEST(LecturaSicoss, SoloLasActividadesDelSindicato) {
  QByteArray archivo;
  const char *actividades[] = {"048", "049", "047", "127", "026", "027", "149", "490", "   "};
  int i = 0;
  for (const char *a : actividades)
    archivo += LineaEmpleado(QByteArray::number(20000000000LL + ++i), "X", a) + "\r\n";
  archivo += "\r\n" "corta\r\n";
  const Leida r = Leer(archivo);
  ASSERT_FALSE(r.Rechazada());
  QList<int> leidas;
  for (const FilaSicoss &f : r.nomina) leidas << f.CodigodeActividad;
  EXPECT_EQ(leidas, (QList<int>{49, 47, 127, 26, 27, 149}));
  EXPECT_EQ(r.nomina.first().CUIL, "20-00000000-2");
}

TEST(LecturaSicoss, CamposDeLaLinea) {
  const QByteArray linea = LineaSicoss(463, {{1, "27123456784"},
                                             {12, "MU\xD1OZ ANA"},
                                             {42, "T"},
                                             {43, "03"},
                                             {45, " 1"},
                                             {47, "  "},
                                             {49, "047"},
                                             {59, "102"},
                                             {62, "000208"},
                                             {68, "2 "},
                                             {70, "  1234,56   "},
                                             {112, "      .5"},
                                             {189, "          "},
                                             {213, "000000700.25"},
                                             {225, "01"}});
  const Leida r = Leer(linea);
  ASSERT_FALSE(r.Rechazada()) << r.mensaje.toStdString();
  ASSERT_EQ(r.nomina.size(), 1);
  const FilaSicoss &f = r.nomina.first();
  EXPECT_EQ(f.CUIL, "27-12345678-4");
  EXPECT_EQ(f.Nombre, "MUÑOZ ANA" + QString(21, ' '));
  EXPECT_TRUE(f.Conyuge);
  EXPECT_EQ(f.CantidaddeHijos, 3);
  EXPECT_EQ(f.CodigodeSituacion, 1);
  EXPECT_EQ(f.CodigodeCondicion, 0);  // blank
  EXPECT_EQ(f.CodigodeActividad, 47);
  EXPECT_EQ(f.CodigodeModalidad, 102);
  EXPECT_EQ(f.CodigodeObraSocial, "000208");
  EXPECT_EQ(f.CantidaddeAdherentes, 2);
  EXPECT_EQ(f.RemuneracionTotal, 1234.56);  // decimal comma
  EXPECT_EQ(f.AporteAdicionaldeOS, 0.5);
  EXPECT_EQ(f.RemuneracionZUR, 0);  // blank
  EXPECT_EQ(f.RemuneracionImponible4, 700.25);
  EXPECT_TRUE(f.Incapacitado);

  // Spouse: false only for "F"; disability: false for blanks or "00".
  struct Marca {
    const char *conyuge, *incapacidad;
    bool esConyuge, incapacitado;
  } marcas[] = {{"F", "00", false, false}, {"T", "  ", true, false}, {" ", "01", true, true},
                {"f", " 0", true, true}};
  for (const Marca &m : marcas) {
    QByteArray l = linea;
    l.replace(41, 1, m.conyuge);
    l.replace(224, 2, m.incapacidad);
    const Leida leida = Leer(l);
    ASSERT_EQ(leida.nomina.size(), 1);
    EXPECT_EQ(leida.nomina[0].Conyuge, m.esConyuge) << m.conyuge;
    EXPECT_EQ(leida.nomina[0].Incapacitado, m.incapacitado) << m.incapacidad;
  }
}

TEST(LecturaSicoss, LetrasEnUnCodigoOUnImporteRechazanElArchivo) {
  struct Caso {
    int posicion;
    QByteArray texto;
    const char *campo;
  } casos[] = {
      {43, "0A", "CantidaddeHijos (posiciones 43 a 44) tiene \"0A\", que no es un número"},
      {59, "1-2", "CodigodeModalidad (posiciones 59 a 61) tiene \"1-2\", que no es un número"},
      {68, "+1", "CantidaddeAdherentes (posiciones 68 a 69) tiene \"+1\", que no es un número"},
      {70, "12.34.56    ", "RemuneracionTotal (posiciones 70 a 81) tiene \"12.34.56    \", que no es un importe"},
      {213, "1.234,56    ", "RemuneracionImponible4 (posiciones 213 a 224) tiene \"1.234,56    \", que no es un importe"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.campo);
    QByteArray mala = LineaEmpleado("20123456783", "MALA");
    mala.replace(c.posicion - 1, c.texto.size(), c.texto);
    const Leida r = Leer(LineaEmpleado("20111111112", "BUENA") + "\r\n" + mala + "\r\n");
    EXPECT_TRUE(r.Rechazada());
    EXPECT_TRUE(r.nomina.isEmpty());
    EXPECT_EQ(r.mensaje.toStdString(), QString("No se puede importar el archivo NOMINA.TXT: en la línea 2 el "
                                 "campo %1. No se cambió la nómina.")
                             .arg(c.campo).toStdString());
  }
  // A line the filter passes over is never checked.
  QByteArray otra = LineaEmpleado("20123456783", "OTRA", "048");
  otra.replace(42, 2, "XX");
  EXPECT_FALSE(Leer(otra).Rechazada());
}

// Every line is read, in order, whether it ends with CR LF, LF or CR alone;
// a file that is not text of the code page (saved as UTF-8, a control byte,
// a line longer than any layout) is refused naming its line, with no row,
// even when the line is one the filter would pass over.
TEST(LecturaSicoss, FinesDeLineaYBytesDeCadaLinea) {
  const QByteArray uno = LineaEmpleado("20000000011", "UNO"), dos = LineaEmpleado("20000000021", "DOS"),
                   tres = LineaEmpleado("20000000031", "TRES"),
                   otra = LineaEmpleado("20000000041", "OTRA ACTIVIDAD", "048");
  // "PEÑA" and "MUÑOZ" saved as UTF-8: two bytes for the Ñ.
  const QByteArray utf8 = LineaEmpleado("20000000021", "PE\xC3\x91" "A"),
                   utf8Otra = LineaEmpleado("20000000041", "MU\xC3\x91OZ", "048");
  QByteArray nul = dos;
  nul[30] = '\0';
  const QStringList todos{"20-00000001-1", "20-00000002-1", "20-00000003-1"};
  const QString kUtf8 = "el archivo está guardado en UTF-8. Guárdelo como texto de Windows (ANSI) y "
                        "vuelva a importarlo.";
  const QString kLarga = "la línea tiene más de 1024 caracteres; el archivo no es un archivo de nómina: elija "
                         "el archivo de texto de la nómina que genera SICOSS.";
  const QString kControl = "la línea tiene caracteres que no son texto (código %1); el archivo no es "
                           "un archivo de nómina: elija el archivo de texto de la nómina que genera SICOSS.";
  const QString kCtrlZ = "la línea tiene el carácter de fin de archivo Ctrl-Z (código 26) antes del final del "
                         "archivo: bórrelo con un editor de texto y vuelva a importarlo.";
  struct Caso {
    const char *nombre;
    QByteArray contenido;
    QStringList cuils;  // read
    int linea = 0;      // refused at
    QString motivo;
  } casos[] = {
      {"CR", uno + "\r" + dos + "\r" + tres + "\r", todos, 0, {}},
      {"CR, la última sin fin", uno + "\r" + dos + "\r" + tres, todos, 0, {}},
      {"mezclados y vacías", uno + "\r\n" + otra + "\r" + dos + "\n\r\n\r" + tres + "\r\n", todos, 0, {}},
      {"Ctrl-Z tras la última", uno + "\r\n" + dos + "\r\n" + tres + "\r\n\x1A", todos, 0, {}},
      {"Ctrl-Z al final de la última", uno + "\n" + dos + "\n" + tres + "\x1A", todos, 0, {}},
      {"línea de 1024", uno + "\r\n" + dos.leftJustified(1024, ' ') + "\r\n" + tres, todos, 0, {}},
      {"UTF-8", uno + "\r\n" + utf8 + "\r\n" + tres + "\r\n", {}, 2, kUtf8},
      {"UTF-8 en una línea que no se toma", uno + "\r\n" + utf8Otra + "\r\n" + tres, {}, 2, kUtf8},
      {"UTF-8 con CR", uno + "\r" + tres + "\r" + utf8 + "\r", {}, 3, kUtf8},
      {"línea de 1025", uno + "\r\n" + dos + "\r" + tres.leftJustified(1025, ' ') + "\r\n", {}, 3, kLarga},
      {"sin fin de línea", uno + dos + tres, {}, 1, kLarga},
      {"NUL", uno + "\r\n" + nul + "\r\n" + tres, {}, 2, kControl.arg(0)},
      {"Ctrl-Z en el medio", uno + "\r\n\x1A\r\n" + tres, {}, 2, kCtrlZ},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    const Leida r = Leer(c.contenido);
    QStringList cuils;
    for (const FilaSicoss &f : r.nomina) cuils << f.CUIL;
    EXPECT_EQ(cuils, c.cuils);
    if (c.linea == 0) {
      EXPECT_FALSE(r.Rechazada()) << r.mensaje.toStdString();
      continue;
    }
    EXPECT_TRUE(r.Rechazada());
    EXPECT_EQ(r.mensaje.toStdString(), QString("No se puede importar el archivo NOMINA.TXT. Línea %1: %2 No "
                                               "se cambió la nómina.")
                                           .arg(c.linea)
                                           .arg(c.motivo)
                                           .toStdString());
  }
}

class LecturaSicossArchivo : public BaseAFIP {};

TEST_F(LecturaSicossArchivo, UnArchivoQueNoSePuedeAbrir) {
  for (const QString &ruta : {trabajo.archivo("no.txt"), trabajo.archivo("no/hay/TASIJP.TXT"), QString()}) {
    const Leida r = LeerArchivo(ruta);
    EXPECT_EQ(r.mensaje, "No existe el archivo " + ruta);
    EXPECT_TRUE(r.sinIcono);
  }
  const QString ruta = trabajo.archivo("nomina.txt");
  ASSERT_TRUE(Escribir(ruta, LineaEmpleado("20123456783", "PE\xD1" "A") + "\r\n"));
  const Leida r = LeerArchivo(ruta);
  ASSERT_EQ(r.nomina.size(), 1);
  EXPECT_EQ(r.nomina[0].Nombre.trimmed(), "PEÑA");
}

// A file is read a block at a time (1 MiB is a block's end too): lines that
// straddle a block's end, a last line without its line end, lines passed over and a refused
// line past the first block read as the same bytes read whole.
TEST_F(LecturaSicossArchivo, UnArchivoGrandeSeLeeComoSuContenidoEntero) {
  QByteArray grande;
  for (int i = 1; grande.size() < (1 << 20) * 2 + 5000; ++i) {
    const QByteArray cuil = QByteArray::number(20000000000LL + i * 10 + 3);
    grande += LineaEmpleado(cuil, "EMPLEADO " + QByteArray::number(i), i % 7 ? "049" : "048");
    grande += i % 3 ? "\r\n" : "\n";
  }
  QByteArray mala = LineaEmpleado("20999999993", "MALA");
  mala.replace(42, 2, "X1");
  const qsizetype corte = qsizetype(1) << 20;
  const QByteArray casos[] = {
      grande,
      grande + LineaEmpleado("20999999993", "SIN FIN DE LINEA"),
      grande.left(corte - 1) + "\r\n" + grande.mid(corte - 1),  // a CR LF across the end of the block
      QByteArray(grande).replace('\n', '\r'),                    // CR alone
      grande.left(grande.indexOf('\n', corte + 100) + 1) + mala + "\r\n" + grande,
      grande + mala,
      grande.left(corte - 1) + "\r\n" + grande.mid(corte - 1) + mala,  // counted across the block's end
      grande.left(corte - 1) + "\r" + grande.mid(corte - 1) + mala,
  };
  const QString ruta = trabajo.archivo("nomina.txt");
  for (size_t k = 0; k < std::size(casos); ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(Escribir(ruta, casos[k]));
    const Leida esperada = Intentar([&] { return LeerContenidoSicoss(casos[k], ruta); });
    const Leida r = LeerArchivo(ruta);
    ASSERT_EQ(r.Rechazada(), esperada.Rechazada());
    EXPECT_EQ(r.mensaje, esperada.mensaje);
    ASSERT_EQ(r.nomina.size(), esperada.nomina.size());
    for (qsizetype i = 0; i < r.nomina.size(); ++i) {
      ASSERT_EQ(r.nomina[i].CUIL, esperada.nomina[i].CUIL) << i;
      ASSERT_EQ(r.nomina[i].Nombre, esperada.nomina[i].Nombre) << i;
      ASSERT_EQ(r.nomina[i].RemuneracionZUR, esperada.nomina[i].RemuneracionZUR) << i;
    }
    if (k >= 4) {
      EXPECT_TRUE(r.Rechazada());
      EXPECT_TRUE(r.nomina.isEmpty());
    } else {
      EXPECT_FALSE(r.Rechazada());
      EXPECT_GT(r.nomina.size(), 3500);  // a seventh passed over
    }
  }
}

// What is no regular file (a link to /dev/zero, a named pipe, a folder) is
// refused before it is opened, saying what it is, and a line that never
// ends (1.5 GiB without a line end) as soon as it is longer than any
// layout: each read in a child process that is killed past ten seconds and
// fails past 128 MiB more.
TEST_F(LecturaSicossArchivo, LoQueNoEsUnArchivoComunOUnaLineaSinFinSeRechazaAcotado) {
  Hostiles h;
  ASSERT_TRUE(CrearHostiles(h));
  const QString &cero = h.cero, &tuberia = h.tuberia, &enorme = h.enorme;
  const auto comun = [](const QString &ruta, const char *que) -> QString {
    return "No se puede importar el archivo " + ruta + ": no es un archivo común sino " + QString::fromUtf8(que) +
           "; elija el archivo de texto de la nómina que genera SICOSS. No se cambió la nómina.";
  };
  const struct {
    QString ruta, mensaje;
  } casos[] = {
      {cero, comun(cero, "un dispositivo")},
      {tuberia, comun(tuberia, "una tubería")},
      {h.carpeta, comun(h.carpeta, "una carpeta")},
      {enorme, "No se puede importar el archivo " + enorme + ". Línea 1: la línea tiene más de 1024 "
               "caracteres; el archivo no es un archivo de nómina: elija el archivo de texto de la nómina que "
               "genera SICOSS. No se cambió la nómina."},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.ruta.toStdString());
    const ResultadoAcotado r = EnProcesoAcotado(10, 128, [&] {
      const Leida l = LeerArchivo(c.ruta);
      return QString("%1 %2 %3").arg(l.sinIcono ? "sin ícono" : "crítico").arg(l.nomina.size()).arg(l.mensaje);
    });
    ASSERT_TRUE(r.termino) << r.texto.toStdString();
    EXPECT_EQ(r.texto, "crítico 0 " + c.mensaje);
  }
}

}  // namespace
}  // namespace prueba
