// The program installed as a package and upgraded by a newer one: the files
// it ships under share/, laid into the user's data folder as every start
// does; the read-only ones refreshed, the user's database kept and brought
// up to date by the upgrade chain on the following starts.
#include "BasesViejas.h"
#include "core/Actualizacion.h"
#include "core/Arranque.h"
#include "core/CarpetaDatos.h"
#include "core/Inicio.h"
#include "core/SvrDatos.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QByteArray Contenido(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// <prefix>/bin and <prefix>/share/tarvine holding copies of the shipped files.
struct Instalacion {
  prueba::CarpetaTemporal prefijo;
  QString bin() const { return prefijo.archivo("bin"); }
  QString share() const { return prefijo.archivo("share/tarvine"); }
  Instalacion() {
    QDir().mkpath(bin());
    QDir().mkpath(share());
    const QDir entrega(prueba::CarpetaProgramaConstruida());
    for (const QString &a : datos::ArchivosDelUsuario() + datos::ArchivosEntregados())
      if (entrega.exists(a)) QFile::copy(entrega.filePath(a), QDir(share()).filePath(a));
  }
};

TEST(Paquete, LaCarpetaEntregadaEsLaDeShareODeLaCompilacion) {
  Instalacion i;
  EXPECT_EQ(datos::CarpetaEntregada(i.bin()), QDir::cleanPath(i.share()));
  // A build folder: the shipped files lie beside the executable.
  prueba::CarpetaPrograma construida;
  EXPECT_EQ(datos::CarpetaEntregada(construida.ruta()), construida.ruta());
  // An executable copied anywhere else finds nothing under share/.
  prueba::CarpetaTemporal suelta;
  EXPECT_EQ(datos::CarpetaEntregada(suelta.ruta()), suelta.ruta());
}

TEST(Paquete, UnaVersionNuevaRenuevaLoEntregadoYActualizaLaBaseDelUsuario) {
  prueba::CarpetaTemporal config;
  RegistroConfig::FijarCarpeta(config.ruta());
  Ganchos() = GanchosPrograma();
  Ganchos().ActualizarBaseDatos = actualizacion::ActualizarBaseDatos;

  // The user's data folder as an older package left it: its database at an
  // earlier schema step, with a company, and the older template.
  prueba::CarpetaTemporal usuario;
  const QString base = QDir(usuario.ruta()).filePath("DBTarvine.mdb");
  ASSERT_TRUE(QFile::copy(QDir(prueba::CarpetaProgramaConstruida()).filePath("DBTarvine.mdb"), base));
  prueba::LlevarAVersion(base, "010008");
  prueba::Ejecutar(base, "INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-71234567-1', 'ACME SA')");
  prueba::CrearBase(QDir(usuario.ruta()).filePath("DBExport.MDB"), "CREATE TABLE Vieja (x INTEGER);");

  // The new package's first start.
  Instalacion nueva;
  ASSERT_NO_THROW(datos::PrepararCarpetaDatos(datos::CarpetaEntregada(nueva.bin()), usuario.ruta()));
  for (const QString &a : datos::ArchivosEntregados())
    EXPECT_EQ(Contenido(QDir(usuario.ruta()).filePath(a)), Contenido(QDir(nueva.share()).filePath(a)))
        << a.toStdString();
  EXPECT_NE(Contenido(base), Contenido(QDir(nueva.share()).filePath("DBTarvine.mdb")));
  // Each start runs a group of the chain; the company stays.
  for (const char *version : {"010009", "010010"}) {
    ui::prueba::Limpiar();
    ASSERT_EQ(Main(usuario.ruta()), FinInicio::Listo) << ui::prueba::UltimoMensaje().toStdString();
    EXPECT_EQ(prueba::Valor(base, "SELECT Version FROM Parametros").toString(), version);
    EXPECT_EQ(prueba::Valor(base, "SELECT Nombre FROM Empresa WHERE idEmpresa = '30-71234567-1'").toString(),
              "ACME SA");
  }
  EXPECT_EQ(prueba::Valor(base, "PRAGMA user_version").toInt(), int(actualizacion::PasosPropios().size()));

  Ganchos() = GanchosPrograma();
  gSvrDatos().Desconectar();
  RegistroConfig::FijarCarpeta(QString());
  ui::prueba::Limpiar();
}

}  // namespace
