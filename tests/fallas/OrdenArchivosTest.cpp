// The file layer's guards that a failing call does not show: the safe write
// sends the new file to disk before it gives it a name; a file swapped for
// a named pipe or a device between the look and the open is refused; and a
// backup stopped at any of its calls leaves in the backup folder, once the
// next start cleared it, nothing but the old archive or the new one.
#include "core/Entorno.h"
#include "maintenance/Mantenimiento.h"
#include "core/SvrDatos.h"
#include "platform/archivos/Archivos.h"
#include "platform/archivos/EscrituraSegura.h"
#include "platform/archivos/Pendientes.h"
#include "platform/archivos/Reemplazo.h"
#include "platform/db/Compactacion.h"
#include "platform/zip/Zip.h"
#include "tests/fallas/FallasArchivo.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Programa.h"
#include "tests/support/Acotado.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fa = prueba::fallas_archivo;

QByteArray LeerTodo(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)");
}

bool PonerArchivo(const QString &ruta, const QByteArray &datos) {
  QFile f(ruta);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(datos) == datos.size();
}

// Whether the counted call `l` is about the file `st` describes.
bool DelArchivo(const fa::Llamada &l, const struct stat &st) {
  return l.inodo == st.st_ino && l.dispositivo == st.st_dev;
}

// Whatever way the new file is written (into a target that is not there,
// over an old one, by a writer by name), a sync of that very file comes
// before the call that gives it the target's name.
TEST(OrdenEscrituraSegura, ElArchivoNuevoVaAlDiscoAntesDeTomarElNombre) {
  prueba::CarpetaTemporal dir;
  const QString destino = dir.archivo("SIJP.TXT");
  QByteArray datos;
  for (int i = 0; datos.size() < (1 << 20); ++i) datos += QByteArray::number(i) + ";\r\n";
  const struct {
    const char *nombre;
    bool anterior, porNombre;
  } casos[] = {{"destino nuevo", false, false}, {"sobre el anterior", true, false}, {"escrito por nombre", true, true}};
  for (const auto &c : casos) {
    SCOPED_TRACE(c.nombre);
    QFile::remove(destino);
    if (c.anterior) {
      ASSERT_TRUE(PonerArchivo(destino, "anterior"));
    }
    fa::Armar(prueba::Falla::Ninguna, 0);
    bool ok = false;
    {
      archivos::EscrituraSegura e(destino);
      if (c.porNombre) {
        ok = PonerArchivo(e.CederTemporal(), datos);
      } else {
        e.Escribir(datos);
        ok = true;
      }
      if (ok) e.Confirmar();
    }
    const std::vector<fa::Llamada> traza = fa::Traza();
    fa::Desarmar();
    ASSERT_TRUE(ok);
    ASSERT_EQ(LeerTodo(destino), datos);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(destino).constData(), &st), 0);
    // The last call that names the new file gives it the target's name.
    long sincronizado = -1, nombrado = -1;
    for (size_t i = 0; i < traza.size(); ++i) {
      if (!DelArchivo(traza[i], st)) continue;
      if (traza[i].tipo == fa::Llamada::Sincronizacion && sincronizado < 0) sincronizado = long(i);
      if (traza[i].tipo == fa::Llamada::Nombre) nombrado = long(i);
    }
    ASSERT_GE(nombrado, 0) << "the new file takes its name by a rename or a link";
    EXPECT_GE(sincronizado, 0) << "the new file is sent to disk";
    EXPECT_LT(sincronizado, nombrado) << "the new file is on disk before it has the target's name";
  }
}

