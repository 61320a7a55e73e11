// A restore killed right after any step of the file layer (each write,
// sync, link or rename, the rename over the live file among them), and the
// program started again: the database opens, whole, as the old one or the
// restored one, and the safety copy is the old one or the one there was.
// Before the restore a program killed in the middle of a write left its
// journal beside the live file; or the live file is gone and only that
// journal is left, which the next file of that name would take for its own.
#include "core/BaseDelPrograma.h"
#include "maintenance/Mantenimiento.h"
#include "platform/db/Ado.h"
#include "platform/db/Conexion.h"
#include "tests/fallas/FallasArchivo.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Programa.h"
#include "tests/support/Acotado.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>

namespace {

using barrido::Programa;

struct CasoCorte {
  const char *nombre;
  bool sinBase;  // only the journal is left of the live file
};

const CasoCorte kCasosCorte[] = {{"DiarioJuntoALaBase", false}, {"SoloElDiario", true}};

// A fresh copy of the folder `desde` (its subfolders too) as `hasta`.
void CopiarArbol(const QString &desde, const QString &hasta) {
  QDir(hasta).removeRecursively();
  QDir().mkpath(hasta);
  const QDir d(desde);
  for (const QFileInfo &f : d.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
    const QString destino = QDir(hasta).filePath(f.fileName());
    if (f.isDir())
      CopiarArbol(f.filePath(), destino);
    else
      QFile::copy(f.filePath(), destino);
  }
}

// What the next start finds: its clean-up of the upkeep's work files, then
// the database opened as the program opens it (a write left half done is
// rolled back then), checked whole and as the program's: the company's name
// and the roster's row count; "sin base" when there is none.
QString AlArrancar(const Programa &p) {
  mantenimiento::LimpiarArchivosDeTrabajo(p.carpeta);
  if (!QFileInfo::exists(p.base)) return "sin base";
  try {
    db::Conexion cx;
    cx.Open(prueba::CadenaPara(p.base));
    const QStringList integridad = cx.Textos("PRAGMA integrity_check");
    if (integridad != QStringList{"ok"}) return "dañada: " + integridad.join(", ");
    basedatos::ComprobarBaseDelPrograma(p.base);
    return cx.Textos(barrido::kSqlNombreEmpresa).join(",") + " " +
           cx.Textos("SELECT count(*) FROM Empleados").join(",");
  } catch (const db::DbError &e) {
    return "no abre: " + e.Description;
  }
}

// The safety copy as AlArrancar says the database.
QString CopiaDeSeguridad(const Programa &p) {
  const QString copia = p.archivo(mantenimiento::kCopiaSeguridad);
  if (!QFileInfo::exists(copia)) return "sin copia";
  if (barrido::Valor(copia, "PRAGMA integrity_check") != "ok") return "dañada";
  return barrido::Valor(copia, barrido::kSqlNombreEmpresa) + " " +
         barrido::Valor(copia, "SELECT count(*) FROM Empleados");
}

class RestauracionCortada : public barrido::ProgramaEnMarcha {};

TEST_P(RestauracionCortada, ElProgramaArrancaConLaBaseAnteriorOLaRestauradaEntera) {
  const CasoCorte *caso = nullptr;
  for (const CasoCorte &c : kCasosCorte)
    if (GetParam() == c.nombre) caso = &c;
  ASSERT_TRUE(caso);
  namespace fa = prueba::fallas_archivo;
  prueba::CarpetaPrograma plantilla({"DBTarvine.mdb"});
  const Programa fija{plantilla.ruta(), plantilla.archivo("DBTarvine.mdb")};
  ASSERT_TRUE(barrido::ConResguardo(fija));
  ASSERT_TRUE(barrido::EscrituraCortada(fija, "2024/06", 3000));
  if (caso->sinBase) {
    ASSERT_TRUE(QFile::remove(fija.base));
  }
  const QString anterior = caso->sinBase ? "sin base" : "CAMBIADA 0";
  const QString restaurada = "ACME SA 20";

  QTemporaryDir trabajo(barrido::CarpetaRapida() + "/restauracion-cortada-XXXXXX");
  ASSERT_TRUE(trabajo.isValid());
  const Programa p{trabajo.filePath("programa"), trabajo.filePath("programa/DBTarvine.mdb")};
  // The restore in a child of its own, killed right after call `n` of the
  // file layer (never, with 0): "[señal 9]", or its result and the calls
  // it made.
  auto correr = [&](long n) {
    CopiarArbol(plantilla.ruta(), p.carpeta);
    return prueba::EnHijoAcotado(
        [&] {
          if (n > 0)
            fa::MatarTras(n);
          else
            fa::Armar(prueba::Falla::Ninguna, 0);
          const qint32 rc = prueba::CodigoDe([&] { mantenimiento::RecuperarResguardo(p.archivo(barrido::kResguardo), p.carpeta); });
          const long llamadas = fa::Llamadas();
          fa::Desarmar();
          return std::to_string(rc) + " " + std::to_string(llamadas);
        },
        120);
  };

  const std::string limpia = correr(0);
  ASSERT_EQ(limpia.rfind("0 ", 0), 0u) << limpia;
  const long llamadas = std::stol(limpia.substr(2));
  ASSERT_GT(llamadas, 0);
  ASSERT_EQ(AlArrancar(p), restaurada);
  ASSERT_EQ(CopiaDeSeguridad(p), caso->sinBase ? "sin copia" : anterior);

  for (long n = 1; n <= llamadas; ++n) {
    SCOPED_TRACE("muerto tras la llamada " + std::to_string(n) + " de " + std::to_string(llamadas));
    const std::string r = correr(n);
    EXPECT_TRUE(r == "[señal 9]" || r.rfind("0 ", 0) == 0) << r;
    const QString base = AlArrancar(p);
    const QString copia = CopiaDeSeguridad(p);
    EXPECT_TRUE(base == anterior || base == restaurada) << base.toStdString();
    // The old database is never lost: while it is no longer the live file,
    // it is the safety copy.
    if (caso->sinBase) {
      EXPECT_EQ(copia, "sin copia");
    } else if (base == restaurada) {
      EXPECT_EQ(copia, anterior);
    } else {
      EXPECT_TRUE(copia == "sin copia" || copia == anterior) << copia.toStdString();
    }
    EXPECT_EQ(QDir(p.carpeta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"copias"});
  }
}

std::vector<std::string> NombresCasosCorte() {
  std::vector<std::string> n;
  for (const CasoCorte &c : kCasosCorte) n.push_back(c.nombre);
  return n;
}

INSTANTIATE_TEST_SUITE_P(Casos, RestauracionCortada, ::testing::ValuesIn(NombresCasosCorte()),
                         [](const ::testing::TestParamInfo<std::string> &i) { return i.param; });

}  // namespace
