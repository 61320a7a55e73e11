// The zip service: one-entry archives written anew, extraction of one entry
// by name whatever its case or folder, and every failure leaving the target
// file as it was.
#include "platform/archivos/EscrituraSegura.h"
#include "platform/zip/Zip.h"
#include "tests/support/Acotado.h"
#include "tests/support/Falla.h"
#include "tests/support/LimiteArchivo.h"
#include "tests/support/Prueba.h"
#include "tests/zip/ArchivosZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <system_error>
#include <thread>

using namespace zipsvc;
using prueba::LeerArchivo;
using prueba::Metodo;
using prueba::MetodoDisponible;

namespace {

QByteArray Contenido() {
  QByteArray d;
  for (int i = 0; i < 200000; ++i) d.append(char((i * 7 + i / 13) & 0xff));
  return d;
}

// Bytes that do not compress.
QByteArray Azar(qsizetype n) {
  QByteArray b(n, Qt::Uninitialized);
  quint32 x = 2463534242u;
  for (char &c : b) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = char(x >> 24);
  }
  return b;
}

class ZipTest : public ::testing::Test {
 protected:
  prueba::CarpetaTemporal dir;
  ServicioZip zip;
};

TEST_F(ZipTest, CompressWritesOneEntryNamedByTheFileAndExtractGivesItsBytesBack) {
  // The file is on disk in another letter case: it is found, and the entry
  // takes the name asked for.
  QDir().mkpath(dir.archivo("datos"));
  prueba::EscribirArchivo(dir.archivo("datos/DBTARVINE.mdb"), Contenido());
  zip.ZipFileList = dir.archivo("datos/DBTarvine.mdb");
  zip.ZipArchivePath = dir.archivo("copia.Zip");
  ASSERT_EQ(prueba::CodigoDe([&] { zip.ZipCompress(); }), kZipExito);
  EXPECT_EQ(prueba::EntradasZip(dir.archivo("copia.Zip")), QStringList{"DBTarvine.mdb"});
  EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"copia.Zip"})
      << "no temporary file is left beside the archive";

  QDir().mkpath(dir.archivo("destino"));
  prueba::EscribirArchivo(dir.archivo("destino/DBTarvine.mdb"), "viejo");
  zip.ZipFileList = "dbtarvine.MDB";  // looked up without regard to case
  zip.ZipKeepFolders = false;
  zip.ZipTargetFolder = dir.archivo("destino");
  ASSERT_EQ(prueba::CodigoDe([&] { zip.ZipExtract(); }), kZipExito);
  EXPECT_EQ(QDir(dir.archivo("destino")).entryList(QDir::Files | QDir::Hidden).size(), 2);
  EXPECT_EQ(LeerArchivo(dir.archivo("destino/dbtarvine.MDB")), Contenido());
  // The settings keep their last values.
  EXPECT_EQ(zip.ZipArchivePath, dir.archivo("copia.Zip"));
}

TEST_F(ZipTest, CompressReplacesAnExistingArchiveInsteadOfMergingIntoIt) {
  prueba::EscribirArchivo(dir.archivo("a.txt"), "nuevo");
  for (bool esZip : {true, false}) {
    const QString destino = dir.archivo(esZip ? "viejo.zip" : "basura.zip");
    if (esZip)
      prueba::EscribirZip(destino, {{"otro.txt", "otro"}, {"a.txt", "antiguo"}});
    else
      prueba::EscribirArchivo(destino, "esto no es un zip");
    zip.ZipFileList = dir.archivo("a.txt");
    zip.ZipArchivePath = destino;
    ASSERT_EQ(prueba::CodigoDe([&] { zip.ZipCompress(); }), kZipExito);
    EXPECT_EQ(prueba::EntradasZip(destino), QStringList{"a.txt"});
  }
}

