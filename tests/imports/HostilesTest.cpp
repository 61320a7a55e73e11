// Exchange files made hostile: a view in place of one of its tables, texts
// wider than the program's columns, a journal of another program beside
// the file, a file in WAL mode read where it lies, a bad entry of a ".DJZ".
// Each hostile read or import runs in a child process bounded in time and
// memory, so a hang or an endless growth fails the test.
#include "BaseImportar.h"
#include "calculator/CalcularAportes.h"
#include "core/SvrDatos.h"
#include "imports/ImportarDJS.h"
#include "imports/ReconocerDJS.h"
#include "platform/db/Conexion.h"
#include "tests/support/Acotado.h"
#include "tests/zip/ArchivosZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace importaciones;
using prueba::kVersion;

namespace {

const QDate kHoy(2026, 12, 14);

class HostilesTest : public prueba::BaseImportar {
 protected:
  void SetUp() override {
    BaseImportar::SetUp();
    ConDeclaracion();
    archivo_ = Generar(origen.ruta());
    UsarOtraBase();
  }
  // A copy of the generated file named `nombre`, changed by `sql`.
  QString Variante(const QString &nombre, const QString &sql) {
    const QString f = origen.archivo(nombre);
    QFile::copy(archivo_, f);
    QFile(f).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!sql.isEmpty()) prueba::CrearBase(f, sql);
    return f;
  }
  static QStringList Archivos(const QString &carpeta) {
    return QDir(carpeta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
  }

  QString archivo_;
};

TEST_F(HostilesTest, UnaVistaEnLugarDeUnaTablaRechazaElArchivoSinColgarse) {
  for (const QString tabla : {"EmpleadosDJ", "FamiliaresDJ", "Empresa"}) {
    SCOPED_TRACE(tabla.toStdString());
    const QString f = Variante("vista_" + tabla + ".djs", prueba::VistaSinFin(archivo_, tabla));
    const prueba::ResultadoAcotado r = prueba::EnProcesoAcotado(60, 1024, [&] {
      try {
        LeerOrigenDJS(f);
        return QString("leído");
      } catch (const db::DbError &e) {
        return e.Description;
      }
    });
    ASSERT_TRUE(r.termino) << r.texto.toStdString();
    EXPECT_EQ(r.texto, QString("Al archivo de declaración jurada le falta la tabla \"%1\".").arg(tabla));
  }
}

TEST_F(HostilesTest, UnTextoMasAnchoQueSuColumnaRechazaElArchivoSinGrabarNada) {
  const QString largo50MB = "printf('%.*c', 52428800, 'N')";
  struct Caso {
    const char *titulo;
    QString sql;
    QString rechazo;  // empty: imported
  } casos[] = {
      {"CUIT de 5.000 caracteres", "UPDATE Empresa SET idEmpresa = printf('%.*c', 5000, '3')",
       "En la tabla \"Empresa\" del archivo, fila 1: idEmpresa tiene más de 13 caracteres: \"" +
           QString(13, '3') + "…\"."},
      {"nombre de 31 en la segunda fila", "UPDATE EmpleadosDJ SET Nombre = printf('%.*c', 31, 'N') WHERE rowid = 2",
       "En la tabla \"EmpleadosDJ\" del archivo, fila 2: Nombre tiene más de 30 caracteres: \"" + QString(30, 'N') +
           "…\"."},
      {"nombre de 50 MB en la tercera fila", "UPDATE EmpleadosDJ SET Nombre = " + largo50MB + " WHERE rowid = 3",
       "En la tabla \"EmpleadosDJ\" del archivo, fila 3: Nombre tiene más de 30 caracteres: \"" + QString(30, 'N') +
           "…\"."},
      {"familiar de nombre largo", "UPDATE FamiliaresDJ SET Nombre = printf('%.*c', 31, 'F') WHERE rowid = 3",
       "En la tabla \"FamiliaresDJ\" del archivo, fila 3: Nombre tiene más de 30 caracteres: \"" + QString(30, 'F') +
           "…\"."},
      {"nombres justos", "UPDATE EmpleadosDJ SET Nombre = printf('%.*c', 30, 'N'); "
                         "UPDATE Empresa SET Nombre = printf('%.*c', 50, 'E')", ""},
      // The width counts characters, not bytes: 30 eñes take 60 bytes.
      {"nombre justo de eñes", "UPDATE EmpleadosDJ SET Nombre = replace(printf('%.*c', 30, 'x'), 'x', 'Ñ')", ""},
      {"nombre de 31 eñes en la segunda fila",
       "UPDATE EmpleadosDJ SET Nombre = replace(printf('%.*c', 31, 'x'), 'x', 'Ñ') WHERE rowid = 2",
       "En la tabla \"EmpleadosDJ\" del archivo, fila 2: Nombre tiene más de 30 caracteres: \"" +
           QString(30, QChar(0x00D1)) + "…\"."},
  };
  int n = 0;
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.titulo);
    const QString f = Variante(QString("ancho%1.djs").arg(++n), c.sql);
    const QStringList antes = Todo();
    gSvrDatos().Desconectar();
    const prueba::ResultadoAcotado r = prueba::EnProcesoAcotado(120, 2048, [&] {
      OrigenDJS o;
      try {
        o = LeerOrigenDJS(f);
      } catch (const db::DbError &e) {
        return e.Description;
      }
      CalcularAportes calc;
      const prueba::Importacion i = prueba::Intentar([&] { return ImportarDesdeDJS(gSvrDatos(), o, calc, kVersion, kHoy); });
      return i.importada ? QString("importada") : i.mensaje;
    });
    ASSERT_TRUE(r.termino) << r.texto.toStdString();
    if (c.rechazo.isEmpty()) {
      EXPECT_EQ(r.texto, "importada");
      EXPECT_NE(Todo(), antes);
    } else {
      EXPECT_EQ(r.texto, "No se pudo importar la declaración jurada; no se grabó nada. " + c.rechazo);
      EXPECT_EQ(Todo(), antes);
    }
  }
}

