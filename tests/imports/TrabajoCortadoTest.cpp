// The work folders and files of a run that was killed (an import's folder
// with the archive's entry half extracted, the declaration writer's folder
// in the temporary folder, a shipped file half laid by the safe write) go
// at the next start; those of another instance still at work stay.
#include "core/CarpetaDatos.h"
#include "maintenance/Mantenimiento.h"
#include "imports/ReconocerDJS.h"
#include "platform/archivos/EscrituraSegura.h"
#include "platform/archivos/Trabajo.h"
#include "tests/support/Acotado.h"
#include "tests/support/Prueba.h"
#include "tests/zip/ArchivosZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The work a run leaves where it works: the import's folder in the data
// folder, the writer's folder in the temporary folder, and a safe write of
// `copia` (in the data folder) not yet confirmed. The paths of the three,
// one a line.
QString Trabajar(const QString &carpeta, const QString &temporal, const QString &copia,
                 std::unique_ptr<importaciones::CarpetaTrabajoDJ> *importar,
                 std::unique_ptr<archivos::CarpetaDeTrabajo> *generar,
                 std::unique_ptr<archivos::EscrituraSegura> *escritura) {
  *importar = std::make_unique<importaciones::CarpetaTrabajoDJ>(carpeta);
  *generar = std::make_unique<archivos::CarpetaDeTrabajo>(temporal, datos::kTrabajoArchivoDJ);
  *escritura = std::make_unique<archivos::EscrituraSegura>(copia);
  prueba::EscribirArchivo((*importar)->archivo("DJT3071234567120191001.DJS"), QByteArray(64 * 1024, 'x'));
  prueba::EscribirArchivo((*generar)->archivo("TDJTEMP.MDB"), QByteArray(16 * 1024, 'y'));
  (*escritura)->Escribir(QByteArray(8 * 1024, 'z'));
  (*escritura)->Volcar();
  return (*importar)->ruta() + "\n" + (*generar)->ruta() + "\n" + (*escritura)->Temporal();
}

// Another instance of the program at work in the same folders: a process
// of its own that holds its work until the object ends.
class OtraInstancia {
 public:
  OtraInstancia(const QString &carpeta, const QString &temporal) {
    int aviso[2], fin[2];
    if (::pipe(aviso) != 0 || ::pipe(fin) != 0) return;
    std::fflush(nullptr);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(aviso[0]);
      ::close(fin[1]);
      prueba::Acotar(60, size_t(256) << 20);
      {
        std::unique_ptr<importaciones::CarpetaTrabajoDJ> importar;
        std::unique_ptr<archivos::CarpetaDeTrabajo> generar;
        std::unique_ptr<archivos::EscrituraSegura> escritura;
        const QByteArray r =
            Trabajar(carpeta, temporal, QDir(carpeta).filePath("ACT001.MDB"), &importar, &generar, &escritura)
                .toUtf8();
        if (::write(aviso[1], r.constData(), size_t(r.size())) != r.size()) ::_exit(1);
        ::close(aviso[1]);
        char c;
        while (::read(fin[0], &c, 1) > 0) {
        }
      }
      ::_exit(0);
    }
    ::close(aviso[1]);
    fin_ = fin[1];
    ::close(fin[0]);
    QByteArray r;
    char bufer[4096];
    ssize_t n;
    while ((n = ::read(aviso[0], bufer, sizeof bufer)) > 0) r.append(bufer, n);
    ::close(aviso[0]);
    rutas_ = QString::fromUtf8(r).split('\n', Qt::SkipEmptyParts);
  }
  ~OtraInstancia() { Terminar(); }
  // Ends its work as a run that finishes does: its work goes with it.
  void Terminar() {
    if (pid_ <= 0) return;
    ::close(fin_);
    int estado = 0;
    ::waitpid(pid_, &estado, 0);
    pid_ = -1;
  }
  const QStringList &Rutas() const { return rutas_; }

 private:
  pid_t pid_ = -1;
  int fin_ = -1;
  QStringList rutas_;
};

class TrabajoCortadoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    temporalAntes_ = qgetenv("temp");
    qputenv("temp", temporal.ruta().toUtf8());
  }
  void TearDown() override { qputenv("temp", temporalAntes_); }
  // What a folder holds, in one order.
  static QStringList Listado(const QString &carpeta) {
    return Ordenada(QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
  }
  static QStringList Ordenada(QStringList l) {
    l.sort();
    return l;
  }

  prueba::CarpetaPrograma programa;
  prueba::CarpetaTemporal temporal;
  QByteArray temporalAntes_;
};

TEST_F(TrabajoCortadoTest, LoDeUnaCorridaMuertaSeBorraAlArrancarYLoDeOtraEnMarchaQueda) {
  const QStringList datosAntes = Listado(programa.ruta());
  // A run killed at work, and what an earlier version's killed import left
  // (its folder held no lock).
  const std::string muerta = prueba::EnHijoAcotado(
      [&] {
        std::unique_ptr<importaciones::CarpetaTrabajoDJ> importar;
        std::unique_ptr<archivos::CarpetaDeTrabajo> generar;
        std::unique_ptr<archivos::EscrituraSegura> escritura;
        Trabajar(programa.ruta(), temporal.ruta(), programa.archivo("DBExport.MDB"), &importar, &generar, &escritura);
        ::raise(SIGKILL);
        return std::string("no murió");
      },
      60);
  ASSERT_EQ(muerta, "[señal 9]");
  ASSERT_TRUE(QDir().mkpath(programa.archivo("ImportarDJ-AbC123")));
  prueba::EscribirArchivo(programa.archivo("ImportarDJ-AbC123/DJTARVIN.DJS"), "a medias");
  ASSERT_EQ(QDir(programa.ruta()).entryList({"ImportarDJ-??????"}, QDir::Dirs).size(), 2);
  ASSERT_EQ(QDir(programa.ruta()).entryList({".DBExport.MDB.??????"}, QDir::Files | QDir::Hidden).size(), 1);
  ASSERT_EQ(Listado(temporal.ruta()).size(), 1);

  // What the clean-up must never touch: a link with a work folder's name
  // (to a folder of the user's), the user's own files and folders.
  prueba::CarpetaTemporal usuario;
  prueba::EscribirArchivo(usuario.archivo("importante.txt"), "del usuario");
  ASSERT_TRUE(QFile::link(usuario.ruta(), temporal.archivo("TarvineDJ-Enlace")));
  ASSERT_TRUE(QFile::link(usuario.ruta(), programa.archivo("ImportarDJ-Enlace")));
  ASSERT_TRUE(QDir().mkpath(programa.archivo("ImportarDJ-notas")));
  prueba::EscribirArchivo(programa.archivo(".DBExport.MDB.txt"), "del usuario");

  OtraInstancia otra(programa.ruta(), temporal.ruta());
  ASSERT_EQ(otra.Rutas().size(), 3);
  for (const QString &r : otra.Rutas()) ASSERT_TRUE(QFileInfo::exists(r)) << r.toStdString();

  mantenimiento::LimpiarArchivosDeTrabajo(programa.ruta());

  const QFileInfo importar(otra.Rutas()[0]), generar(otra.Rutas()[1]), escritura(otra.Rutas()[2]);
  EXPECT_EQ(Listado(programa.ruta()), Ordenada(datosAntes + QStringList{".DBExport.MDB.txt", escritura.fileName(),
                                                                     importar.fileName(), "ImportarDJ-Enlace",
                                                                     "ImportarDJ-notas"}));
  EXPECT_EQ(Listado(temporal.ruta()), Ordenada({generar.fileName(), "TarvineDJ-Enlace"}));
  EXPECT_EQ(Listado(importar.filePath()), (QStringList{".cerrojo", "DJT3071234567120191001.DJS"}));
  EXPECT_EQ(Listado(generar.filePath()), (QStringList{".cerrojo", "TDJTEMP.MDB"}));
  EXPECT_EQ(prueba::LeerArchivo(usuario.archivo("importante.txt")), "del usuario");

  // Once the other instance ends, its work goes with it.
  otra.Terminar();
  EXPECT_EQ(Listado(programa.ruta()),
            Ordenada(datosAntes + QStringList{".DBExport.MDB.txt", "ImportarDJ-Enlace", "ImportarDJ-notas"}));
  EXPECT_EQ(Listado(temporal.ruta()), QStringList{"TarvineDJ-Enlace"});
}

}  // namespace