TEST_F(ZipTest, CompressFailuresLeaveAnExistingArchiveAlone) {
  prueba::EscribirZip(dir.archivo("viejo.zip"), {{"x.txt", "x"}});
  const QByteArray antes = LeerArchivo(dir.archivo("viejo.zip"));
  prueba::EscribirArchivo(dir.archivo("a.txt"), "a");
  struct Caso {
    QString archivo, destino;
    qint32 codigo;
  } casos[] = {
      {dir.archivo("falta.txt"), dir.archivo("viejo.zip"), kZipArchivoNoEncontrado},
      {dir.archivo("a.txt"), dir.archivo("no/existe/x.zip"), kZipNoSeEscribeArchivo},
      {dir.archivo("a.txt"), dir.ruta(), kZipNoSeEscribeArchivo},
      {"", dir.archivo("viejo.zip"), kZipNombreInvalido},
  };
  for (const Caso &c : casos) {
    zip.ZipFileList = c.archivo;
    zip.ZipArchivePath = c.destino;
    EXPECT_EQ(prueba::CodigoDe([&] { zip.ZipCompress(); }), c.codigo) << c.archivo.toStdString() << " -> " << c.destino.toStdString();
  }
  EXPECT_EQ(LeerArchivo(dir.archivo("viejo.zip")), antes);
}

TEST_F(ZipTest, ExtractFindsTheEntryUnderAnyFolderAndWritesOnlyInTheTargetFolder) {
  QDir().mkpath(dir.archivo("destino"));
  prueba::EscribirZip(dir.archivo("a.zip"), {{"otro.txt", "otro"},
                                            {"Carpeta/Sub/Informe.TXT", "informe"},
                                            {"../x", "fuera"}});
  zip.ZipArchivePath = dir.archivo("a.zip");
  zip.ZipTargetFolder = dir.archivo("destino");
  zip.ZipFileList = "informe.txt";
  ASSERT_EQ(prueba::CodigoDe([&] { zip.ZipExtract(); }), kZipExito);
  EXPECT_EQ(LeerArchivo(dir.archivo("destino/informe.txt")), "informe");
  // An entry stored with a ".." part is refused: nothing lands anywhere.
  zip.ZipFileList = "x";
  ASSERT_EQ(prueba::CodigoDe([&] { zip.ZipExtract(); }), kZipEntradaInsegura);
  EXPECT_FALSE(QFile::exists(dir.archivo("destino/x")));
  EXPECT_FALSE(QFile::exists(dir.archivo("x")));
}

TEST_F(ZipTest, ExtractFailuresLeaveTheTargetFileAsItWas) {
  QDir().mkpath(dir.archivo("destino"));
  const QString objetivo = dir.archivo("destino/DBTarvine.mdb");
  prueba::EscribirArchivo(objetivo, "base viva");
  const QByteArray datos = QByteArray("ENTRADA-") + Contenido();
  prueba::EscribirZip(dir.archivo("bueno.zip"), {{"DBTarvine.mdb", datos}});
  prueba::EscribirZip(dir.archivo("otro.zip"), {{"otra.mdb", datos}});
  prueba::EscribirZip(dir.archivo("crc.zip"), {{"DBTarvine.mdb", datos}}, true);
  prueba::DanarBytes(dir.archivo("crc.zip"), datos.mid(1000, 64));
  prueba::EscribirArchivo(dir.archivo("texto.zip"), "esto no es un archivo comprimido");
  prueba::EscribirZip(dir.archivo("dos.zip"), {{"a/DBTarvine.mdb", datos}, {"B\\dbtarvine.MDB", datos}});
  prueba::EscribirZip(dir.archivo("absoluto.zip"), {{"/abs/DBTarvine.mdb", datos}});
  prueba::EscribirZip(dir.archivo("unidad.zip"), {{"C:\\DBTarvine.mdb", datos}});
  prueba::EscribirZip(dir.archivo("subir.zip"), {{"a\\..\\..\\DBTarvine.mdb", datos}});
  QByteArray cortado = LeerArchivo(dir.archivo("bueno.zip"));
  prueba::EscribirArchivo(dir.archivo("cortado.zip"), cortado.left(cortado.size() / 2));

  struct Caso {
    const char *archivo, *entrada;
    QString carpeta;
    qint32 codigo;
  } casos[] = {
      {"falta.zip", "DBTarvine.mdb", dir.archivo("destino"), kZipNoSeLeeArchivo},
      {"texto.zip", "DBTarvine.mdb", dir.archivo("destino"), kZipDanado},
      {"cortado.zip", "DBTarvine.mdb", dir.archivo("destino"), kZipDanado},
      {"otro.zip", "DBTarvine.mdb", dir.archivo("destino"), kZipEntradaNoEncontrada},
      {"crc.zip", "DBTarvine.mdb", dir.archivo("destino"), kZipCrc},
      {"dos.zip", "DBTarvine.mdb", dir.archivo("destino"), kZipEntradaRepetida},
      {"absoluto.zip", "DBTarvine.mdb", dir.archivo("destino"), kZipEntradaInsegura},
      {"unidad.zip", "DBTarvine.mdb", dir.archivo("destino"), kZipEntradaInsegura},
      {"subir.zip", "DBTarvine.mdb", dir.archivo("destino"), kZipEntradaInsegura},
      {"bueno.zip", "", dir.archivo("destino"), kZipNombreInvalido},
      {"bueno.zip", "DBTarvine.mdb", dir.archivo("no-existe"), kZipNombreInvalido},
  };
  for (const Caso &c : casos) {
    zip.ZipArchivePath = dir.archivo(c.archivo);
    zip.ZipFileList = c.entrada;
    zip.ZipTargetFolder = c.carpeta;
    const qint32 r = prueba::CodigoDe([&] { zip.ZipExtract(); });
    EXPECT_EQ(r, c.codigo) << c.archivo;
    EXPECT_NE(zip.ZipResultText(0, r), zip.ZipResultText(0, 12345)) << "a documented code";
    EXPECT_EQ(LeerArchivo(objetivo), "base viva") << c.archivo;
    EXPECT_EQ(QDir(dir.archivo("destino")).entryList(QDir::Files | QDir::Hidden),
              QStringList{"DBTarvine.mdb"})
        << c.archivo << ": no temporary file is left";
  }
}

