// The backup and the restore short of what a desktop can run short of: a
// thread for their tasks. Each either works or says why in Spanish; none
// aborts, and a failure changes nothing. Each runs in a bounded child
// process.
#include "core/Mantenimiento.h"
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
#include <gtest/gtest.h>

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

}  // namespace