// The one replacement of a file: the rename over the old file, then the
// sync of the folder that makes the new name outlive a power cut.
TEST(OrdenReemplazo, ElNombreSeDaYLuegoLaCarpetaVaAlDisco) {
  prueba::CarpetaTemporal dir;
  const QString nuevo = dir.archivo("TempMante.mdb");
  const QString destino = dir.archivo("DBTarvine.mdb");
  ASSERT_TRUE(PonerArchivo(nuevo, "nuevo"));
  ASSERT_TRUE(PonerArchivo(destino, "anterior"));
  fa::Armar(prueba::Falla::Ninguna, 0);
  archivos::Reemplazar(nuevo, destino);
  const std::vector<fa::Llamada> traza = fa::Traza();
  const long llamadas = fa::Llamadas();
  fa::Desarmar();
  ASSERT_EQ(LeerTodo(destino), "nuevo");
  struct stat archivo, carpeta;
  ASSERT_EQ(::stat(QFile::encodeName(destino).constData(), &archivo), 0);
  ASSERT_EQ(::stat(QFile::encodeName(dir.ruta()).constData(), &carpeta), 0);
  ASSERT_EQ(llamadas, 2);
  EXPECT_EQ(traza[0].tipo, fa::Llamada::Nombre);
  EXPECT_TRUE(DelArchivo(traza[0], archivo));
  EXPECT_EQ(traza[1].tipo, fa::Llamada::Sincronizacion);
  EXPECT_TRUE(DelArchivo(traza[1], carpeta));
}

// The file the test swaps in for the next opening of its path.
enum class Cambio { Tubo, Dispositivo };
QByteArray gRutaCambiada;
Cambio gCambio = Cambio::Tubo;
bool gCambiado = false;

void CambiarAntesDeAbrir(const char *ruta) {
  if (gCambiado || gRutaCambiada != ruta) return;
  gCambiado = true;
  ::unlink(ruta);
  // A swap that did not happen leaves no file there: the open then fails
  // and the test sees it.
  const int r = gCambio == Cambio::Tubo ? ::mkfifo(ruta, 0600) : ::symlink("/dev/zero", ruta);
  if (r != 0) std::perror("no se pudo cambiar el archivo");
}

// A regular file when looked at, then a named pipe or a device when opened:
// the descriptor is looked at again and refused.
TEST(AperturaArchivoComun, UnArchivoCambiadoEntreLaMiradaYLaAperturaSeRechaza) {
  prueba::CarpetaTemporal dir;
  for (const Cambio cambio : {Cambio::Tubo, Cambio::Dispositivo}) {
    SCOPED_TRACE(cambio == Cambio::Tubo ? "tubo" : "dispositivo");
    const QString ruta = dir.archivo("DJT.DJS");
    QFile::remove(ruta);
    ASSERT_TRUE(PonerArchivo(ruta, "datos"));
    gRutaCambiada = QFile::encodeName(ruta);
    gCambio = cambio;
    gCambiado = false;
    fa::AntesDeAbrir(&CambiarAntesDeAbrir);
    const int fd = archivos::AbrirArchivoComun(ruta);
    fa::AntesDeAbrir(nullptr);
    EXPECT_TRUE(gCambiado) << "the file was swapped between the look and the open";
    EXPECT_EQ(fd, -1);
    if (fd >= 0) ::close(fd);
  }
}

// Whether the backup archive `ruta` holds a sound database.
QString ResguardoEntero(const QString &ruta) {
  prueba::CarpetaTemporal destino;
  zipsvc::ServicioZip zip;
  zip.ZipArchivePath = ruta;
  zip.ZipFileList = mantenimiento::kNombreBase;
  zip.ZipTargetFolder = destino.ruta();
  if (const qint32 rc = prueba::CodigoDe([&] { zip.ZipExtract(); })) return "no se extrae: " + QString::number(rc);
  return db::PasaControlRapido(destino.archivo(mantenimiento::kNombreBase)) ? QString() : "la base no está íntegra";
}

