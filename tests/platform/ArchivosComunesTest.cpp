// Outside files are read only when they are regular files: a link to a
// device or a named pipe is refused before it is read, and asking never
// blocks.
#include "core/Library.h"
#include "platform/archivos/Archivos.h"
#include "tests/support/Acotado.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdio>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ArchivosComunes, SoloArchivosRegularesSinEsperar) {
  prueba::CarpetaTemporal dir;
  QFile f(dir.archivo("comun.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x\r\n");
  f.close();
  ASSERT_EQ(::symlink(QFile::encodeName(dir.archivo("comun.txt")).constData(),
                      QFile::encodeName(dir.archivo("enlace.txt")).constData()), 0);
  ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(dir.archivo("cero.txt")).constData()), 0);
  ASSERT_EQ(::mkfifo(QFile::encodeName(dir.archivo("tubo.txt")).constData(), 0600), 0);

  ASSERT_TRUE(QDir().mkdir(dir.archivo("carpeta.txt")));
  // What is there and is no file is named for what it is; a file, or
  // nothing, has no such reason.
  const struct {
    const char *nombre;
    bool comun;
    const char *motivo;
  } casos[] = {{"comun.txt", true, ""},
               {"enlace.txt", true, ""},
               {"cero.txt", false, "no es un archivo común sino un dispositivo"},
               {"tubo.txt", false, "no es un archivo común sino una tubería"},
               {"carpeta.txt", false, "no es un archivo común sino una carpeta"},
               {"falta.txt", false, ""},
               {"", false, ""}};
  for (const auto &c : casos) {
    const QString ruta = *c.nombre ? dir.archivo(c.nombre) : QString();
    // A named pipe without a writer blocks an ordinary opening forever: each
    // question runs in a child that is killed after a few seconds.
    const std::string r = prueba::EnHijoAcotado(
        [&] {
          std::string s = archivos::EsArchivoComun(ruta) ? "comun" : "no";
          const int fd = archivos::AbrirArchivoComun(ruta);
          s += fd >= 0 ? " abre" : " no abre";
          if (fd >= 0) ::close(fd);
          s += ExisteArchivo(ruta) ? " existe" : " no existe";
          return s + "|" + archivos::MotivoNoComun(ruta).toStdString();
        },
        5);
    EXPECT_EQ(r, std::string(c.comun ? "comun abre existe" : "no no abre no existe") + "|" + c.motivo) << c.nombre;
  }
  // A name found without regard to case is a regular file too.
  EXPECT_EQ(archivos::ExistenteSinMayusculas(dir.ruta(), "COMUN.TXT"), dir.archivo("comun.txt"));
  EXPECT_TRUE(archivos::ExistenteSinMayusculas(dir.ruta(), "CERO.TXT").isEmpty());
  EXPECT_TRUE(archivos::ExistenteSinMayusculas(dir.ruta(), "tubo.txt").isEmpty());
}

// How many of this process's descriptors are open on the file (device and
// inode) `st` describes.
int DescriptoresDe(const struct stat &buscado) {
  int n = 0;
  DIR *dir = ::opendir("/proc/self/fd");
  while (const dirent *e = dir ? ::readdir(dir) : nullptr) {
    struct stat st;
    const int fd = std::atoi(e->d_name);
    if (*e->d_name != '.' && fd != ::dirfd(dir) && ::fstat(fd, &st) == 0 && st.st_dev == buscado.st_dev &&
        st.st_ino == buscado.st_ino)
      ++n;
  }
  if (dir) ::closedir(dir);
  return n;
}

struct stat Mirar(const QString &ruta) {
  struct stat st {};
  EXPECT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0) << qPrintable(ruta);
  return st;
}

// A file whose name is replaced is held through the replacement and let go
// once the holder ends: the process keeps no descriptor of it.
TEST(ArchivosComunes, ElArchivoReemplazadoSeSueltaCuandoTerminaQuienLoTiene) {
  prueba::CarpetaTemporal dir;
  const QString viejo = dir.archivo("copia.Bak"), nuevo = dir.archivo("nueva");
  for (const QString &r : {viejo, nuevo}) {
    QFile f(r);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1 << 20, r == viejo ? 'v' : 'n'));
  }
  const struct stat anterior = Mirar(viejo);
  {
    const archivos::LiberacionDiferida liberar(viejo);
    EXPECT_EQ(DescriptoresDe(anterior), 1);
    ASSERT_EQ(std::rename(QFile::encodeName(nuevo).constData(), QFile::encodeName(viejo).constData()), 0);
    EXPECT_EQ(DescriptoresDe(anterior), 1);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return DescriptoresDe(anterior) == 0; }, 5000));
  QFile f(viejo);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray(1 << 20, 'n'));
}

// Nothing is held when there is nothing to hold, and nothing more when the
// process has the file open already: its own descriptor stays the only one
// and stays usable.
TEST(ArchivosComunes, NadaSeTomaSinArchivoNiDosVecesElMismo) {
  prueba::CarpetaTemporal dir;
  const QString ruta = dir.archivo("base.mdb");
  QFile abierto(ruta);
  ASSERT_TRUE(abierto.open(QIODevice::ReadWrite));
  abierto.write("abc");
  abierto.flush();
  const struct stat st = Mirar(ruta);
  { const archivos::LiberacionDiferida liberar(ruta); EXPECT_EQ(DescriptoresDe(st), 1); }
  EXPECT_EQ(DescriptoresDe(st), 1);
  ASSERT_TRUE(abierto.seek(0));
  EXPECT_EQ(abierto.readAll(), "abc");

  int antes = 0;
  if (DIR *d = ::opendir("/proc/self/fd")) {
    while (::readdir(d)) ++antes;
    ::closedir(d);
  }
  for (const QString &r : {dir.archivo("falta"), dir.ruta(), QString()}) {
    const archivos::LiberacionDiferida liberar(r);
    int ahora = 0;
    if (DIR *d = ::opendir("/proc/self/fd")) {
      while (::readdir(d)) ++ahora;
      ::closedir(d);
    }
    EXPECT_EQ(ahora, antes) << qPrintable(r);
  }
}

}  // namespace
