// The restore's safety copy: the live file itself, linked, when nothing can
// write it meanwhile; a copy otherwise (a journal beside it, a connection of
// the program still open on it, a link that cannot be made). Either way,
// after the restore DBTarvine.Bak holds the old data and the program's
// writes to the live file never reach it. And the restore beside another
// writer: one killed half-way, one still writing.
#include "core/Entorno.h"
#include "maintenance/Mantenimiento.h"
#include "core/SvrDatos.h"
#include "platform/db/Ado.h"
#include "tests/fallas/FallasArchivo.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Programa.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"
#include "tests/zip/ArchivosZip.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

namespace {

using barrido::Programa;
using barrido::Valor;

quint64 Inodo(const QString &ruta) {
  struct stat st;
  return ::stat(QFile::encodeName(ruta).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}


enum class Antes { Nada, Diario, Wal, ConexionAbierta, EnlaceFalla };

struct Caso {
  const char *nombre;
  Antes antes;
  bool enlazada;  // DBTarvine.Bak is the old live file itself
};

const Caso kCasos[] = {
    {"SinNadaQueLaEscriba", Antes::Nada, true},
    // A journal with content beside the live file may hold a write: the copy
    // goes through the engine.
    {"ConDiario", Antes::Diario, false},
    {"ConWal", Antes::Wal, false},
    // A connection of the program still open on the live file would write
    // into a linked copy.
    {"ConConexionAbierta", Antes::ConexionAbierta, false},
    // Another disk, a file system without links: the copy is taken instead.
    {"ConEnlaceQueFalla", Antes::EnlaceFalla, false},
};

class RestauracionCopiaSeguridad : public barrido::ProgramaEnMarcha {};

TEST_P(RestauracionCopiaSeguridad, LaCopiaTieneLaBaseAnteriorYNoCambiaConLaBaseViva) {
  const Caso *caso = nullptr;
  for (const Caso &c : kCasos)
    if (GetParam() == c.nombre) caso = &c;
  ASSERT_TRUE(caso);
  prueba::CarpetaPrograma carpeta({"DBTarvine.mdb"});
  const Programa p{carpeta.ruta(), carpeta.archivo("DBTarvine.mdb")};
  gSvrDatos().Desconectar();
  gEntorno().path = QDir::toNativeSeparators(p.carpeta);
  gEntorno().CadenaConexion = prueba::CadenaPara(p.base);
  gSvrDatos().cConexion = gEntorno().CadenaConexion;
  barrido::Sql(p, barrido::SqlEmpresa() + barrido::SqlDeclaracion(barrido::kPeriodo, 0) +
                      barrido::SqlNomina(barrido::kPeriodo, 0, 20));
  ASSERT_EQ(prueba::CodigoDe([&] { mantenimiento::GenerarResguardo(p.carpeta, p.archivo("copias"), "copia.Zip"); }), 0);
  barrido::Sql(p, "DELETE FROM Empleados; UPDATE Empresa SET Nombre = 'CAMBIADA';");
  const QString copia = p.archivo(mantenimiento::kCopiaSeguridad);
  const quint64 inodoAnterior = Inodo(p.base);

  if (caso->antes == Antes::Diario || caso->antes == Antes::Wal) {
    // Its header wiped: the engine has nothing to roll back.
    QFile diario(p.base + (caso->antes == Antes::Diario ? "-journal" : "-wal"));
    ASSERT_TRUE(diario.open(QIODevice::WriteOnly));
    ASSERT_EQ(diario.write(QByteArray(512, '\0')), 512);
  }
  if (caso->antes == Antes::ConexionAbierta) gSvrDatos().Conectar();
  namespace fa = prueba::fallas_archivo;
  // The restore's first call of the file layer is the link.
  if (caso->antes == Antes::EnlaceFalla) fa::Armar(prueba::Falla::UnaVez, 1);
  const qint32 rc = prueba::CodigoDe([&] { mantenimiento::RecuperarResguardo(p.archivo("copias/copia.Zip"), p.carpeta); });
  const long fallas = fa::Fallas();
  fa::Desarmar();
  ASSERT_EQ(rc, 0) << mantenimiento::MensajeFalla(rc).toStdString();
  if (caso->antes == Antes::EnlaceFalla) {
    EXPECT_EQ(fallas, 1);
  }

  EXPECT_EQ(Valor(p.base, "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'"), "ACME SA");
  EXPECT_EQ(Valor(p.base, "SELECT count(*) FROM Empleados"), "20");
  EXPECT_EQ(Valor(copia, "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'"), "CAMBIADA");
  EXPECT_EQ(Valor(copia, "SELECT count(*) FROM Empleados"), "0");
  EXPECT_NE(Inodo(copia), Inodo(p.base));
  EXPECT_EQ(Inodo(copia) == inodoAnterior, caso->enlazada);
  for (const char *resto : {"-journal", "-wal"}) EXPECT_FALSE(QFile::exists(p.base + resto)) << resto;

  // A connection left open on the replaced file is refused its writes; the
  // program's new one writes the restored file. Neither reaches the safety
  // copy.
  if (caso->antes == Antes::ConexionAbierta) {
    EXPECT_ANY_THROW(gSvrDatos().Ejecutar("UPDATE Empresa SET Nombre = 'VIEJA CONEXION'", db::adCmdText));
  }
  gSvrDatos().Desconectar();
  gSvrDatos().Conectar();
  gSvrDatos().Ejecutar("UPDATE Empresa SET Nombre = 'OTRA' WHERE idEmpresa = '30-71234567-1'", db::adCmdText);
  gSvrDatos().Desconectar();
  EXPECT_EQ(Valor(p.base, "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'"), "OTRA");
  EXPECT_EQ(Valor(copia, "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'"), "CAMBIADA");
}

std::vector<std::string> NombresCasos() {
  std::vector<std::string> n;
  for (const Caso &c : kCasos) n.push_back(c.nombre);
  return n;
}

INSTANTIATE_TEST_SUITE_P(Casos, RestauracionCopiaSeguridad, ::testing::ValuesIn(NombresCasos()),
                         [](const ::testing::TestParamInfo<std::string> &i) { return i.param; });

// The restore and another writer of the live file.
class RestauracionConEscritor : public barrido::ProgramaEnMarcha {
 protected:
  void SetUp() override {
    barrido::ProgramaEnMarcha::SetUp();
    gSvrDatos().Desconectar();
    ASSERT_TRUE(barrido::ConResguardo(p));
  }
  QStringList Carpetas() const { return QDir(p.carpeta).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot); }

  prueba::CarpetaPrograma carpeta{QStringList{"DBTarvine.mdb"}};
  const Programa p{carpeta.ruta(), carpeta.archivo("DBTarvine.mdb")};
  const QString copia = p.archivo(mantenimiento::kCopiaSeguridad);
};

// A program killed in the middle of a large write left its journal beside
// the live file, and the file half changed: the safety copy is the last
// committed database, whole, never the half-changed file without its
// journal; the restored file has no journal beside it.
TEST_F(RestauracionConEscritor, LaCopiaDeSeguridadEsLaUltimaBaseConfirmadaTrasUnaEscrituraCortada) {
  ASSERT_TRUE(barrido::EscrituraCortada(p, "2024/06", 3000));
  const qint32 rc = prueba::CodigoDe([&] { mantenimiento::RecuperarResguardo(p.archivo(barrido::kResguardo), p.carpeta); });
  ASSERT_EQ(rc, 0) << mantenimiento::MensajeFalla(rc).toStdString();
  EXPECT_EQ(Valor(copia, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Valor(copia, "SELECT count(*) FROM Empleados"), "0");
  EXPECT_EQ(Valor(copia, "SELECT count(*) FROM DeclaracionesJuradas WHERE CUIT = '30-71234567-1'"), "1");
  EXPECT_EQ(Valor(copia, barrido::kSqlNombreEmpresa), "CAMBIADA");
  EXPECT_EQ(Valor(p.base, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Valor(p.base, barrido::kSqlNombreEmpresa), "ACME SA");
  EXPECT_EQ(Valor(p.base, "SELECT count(*) FROM Empleados"), "20");
  for (const char *resto : {"-journal", "-wal"}) EXPECT_FALSE(QFile::exists(p.base + resto)) << resto;
  EXPECT_EQ(Carpetas(), QStringList{"copias"});
}

// Another program in the middle of a write: the restore waits the usual
// time for its lock, then refuses with the lock's message and replaces
// nothing; that program's commit then goes through, into the live file.
TEST_F(RestauracionConEscritor, OtroProgramaEscribiendoHaceEsperarYRechazarLaRestauracion) {
  prueba::EscribirArchivo(copia, "copia vieja");
  sqlite3 *otro = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(p.base).constData(), &otro), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(otro,
                         "BEGIN IMMEDIATE; INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-99999999-1', 'OTRO');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  db::DbError falla(QString(), 0);
  try {
    mantenimiento::RecuperarResguardo(p.archivo(barrido::kResguardo), p.carpeta);
  } catch (const db::DbError &e) {
    falla = e;
  }
  EXPECT_EQ(falla.Number, mantenimiento::kBaseBloqueada);
  EXPECT_EQ(falla.Description, mantenimiento::MensajeFalla(mantenimiento::kBaseBloqueada));
  EXPECT_TRUE(falla.SinIcono);
  EXPECT_EQ(sqlite3_exec(otro, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(otro);
  sqlite3_close(otro);
  EXPECT_EQ(Valor(p.base, "PRAGMA integrity_check"), "ok");
  EXPECT_EQ(Valor(p.base, "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-99999999-1'"), "OTRO");
  EXPECT_EQ(Valor(p.base, barrido::kSqlNombreEmpresa), "CAMBIADA");
  EXPECT_EQ(prueba::LeerArchivo(copia), "copia vieja");
  EXPECT_EQ(Carpetas(), QStringList{"copias"});
}

}  // namespace