QStringList Contenido(const QString &carpeta) {
  return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class ResguardoCortado : public barrido::ProgramaEnMarcha {};

// A backup killed at each of its calls (every write, sync, rename and link
// of the process, the database's copy and the record of private names
// included) leaves in the backup folder, after the next start's clean-up,
// the old archive or the new one, whole, and nothing else; the data
// folder's work files go too. Over an old archive, a stop between the new
// archive's private name and its rename over the old one leaves it whole
// under that private name until then.
TEST_F(ResguardoCortado, CadaCorteDejaElArchivoAnteriorOElNuevoYNadaMas) {
  prueba::CarpetaPrograma carpeta({"DBTarvine.mdb"});
  const barrido::Programa p{carpeta.ruta(), carpeta.archivo("DBTarvine.mdb")};
  gSvrDatos().Desconectar();
  gEntorno().path = QDir::toNativeSeparators(p.carpeta);
  gEntorno().CadenaConexion = prueba::CadenaPara(p.base);
  gSvrDatos().cConexion = gEntorno().CadenaConexion;
  barrido::Sql(p, barrido::SqlEmpresa() + barrido::SqlDeclaracion(barrido::kPeriodo, 0) +
                      barrido::SqlNomina(barrido::kPeriodo, 0, 20000));
  gSvrDatos().Desconectar();
  prueba::CarpetaTemporal usuario;
  const QString copias = usuario.archivo("copias");
  const QString archivo = QDir(copias).filePath("nuevo.Zip");
  const QStringList datosAntes = Contenido(p.carpeta);
  const QByteArray anterior = "un resguardo anterior";

  for (const bool conAnterior : {false, true}) {
    SCOPED_TRACE(conAnterior ? "sobre un archivo anterior" : "sin archivo anterior");
    auto preparar = [&] {
      QDir(copias).removeRecursively();
      QDir().mkpath(copias);
      if (conAnterior) PonerArchivo(archivo, anterior);
    };
    preparar();
    // As the program runs after its start: the private names are recorded.
    archivos::AnotarPendientesEn(p.carpeta);
    fa::Armar(prueba::Falla::Ninguna, 0);
    const qint32 rc = prueba::CodigoDe([&] { mantenimiento::GenerarResguardo(p.carpeta, copias, "nuevo.Zip"); });
    const long llamadas = fa::Llamadas();
    const std::vector<fa::Llamada> traza = fa::Traza();
    fa::Desarmar();
    archivos::AnotarPendientesEn(QString());
    ASSERT_EQ(rc, 0) << mantenimiento::MensajeFalla(rc).toStdString();
    ASSERT_EQ(ResguardoEntero(archivo), QString());
    ASSERT_EQ(Contenido(copias), QStringList{"nuevo.Zip"});
    std::cout << (conAnterior ? "sobre un archivo anterior" : "sin archivo anterior") << ": C=" << llamadas << "\n";
    ASSERT_GT(llamadas, 3);
    ASSERT_LE(size_t(llamadas), traza.size());
    // The rename over the old archive: the last naming call, right after
    // the one that gave the new archive its private name.
    long renombre = 0;
    for (long i = 1; i <= llamadas; ++i)
      if (traza[size_t(i - 1)].tipo == fa::Llamada::Nombre) renombre = i;

    bool privadoVisto = false;
    for (long n = 1; n <= llamadas; ++n) {
      SCOPED_TRACE("cortado en la llamada " + std::to_string(n));
      preparar();
      const std::string r = prueba::EnHijoAcotado(
          [&] {
            archivos::AnotarPendientesEn(p.carpeta);
            fa::ArmarMuerte(n);
            const qint32 codigo = prueba::CodigoDe([&] { mantenimiento::GenerarResguardo(p.carpeta, copias, "nuevo.Zip"); });
            fa::Desarmar();
            return "terminó " + std::to_string(codigo);
          },
          60);
      EXPECT_EQ(r, "[señal 9]");
      QStringList queda = Contenido(copias);
      if (conAnterior && n == renombre && queda.size() == 2 && queda.first().startsWith(".nuevo.Zip.")) {
        privadoVisto = true;
        EXPECT_EQ(ResguardoEntero(QDir(copias).filePath(queda.first())), QString());
        EXPECT_EQ(LeerTodo(archivo), anterior);
      }
      mantenimiento::LimpiarArchivosDeTrabajo(p.carpeta);
      queda = Contenido(copias);
      if (conAnterior || !queda.isEmpty()) {
        EXPECT_EQ(queda, QStringList{"nuevo.Zip"}) << "the next start clears the new archive's private name";
        if (LeerTodo(archivo) != anterior) {
          EXPECT_EQ(ResguardoEntero(archivo), QString());
        }
      }
      EXPECT_EQ(Contenido(p.carpeta), datosAntes) << "the next start clears the data folder's work files";
    }
    // The stop that leaves the private name is among those tried.
    EXPECT_EQ(privadoVisto, conAnterior);
  }
}

}  // namespace
