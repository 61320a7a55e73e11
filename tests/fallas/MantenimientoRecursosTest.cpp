// The backup and the restore short of what a desktop can run short of: a
// thread for their tasks, file descriptors, room on the disk. Each either
// works or says why in Spanish, naming the file; none aborts, none calls a
// sound backup damaged, and a failure changes nothing. Each runs in a
// bounded child process.
#include "maintenance/Mantenimiento.h"
#include "platform/db/Ado.h"
#include "tests/fallas/FallasHilos.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Programa.h"
#include "tests/support/Acotado.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"
#include "tests/zip/ArchivosZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using barrido::Programa;
using barrido::Valor;
using prueba::LeerArchivo;

class MantenimientoSinRecursos : public barrido::ProgramaEnMarcha {
 protected:
  void SetUp() override {
    barrido::ProgramaEnMarcha::SetUp();
    ASSERT_TRUE(barrido::ConResguardo(p));
  }
  QString Resguardo() const { return p.archivo(barrido::kResguardo); }
  QStringList Carpetas() const { return QDir(p.carpeta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot); }

  prueba::CarpetaPrograma carpeta{QStringList{"DBTarvine.mdb"}};
  const Programa p{carpeta.ruta(), carpeta.archivo("DBTarvine.mdb")};
  const QString copia = p.archivo(mantenimiento::kCopiaSeguridad);
};

// With no thread to be had for its tasks (the safety copy, the restored
// file's sync while it is checked), the restore does their work on its own
// thread and ends as it would: a backup that is no database is refused with
// nothing changed, a sound one is restored.
TEST_F(MantenimientoSinRecursos, SinHilosParaSusTareasLaRestauracionLasHaceEnElSuyo) {
  prueba::EscribirZip(p.archivo("copias/texto.Zip"), {{"DBTarvine.mdb", QByteArray(70000, 'x')}});
  struct Caso {
    const char *archivo;
    const char *esperado;
  } casos[] = {{"copias/texto.Zip", "102 sin hilos"}, {barrido::kResguardo, "0 sin hilos"}};
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.archivo);
    const QByteArray antes = LeerArchivo(p.base);
    const std::string r = prueba::EnHijoAcotado(
        [&] {
          prueba::fallas_hilos::Armar();
          const qint32 rc = prueba::CodigoDe([&] { mantenimiento::RecuperarResguardo(p.archivo(c.archivo), p.carpeta); });
          const bool negados = prueba::fallas_hilos::Negados() > 0;
          prueba::fallas_hilos::Desarmar();
          return std::to_string(rc) + (negados ? " sin hilos" : " con hilos");
        },
        60);
    EXPECT_EQ(r, c.esperado);
    EXPECT_EQ(Carpetas(), QStringList{"copias"});
    if (r.rfind("0 ", 0) != 0) {
      EXPECT_EQ(LeerArchivo(p.base), antes);
      EXPECT_FALSE(QFile::exists(copia));
    }
  }
  EXPECT_EQ(Valor(p.base, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Valor(p.base, barrido::kSqlNombreEmpresa), "ACME SA");
  EXPECT_EQ(Valor(copia, barrido::kSqlNombreEmpresa), "CAMBIADA");
}

// Lowers the process's descriptor limit so that it can open exactly
// `libres` more files (the lowest free numbers are the ones it gets).
void LimitarDescriptores(int libres) {
  std::set<int> abiertos;
  if (DIR *d = ::opendir("/proc/self/fd")) {
    while (const dirent *e = ::readdir(d))
      if (e->d_name[0] != '.' && std::atoi(e->d_name) != ::dirfd(d)) abiertos.insert(std::atoi(e->d_name));
    ::closedir(d);
  }
  int limite = 0;
  for (int vistos = 0; abiertos.count(limite) || vistos < libres; ++limite)
    if (!abiertos.count(limite)) ++vistos;
  const struct rlimit r{rlim_t(limite), rlim_t(limite)};
  ::setrlimit(RLIMIT_NOFILE, &r);
}

// With fewer and fewer file descriptors to be had, the restore of a sound
// backup fails saying so, in Spanish, and changes nothing, until it works:
// it never calls the backup invalid, foreign or newer. One of the failures
// is the restored file's check, which names the backup and the lack of
// descriptors.
TEST_F(MantenimientoSinRecursos, ConPocosDescriptoresNuncaLlamaInvalidoAUnResguardoSano) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers check an object's type through a pipe of their own, which a process out of "
                  "descriptors cannot open: every check would fail";