// Every entry comes back byte for byte, whatever its size against the
// stretches it is read in and its method: deflated and stored entries are
// inflated and summed by the service, others decoded by libzip. A byte
// changed in the compressed data is refused with code 6 whether the stream
// still inflates (a stored block of random data, caught by the CRC) or not.
TEST_F(ZipTest, ExtractGivesEveryEntryBackByteForByteWhateverItsSizeAndMethod) {
  QDir().mkpath(dir.archivo("destino"));
  const qsizetype tramo = 1 << 18;
  QByteArray azar(3000000, Qt::Uninitialized);
  quint32 x = 2463534242u;
  for (char &c : azar) {
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    c = char(x >> 24);
  }
  const QByteArray repetido = QByteArray("CUIL;20-12345678-9;Remuneracion;1234.56\r\n").repeated(70000);
  const struct {
    const char *nombre;
    QByteArray datos;
  } contenidos[] = {{"vacío", QByteArray()},
                    {"un byte", QByteArray("x")},
                    {"un tramo menos uno", azar.left(tramo - 1)},
                    {"un tramo", repetido.left(tramo)},
                    {"un tramo más uno", azar.left(tramo + 1)},
                    {"más tramos que los que esperan", repetido.left(4 * tramo + 7)},
                    {"al azar", azar},
                    {"repetido", repetido}};
  for (const Metodo m : {Metodo::Deflate, Metodo::Sin, Metodo::Bzip2}) {
    if (!MetodoDisponible(m)) continue;
    for (const auto &c : contenidos) {
      const QString archivo = dir.archivo("entrada.zip");
      prueba::EscribirZipCon(archivo, "DBTarvine.mdb", c.datos, m);
      zip.ZipArchivePath = archivo;
      zip.ZipFileList = "DBTarvine.mdb";
      zip.ZipTargetFolder = dir.archivo("destino");
      ASSERT_EQ(prueba::CodigoDe([&] { zip.ZipExtract(); }), kZipExito) << c.nombre << " " << int(m);
      EXPECT_TRUE(LeerArchivo(dir.archivo("destino/DBTarvine.mdb")) == c.datos) << c.nombre << " " << int(m);
    }
  }

  // A deflated stream that ends before its last block, cut at any point
  // (its last stretch too), is refused, never waited on.
  for (const QByteArray &datos : {azar, repetido})
    for (const double parte : {0.0, 0.5, 0.999}) {
      prueba::EscribirArchivo(dir.archivo("destino/DBTarvine.mdb"), "base viva");
      prueba::EscribirZipCortado(dir.archivo("cortado.zip"), "DBTarvine.mdb", datos, parte);
      zip.ZipArchivePath = dir.archivo("cortado.zip");
      EXPECT_EQ(prueba::CodigoDe([&] { zip.ZipExtract(); }), kZipCrc) << datos.size() << " " << parte;
      EXPECT_EQ(LeerArchivo(dir.archivo("destino/DBTarvine.mdb")), "base viva");
    }

  for (const QByteArray &datos : {azar, repetido}) {
    prueba::EscribirArchivo(dir.archivo("destino/DBTarvine.mdb"), "base viva");
    const QString archivo = dir.archivo("danado.zip");
    prueba::EscribirZipCon(archivo, "DBTarvine.mdb", datos, Metodo::Deflate);
    QByteArray bytes = LeerArchivo(archivo);
    bytes[bytes.size() / 3] = char(bytes[bytes.size() / 3] ^ 0x20);
    prueba::EscribirArchivo(archivo, bytes);
    zip.ZipArchivePath = archivo;
    EXPECT_EQ(prueba::CodigoDe([&] { zip.ZipExtract(); }), kZipCrc) << datos.size();
    EXPECT_EQ(LeerArchivo(dir.archivo("destino/DBTarvine.mdb")), "base viva");
    EXPECT_EQ(QDir(dir.archivo("destino")).entryList(QDir::Files | QDir::Hidden), QStringList{"DBTarvine.mdb"});
  }
}

