// Outside files are read only when they are regular files: a link to a
// device or a named pipe is refused before it is read, and asking never
// blocks.
#include "core/Library.h"
#include "platform/archivos/Archivos.h"
#include "tests/support/Acotado.h"
#include "tests/support/Prueba.h"

#include <QFile>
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

  const struct {
    const char *nombre;
    bool comun;
  } casos[] = {{"comun.txt", true}, {"enlace.txt", true}, {"cero.txt", false},
               {"tubo.txt", false}, {"falta.txt", false}, {"", false}};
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
          return s;
        },
        5);
    EXPECT_EQ(r, c.comun ? "comun abre existe" : "no no abre no existe") << c.nombre;
  }
  EXPECT_FALSE(archivos::EsArchivoComun(dir.ruta()));
  EXPECT_EQ(archivos::AbrirArchivoComun(dir.ruta()), -1);
  // A name found without regard to case is a regular file too.
  EXPECT_EQ(archivos::ExistenteSinMayusculas(dir.ruta(), "COMUN.TXT"), dir.archivo("comun.txt"));
  EXPECT_TRUE(archivos::ExistenteSinMayusculas(dir.ruta(), "CERO.TXT").isEmpty());
  EXPECT_TRUE(archivos::ExistenteSinMayusculas(dir.ruta(), "tubo.txt").isEmpty());
}

}  // namespace