#endif
  QTemporaryDir trabajo(barrido::CarpetaRapida() + "/pocos-descriptores-XXXXXX");
  ASSERT_TRUE(trabajo.isValid());
  const QString carpetaRun = trabajo.filePath("programa");
  bool restaurada = false, vioLaComprobacion = false;
  for (int libres = 0; libres < 64 && !restaurada; ++libres) {
    SCOPED_TRACE("descriptores libres: " + std::to_string(libres));
    QDir(carpetaRun).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(carpetaRun));
    ASSERT_TRUE(QFile::copy(p.base, carpetaRun + "/DBTarvine.mdb"));
    const QByteArray antes = LeerArchivo(carpetaRun + "/DBTarvine.mdb");
    const prueba::ResultadoAcotado r = prueba::EnProcesoAcotado(60, 512, [&] {
      LimitarDescriptores(libres);
      return prueba::MensajeDe([&] { mantenimiento::RecuperarResguardo(Resguardo(), carpetaRun); });
    });
    ASSERT_TRUE(r.termino) << r.texto.toStdString();
    const QString &mensaje = r.texto;
    if (mensaje.isEmpty()) {
      restaurada = true;
      EXPECT_EQ(Valor(carpetaRun + "/DBTarvine.mdb", barrido::kSqlNombreEmpresa), "ACME SA");
      EXPECT_EQ(Valor(carpetaRun + "/DBTarvine.Bak", barrido::kSqlNombreEmpresa), "CAMBIADA");
      continue;
    }
    for (const char *falso : {"no contiene una base de datos válida", "no es de este programa", "más reciente"})
      EXPECT_FALSE(mensaje.contains(QString::fromUtf8(falso))) << mensaje.toStdString();
    EXPECT_TRUE(barrido::EsCastellano(mensaje)) << mensaje.toStdString();
    EXPECT_EQ(LeerArchivo(carpetaRun + "/DBTarvine.mdb"), antes);
    EXPECT_EQ(QDir(carpetaRun).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"DBTarvine.mdb"});
    if (mensaje.contains("No se pudo comprobar la base de datos del resguardo \"" + Resguardo() + "\"")) {
      vioLaComprobacion = true;
      EXPECT_TRUE(mensaje.contains("demasiados archivos abiertos")) << mensaje.toStdString();
    }
  }
  EXPECT_TRUE(restaurada);
  // Which step runs short first depends on the threads' timing on a loaded
  // machine: the check's own refusal is looked at whenever it comes, not
  // required to come.
  RecordProperty("vio_la_comprobacion", vioLaComprobacion ? 1 : 0);
}

// Mounts a memory disk of `bytes` on `carpeta`, seen only by this process
// (a mount namespace of its own; without the rights for one, a user
// namespace too). For a child process: false when it cannot.
bool MontarDiscoChico(const QString &carpeta, qint64 bytes) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (uid == 0) {
    if (::unshare(CLONE_NEWNS) != 0) return false;
  } else {
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    auto escribir = [](const char *ruta, const QByteArray &texto) {
      QFile f(ruta);
      return f.open(QIODevice::WriteOnly) && f.write(texto) == texto.size();
    };
    if (!escribir("/proc/self/setgroups", "deny") ||
        !escribir("/proc/self/uid_map", QByteArray::number(uid) + " " + QByteArray::number(uid) + " 1") ||
        !escribir("/proc/self/gid_map", QByteArray::number(gid) + " " + QByteArray::number(gid) + " 1"))
      return false;
  }
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  const QByteArray opciones = "size=" + QByteArray::number(bytes) + ",mode=0700";
  return ::mount("tmpfs", QFile::encodeName(carpeta).constData(), "tmpfs", 0, opciones.constData()) == 0;
}

// A backup whose data folder lies on a full disk: the consistent copy
// cannot be written there. The message names that copy and says the disk
// has no room; nothing is left on that disk and no archive is written.
TEST_F(MantenimientoSinRecursos, ResguardoEnUnDiscoLlenoDiceQueArchivoYPorQue) {
  const QString disco = p.archivo("disco");
  ASSERT_TRUE(QDir().mkpath(disco));
  // Room for the database and a few pages, not for its copy.
  const qint64 tamanio = QFileInfo(p.base).size() + 16384;
  const prueba::ResultadoAcotado r = prueba::EnProcesoAcotado(60, 256, [&]() -> QString {
    if (!MontarDiscoChico(disco, tamanio)) return "[sin disco]";
    if (!QFile::copy(p.base, disco + "/DBTarvine.mdb")) return "[sin copia]";
    QString mensaje;
    int rc = 0;
    try {
      mantenimiento::GenerarResguardo(disco, p.archivo("copias"), "nuevo.Zip");
    } catch (const db::DbError &e) {
      rc = e.Number;
      mensaje = e.Description;
    }
    return QString::number(rc) + "\n" + mensaje + "\n" +
           QDir(disco).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(",");
  });
  ASSERT_TRUE(r.termino) << r.texto.toStdString();
  if (r.texto == "[sin disco]") GTEST_SKIP() << "no memory disk can be mounted here (no mount namespace)";
  const QStringList partes = r.texto.split('\n');
  ASSERT_EQ(partes.size(), 3) << r.texto.toStdString();
  EXPECT_EQ(partes[0], QString::number(mantenimiento::kCopiaNoIntegra));
  EXPECT_TRUE(partes[1].contains("'" + disco + "/.resguardo")) << partes[1].toStdString();
  EXPECT_TRUE(partes[1].contains("no hay espacio suficiente en el disco")) << partes[1].toStdString();
  EXPECT_EQ(partes[2], "DBTarvine.mdb");
  EXPECT_FALSE(QFile::exists(p.archivo("copias/nuevo.Zip")));
}

}  // namespace