// The caller's check of an extracted file runs on the whole entry, under
// the temporary name, before the target is touched; what it returns other
// than 0 is the extraction's result and the target stays as it was. An
// entry that fails its own checks never reaches it.
TEST_F(ZipTest, ExtractRunsTheCallersCheckOnTheWholeEntryBeforeTheTargetChanges) {
  QDir().mkpath(dir.archivo("destino"));
  const QString objetivo = dir.archivo("destino/DBTarvine.mdb");
  const QByteArray datos = QByteArray("ENTRADA-") + Contenido();
  prueba::EscribirZip(dir.archivo("bueno.zip"), {{"DBTarvine.mdb", datos}});
  prueba::EscribirZip(dir.archivo("crc.zip"), {{"DBTarvine.mdb", datos}}, true);
  prueba::DanarBytes(dir.archivo("crc.zip"), datos.mid(1000, 64));
  zip.ZipFileList = "DBTarvine.mdb";
  zip.ZipTargetFolder = dir.archivo("destino");

  struct Caso {
    const char *archivo;
    qint32 respuesta, codigo;
    bool llamado;
    QByteArray queda;
  } casos[] = {
      {"bueno.zip", kZipExito, kZipExito, true, datos},
      {"bueno.zip", 77, 77, true, "base viva"},
      {"crc.zip", kZipExito, kZipCrc, false, "base viva"},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.archivo) + " " + std::to_string(c.respuesta));
    prueba::EscribirArchivo(objetivo, "base viva");
    zip.ZipArchivePath = dir.archivo(c.archivo);
    int llamadas = 0;
    QString visto;
    QByteArray leido, objetivoEntonces;
    const QString texto = "comprobado: " + QString::number(c.respuesta);
    db::DbError falla(QString(), 0);
    try {
      zip.ZipExtract([&](const QString &archivo) {
        ++llamadas;
        visto = archivo;
        leido = LeerArchivo(archivo);
        objetivoEntonces = LeerArchivo(objetivo);
        if (c.respuesta != kZipExito) throw db::DbError(texto, c.respuesta);
      });
    } catch (const db::DbError &e) {
      falla = e;
    }
    EXPECT_EQ(falla.Number, c.codigo);
    // The check's own failure reaches the caller as it was thrown.
    if (c.respuesta != kZipExito) {
      EXPECT_EQ(falla.Description, texto);
    }
    EXPECT_EQ(llamadas, c.llamado ? 1 : 0);
    if (c.llamado) {
      EXPECT_EQ(leido, datos) << "the check sees every byte of the entry";
      EXPECT_EQ(objetivoEntonces, "base viva");
      EXPECT_NE(visto, objetivo);
      EXPECT_EQ(QFileInfo(visto).absolutePath(), QFileInfo(objetivo).absolutePath());
    }
    EXPECT_EQ(LeerArchivo(objetivo), c.queda);
    EXPECT_EQ(QDir(dir.archivo("destino")).entryList(QDir::Files | QDir::Hidden), QStringList{"DBTarvine.mdb"})
        << "no temporary file is left";
    // The check belongs to its one call: the next extraction, given none,
    // runs none.
    zip.ZipArchivePath = dir.archivo("bueno.zip");
    EXPECT_EQ(prueba::CodigoDe([&] { zip.ZipExtract(); }), kZipExito);
    EXPECT_EQ(llamadas, c.llamado ? 1 : 0);
  }
}