TEST_F(HostilesTest, ElArchivoElegidoNoSeTocaYLosMensajesLoNombran) {
  prueba::CarpetaTemporal wal, diario, otro;
  // In WAL mode, read where it lies: nothing is made beside it.
  const QString enWal = wal.archivo("DJTARVIN.DJS");
  QFile::copy(archivo_, enWal);
  prueba::CrearBase(enWal, "PRAGMA journal_mode = WAL");
  // Left half-written by another program, under the fixed name and under a
  // name of its own (copied to the work folder).
  const QString conDiario = diario.archivo("DJTARVIN.DJS");
  prueba::CopiaAMitadDeGrabacion(archivo_, conDiario, false);
  const QString propio = "DJT3071234567120191001.DJS";
  prueba::CopiaAMitadDeGrabacion(archivo_, otro.archivo(propio), false);
  // A ".DJZ" whose entry is damaged.
  const QString djz = "DJT3071234567120191001.DJZ";
  QByteArray danado = prueba::LeerArchivo(archivo_);
  danado.replace(100, 4000, QByteArray(4000, '\x5a'));
  prueba::EscribirZip(otro.archivo(djz), {{propio, danado}});

  struct Caso {
    const char *titulo;
    QString carpeta, nombre, mensaje;  // mensaje empty: read
  } casos[] = {
      {"WAL", wal.ruta(), "DJTARVIN.DJS", ""},
      {"diario junto al nombre fijo", diario.ruta(), "DJTARVIN.DJS",
       "No se pudo leer el archivo de declaración jurada \"" + conDiario +
           "\": " + db::externo::MensajeDiario(conDiario, conDiario + "-journal")},
      {"diario junto a otro nombre", otro.ruta(), propio,
       db::externo::MensajeDiario(otro.archivo(propio), otro.archivo(propio) + "-journal")},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.titulo);
    const QStringList antes = Archivos(c.carpeta);
    const QByteArray bytes = prueba::LeerArchivo(QDir(c.carpeta).filePath(c.nombre));
    CarpetaTrabajoDJ trabajo(carpeta.ruta());
    const prueba::ResultadoAcotado r = prueba::EnProcesoAcotado(60, 1024, [&] {
      const Reconocimiento rec = ReconocerOrigen(c.carpeta, c.nombre, trabajo);
      return rec.avisos.isEmpty() ? QString() : rec.avisos.first().texto;
    });
    ASSERT_TRUE(r.termino) << r.texto.toStdString();
    EXPECT_EQ(r.texto, c.mensaje);
    EXPECT_EQ(Archivos(c.carpeta), antes) << "nothing made or removed beside the chosen file";
    EXPECT_EQ(prueba::LeerArchivo(QDir(c.carpeta).filePath(c.nombre)), bytes);
  }
  // The damaged entry of the ".DJZ": the messages name the archive chosen,
  // never the program's work copy.
  CarpetaTrabajoDJ trabajo(carpeta.ruta());
  const Reconocimiento r = ReconocerOrigen(otro.ruta(), djz, trabajo);
  ASSERT_FALSE(r.avisos.isEmpty());
  const QString m = r.avisos.first().texto;
  EXPECT_TRUE(m.startsWith("No se pudo leer el archivo de declaración jurada \"" + otro.archivo(djz) + "\": "))
      << m.toStdString();
  EXPECT_FALSE(m.contains("ImportarDJ-")) << m.toStdString();
  EXPECT_FALSE(m.contains("DJTARVIN")) << m.toStdString();
}

}  // namespace