// An entry's data is never written past the size the entry declares: it is
// refused as damaged as soon as it goes on (a deflated stream made to fill
// the disk, a stored entry longer than it says). Each extraction runs in a
// child whose files may grow to 8 MiB only: one that went on writing would
// fail on that limit instead.
TEST_F(ZipTest, AnEntryIsNeverWrittenPastTheSizeItDeclares) {
  QDir().mkpath(dir.archivo("destino"));
  const QString objetivo = dir.archivo("destino/DBTarvine.mdb");
  const QByteArray bomba = prueba::CerosDesinflados(qint64(512) << 20);
  ASSERT_LT(bomba.size(), 2 << 20) << "512 MiB deflated into an archive of about a megabyte";
  prueba::EscribirZipCrudo(dir.archivo("bomba.zip"), "DBTarvine.mdb", 8, bomba, 0, 4096);
  prueba::EscribirZipCrudo(dir.archivo("largo.zip"), "DBTarvine.mdb", 0, QByteArray(16 << 20, 'x'), 0, 4096);
  for (const char *archivo : {"bomba.zip", "largo.zip"}) {
    SCOPED_TRACE(archivo);
    prueba::EscribirArchivo(objetivo, "base viva");
    zip.ZipArchivePath = dir.archivo(archivo);
    zip.ZipFileList = "DBTarvine.mdb";
    zip.ZipTargetFolder = dir.archivo("destino");
    const std::string r = prueba::EnHijoAcotado(
        [&] {
          prueba::LimiteArchivo limite(8 << 20);
          return std::to_string(prueba::CodigoDe([&] { zip.ZipExtract(); }));
        },
        30);
    EXPECT_EQ(r, std::to_string(kZipCrc));
    EXPECT_EQ(LeerArchivo(objetivo), "base viva");
    EXPECT_EQ(QDir(dir.archivo("destino")).entryList(QDir::Files | QDir::Hidden), QStringList{"DBTarvine.mdb"});
  }
}

// A compression or an extraction that cannot write its file says which file
// and why (Detalle), besides its code and that code's text; a success says
// nothing more.
TEST_F(ZipTest, AFailedWriteSaysWhichFileAndWhy) {
  const QByteArray datos = Azar(1 << 20);
  prueba::EscribirArchivo(dir.archivo("datos.bin"), datos);
  prueba::EscribirZip(dir.archivo("bueno.zip"), {{"datos.bin", datos}});
  QDir().mkpath(dir.archivo("destino"));
  const QString lleno = "no hay espacio suficiente en el disco; libere espacio o elija otra carpeta";
  struct Caso {
    const char *nombre;
    bool comprimir;
    QString archivo;  // compressed, or extracted into
    qint32 codigo;
    QString detalle;
  } casos[] = {
      {"comprimir en un disco lleno", true, dir.archivo("copia.zip"), kZipNoSeEscribeArchivo,
       archivos::EscrituraSegura::MensajeDe(dir.archivo("copia.zip"), lleno)},
      {"comprimir en una carpeta que no existe", true, dir.archivo("no/existe.zip"), kZipNoSeEscribeArchivo,
       archivos::EscrituraSegura::MensajeDe(dir.archivo("no/existe.zip"), "la carpeta no existe")},
      {"extraer en un disco lleno", false, dir.archivo("destino"), kZipNoSeEscribeDestino,
       archivos::EscrituraSegura::MensajeDe(dir.archivo("destino/datos.bin"), lleno)},
      {"comprimir", true, dir.archivo("copia.zip"), kZipExito, QString()},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    db::DbError falla(QString(), 0);
    {
      std::optional<prueba::LimiteArchivo> limite;
      if (c.codigo != kZipExito) limite.emplace(64 << 10);
      if (c.comprimir) {
        zip.ZipFileList = dir.archivo("datos.bin");
        zip.ZipArchivePath = c.archivo;
        try {
          zip.ZipCompress();
        } catch (const db::DbError &e) {
          falla = e;
        }
      } else {
        zip.ZipFileList = "datos.bin";
        zip.ZipArchivePath = dir.archivo("bueno.zip");
        zip.ZipTargetFolder = c.archivo;
        try {
          zip.ZipExtract();
        } catch (const db::DbError &e) {
          falla = e;
        }
      }
    }
    // The failure's text is its code's, then which file and why.
    EXPECT_EQ(falla.Number, c.codigo);
    EXPECT_EQ(falla.Description,
              c.codigo == kZipExito ? QString() : zip.ZipResultText(0, c.codigo) + " " + c.detalle);
  }
  EXPECT_EQ(zip.ZipResultText(0, kZipNoSeEscribeArchivo), "No se pudo escribir el archivo comprimido.");
  EXPECT_EQ(prueba::LeerEntradaZip(dir.archivo("copia.zip"), "datos.bin"), datos);
  EXPECT_TRUE(QDir(dir.archivo("destino")).isEmpty());
}

// With no thread to be had (an address space too small for one more stack),
// a compression and an extraction do their work on the calling thread: the
// archive and the extracted file come out whole, as with threads. The child
// starts afresh: a process that ran threads before keeps their stacks for
// new ones.
TEST_F(ZipTest, CompressAndExtractWorkWhenNoThreadCanBeStarted) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs its shadow memory beyond any cap on the address space";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const QByteArray datos = Contenido() + Azar(1 << 20);
  prueba::EscribirArchivo(dir.archivo("DBTarvine.mdb"), datos);
  QDir().mkpath(dir.archivo("destino"));
  // The old files are replaced: the freeing of each has no thread either.
  prueba::EscribirArchivo(dir.archivo("copia.zip"), "viejo");
  prueba::EscribirArchivo(dir.archivo("destino/DBTarvine.mdb"), "viejo");
  EXPECT_EXIT(
      {
        prueba::Acotar(30, size_t(5) << 20);
        bool hilo = false;
        try {
          std::thread([] {}).join();
          hilo = true;
        } catch (const std::system_error &) {
        }
        zip.ZipFileList = dir.archivo("DBTarvine.mdb");
        zip.ZipArchivePath = dir.archivo("copia.zip");
        const qint32 comprimir = prueba::CodigoDe([&] { zip.ZipCompress(); });
        zip.ZipFileList = "DBTarvine.mdb";
        zip.ZipTargetFolder = dir.archivo("destino");
        const qint32 extraer = prueba::CodigoDe([&] { zip.ZipExtract(); });
        const bool archivo = prueba::LeerEntradaZip(dir.archivo("copia.zip"), "DBTarvine.mdb") == datos;
        const bool extraido = LeerArchivo(dir.archivo("destino/DBTarvine.mdb")) == datos &&
                              QDir(dir.archivo("destino")).entryList(QDir::Files | QDir::Hidden).size() == 1;
        std::fprintf(stderr, "hilo %d, comprimir %d, extraer %d, archivo %d, extraído %d\n", hilo, comprimir,
                     extraer, archivo, extraido);
        QDir(dir.ruta()).removeRecursively();
        std::_Exit(!hilo && comprimir == kZipExito && extraer == kZipExito && archivo && extraido ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
