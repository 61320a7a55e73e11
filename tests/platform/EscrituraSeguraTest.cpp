// The safe write: the new file takes the target's name only when whole;
// until then, and on any failure, the target keeps what it had and no
// temporary file stays beside it.
#include "platform/archivos/EscrituraSegura.h"
#include "platform/archivos/Pendientes.h"
#include "tests/support/Acotado.h"
#include "tests/support/LimiteArchivo.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using archivos::EscrituraSegura;

QByteArray Leer(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no está)");
}

void Poner(const QString &ruta, const QByteArray &datos) {
  QFile f(ruta);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  ASSERT_EQ(f.write(datos), datos.size());
}

// Bytes that take several of the writer's buffers.
QByteArray Grande() {
  QByteArray b;
  for (int i = 0; b.size() < (3 << 20); ++i) b += QByteArray::number(i) + ";\r\n";
  return b;
}

TEST(EscrituraSegura, ElTemporalEsPrivadoYCreceAlLadoHastaTomarElNombre) {
  prueba::CarpetaTemporal dir;
  const QString destino = dir.archivo("SIJP.TXT");
  Poner(destino, "anterior");
  const QByteArray nuevo = Grande();
  {
    EscrituraSegura e(destino);
    e.Escribir(nuevo.first(nuevo.size() / 2));
    // Beside the target, under a hidden name of its own, for the user only;
    // the buffered bytes already went to it in pieces.
    const QFileInfo t(e.Temporal());
    EXPECT_EQ(t.absolutePath(), QFileInfo(destino).absolutePath());
    EXPECT_TRUE(t.fileName().startsWith(".SIJP.TXT.")) << t.fileName().toStdString();
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(e.Temporal()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_GT(t.size(), 0);
    EXPECT_LE(t.size(), e.Escritos());
    EXPECT_EQ(Leer(destino), "anterior");
    e.Escribir(nuevo.sliced(nuevo.size() / 2));
    e.Confirmar();
    EXPECT_FALSE(e.Fallo());
  }
  EXPECT_EQ(Leer(destino), nuevo);
  EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"SIJP.TXT"});
}

// While it is written the new file has no name: the folder holds the
// old target alone, so a process stopped then leaves nothing of it. It
// takes the target's name when whole; a caller that asks for its path
// (to read it back) gets its private name beside the target.
TEST(EscrituraSegura, MientrasSeEscribeElArchivoNuevoNoTieneNombre) {
  prueba::CarpetaTemporal dir;
  const int sinNombre = ::open(QFile::encodeName(dir.ruta()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (sinNombre < 0) GTEST_SKIP() << "this file system has no unnamed files";
  ::close(sinNombre);
  const QString destino = dir.archivo("SIJP.TXT");
  const QByteArray nuevo = Grande();
  for (const bool anterior : {false, true}) {
    SCOPED_TRACE(anterior ? "sobre un archivo anterior" : "destino nuevo");
    QFile::remove(destino);
    if (anterior) Poner(destino, "anterior");
    const QStringList antes = QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden);
    {
      EscrituraSegura e(destino);
      e.Escribir(nuevo);
      e.Terminar();
      EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden), antes);
      e.Confirmar();
    }
    EXPECT_EQ(Leer(destino), nuevo);
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"SIJP.TXT"});
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(destino).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_nlink, 1u);
  }
  // Named when asked for, and dropped with its name when not confirmed.
  {
    EscrituraSegura e(destino);
    e.Escribir("nuevo");
    e.Volcar();
    const QString t = e.Temporal();
    EXPECT_TRUE(QFileInfo(t).fileName().startsWith(".SIJP.TXT.")) << t.toStdString();
    EXPECT_EQ(Leer(t), "nuevo");
  }
  EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"SIJP.TXT"});
  EXPECT_EQ(Leer(destino), nuevo);
}

// Bytes already added are written over where they are (in the file, still
// in the buffer, or across both): a writer that goes back to fill in a
// header. Nothing past what was added is written over.
TEST(EscrituraSegura, ReescribirCambiaLoYaAgregadoDondeEste) {
  prueba::CarpetaTemporal dir;
  const QString destino = dir.archivo("copia.zip");
  const QByteArray grande = Grande().first(600000);
  QByteArray esperado = grande + QByteArray(1000, 'b');
  EscrituraSegura e(destino);
  e.Escribir(grande);
  e.Escribir(QByteArray(1000, 'b'));
  const struct {
    qint64 desde;
    QByteArray datos;
  } cambios[] = {{0, "PK\x03\x04"}, {599998, "ABCD"}, {600500, "xy"}, {600996, "fin!"}};
  for (const auto &c : cambios) {
    e.Reescribir(c.desde, c.datos);
    esperado.replace(c.desde, c.datos.size(), c.datos);
  }
  EXPECT_EQ(e.Escritos(), esperado.size());
  e.Escribir("cola");
  esperado += "cola";
  e.Volcar();
  EXPECT_EQ(Leer(e.Temporal()), esperado);
  e.Confirmar();
  EXPECT_EQ(Leer(destino), esperado);

  EscrituraSegura pasada(destino);
  pasada.Escribir("abc");
  EXPECT_THROW(pasada.Reescribir(2, "xy"), archivos::FallaArchivo);
  EXPECT_TRUE(pasada.Fallo());
  EXPECT_THROW(pasada.Confirmar(), archivos::FallaArchivo);
  EXPECT_EQ(Leer(destino), esperado);
}

// Pieces of any size, small ones gathered in the buffer and large ones
// written as they come, reach the file in their order; Volcar puts every
// byte added so far in the temporary file, for a reader, before the file
// is synced and named.
TEST(EscrituraSegura, TrozosDeCualquierTamanoLleganEnOrden) {
  prueba::CarpetaTemporal dir;
  const QString destino = dir.archivo("DBTarvine.mdb");
  const qsizetype tramo = qsizetype(1) << 18;
  const QList<QList<qsizetype>> casos = {
      {1, tramo, 7},                            // a small piece waits in the buffer before a large one
      {tramo - 1, 1, tramo + 1, 3},             // the buffer filled exactly, then a large piece
      {5 * tramo + 3},                          // one large piece alone
      {100, 200, 300, 3 * tramo, 10, 2 * tramo},  // small ones between large ones
      {1, 2, 3},                                // nothing but small pieces
  };
  const QByteArray fuente = Grande();
  for (const QList<qsizetype> &trozos : casos) {
    SCOPED_TRACE(testing::PrintToString(std::vector<qsizetype>(trozos.begin(), trozos.end())));
    QByteArray esperado;
    EscrituraSegura e(destino);
    qsizetype desde = 0;
    for (qsizetype n : trozos) {
      const QByteArray trozo = fuente.mid(desde % (fuente.size() / 2), n);
      desde += 7919;
      e.Escribir(trozo);
      esperado += trozo;
    }
    e.Volcar();
    EXPECT_EQ(Leer(e.Temporal()), esperado) << "every byte is in the temporary file";
    EXPECT_EQ(e.Escritos(), esperado.size());
    e.Confirmar();
    EXPECT_EQ(Leer(destino), esperado);
  }
  EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"DBTarvine.mdb"});
}

// Adelantar, for a caller that reads the file back while the disk takes
// it: every byte is in the temporary file (those still in the buffer, or
// what a writer by name left), the target keeps what it had until
// Confirmar, which then names the whole file.
TEST(EscrituraSegura, AdelantadoSeLeeEnteroAntesDeTomarElNombre) {
  prueba::CarpetaTemporal dir;
  const QString destino = dir.archivo("DJT.DJZ");
  const QByteArray grande = Grande();
  struct Caso {
    const char *nombre;
    std::function<void(EscrituraSegura &)> escribir;
    QByteArray esperado;
  } casos[] = {
      {"todo en el búfer", [](EscrituraSegura &e) { e.Escribir("PK\x03\x04 corto"); },
       QByteArray("PK\x03\x04 corto")},
      {"trozos grandes y el último en el búfer",
       [&](EscrituraSegura &e) {
         e.Escribir(grande);
         e.Escribir("fin");
       },
       grande + "fin"},
      {"escrito por nombre",
       [&](EscrituraSegura &e) {
         QFile f(e.CederTemporal());
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         ASSERT_EQ(f.write(grande), grande.size());
       },
       grande},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Poner(destino, "anterior");
    EscrituraSegura e(destino);
    c.escribir(e);
    e.Adelantar();
    EXPECT_EQ(Leer(e.Temporal()), c.esperado);
    EXPECT_EQ(Leer(destino), "anterior");
    e.Confirmar();
    EXPECT_EQ(Leer(destino), c.esperado);
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"DJT.DJZ"});
  }
  // A writer by name that left nothing: Confirmar says so; after a
  // failure nothing more is done.
  EscrituraSegura e(destino);
  QFile::remove(e.CederTemporal());
  EXPECT_NO_THROW(e.Adelantar());
  EXPECT_THROW(e.Confirmar(), archivos::FallaArchivo);
  EXPECT_EQ(e.Causa(), "no se generó el archivo");
  EXPECT_THROW(e.Adelantar(), archivos::FallaArchivo);
  EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"DJT.DJZ"});
}

// Every way a writing fails leaves the target as it was (or absent), no
// temporary file, and throws one failure that names the target and the
// cause and carries the engine's code for that cause.
TEST(EscrituraSegura, CadaFallaDejaElArchivoAnteriorYLoDice) {
  prueba::CarpetaTemporal dir;
  const QString destino = dir.archivo("salida.pdf");
  struct Caso {
    const char *nombre;
    QString ruta;
    std::function<void(EscrituraSegura &)> correr;
    QString causa;  // its beginning; empty: no failure (dropped)
    int codigo;
  } casos[] = {
      {"disco lleno a mitad", destino,
       [](EscrituraSegura &e) {
         prueba::LimiteArchivo limite(1 << 20);
         EXPECT_TRUE(limite.Puesto());
         e.Escribir(Grande());
         e.Confirmar();
       },
       "no hay espacio suficiente en el disco", SQLITE_FULL},
      {"disco lleno al terminar", destino,
       [](EscrituraSegura &e) {
         prueba::LimiteArchivo limite(4096);
         EXPECT_TRUE(limite.Puesto());
         e.Escribir("x");
         e.Escribir(QByteArray(8192, 'y'));
         e.Confirmar();
       },
       "no hay espacio suficiente en el disco", SQLITE_FULL},
      {"carpeta que no existe", dir.archivo("no/existe.pdf"),
       [](EscrituraSegura &e) {
         e.Escribir("datos");
         e.Confirmar();
       },
       "la carpeta no existe", SQLITE_CANTOPEN},
      {"el nombre es una carpeta", dir.archivo("carpeta"),
       [](EscrituraSegura &e) {
         e.Escribir("datos");
         e.Confirmar();
       },
       "el nombre es el de una carpeta", SQLITE_CANTOPEN},
      {"el que escribe por nombre no deja nada", destino,
       [](EscrituraSegura &e) {
         const QString t = e.CederTemporal();
         EXPECT_FALSE(t.isEmpty());
         QFile::remove(t);
         e.Confirmar();
       },
       "no se generó el archivo", SQLITE_CANTOPEN},
      {"descartado", destino,
       [](EscrituraSegura &e) {
         e.Escribir(Grande());
         e.Descartar();
       },
       QString(), 0},
      {"sin confirmar", destino, [](EscrituraSegura &e) { e.Escribir(Grande()); }, QString(), 0},
  };
  ASSERT_TRUE(QDir().mkpath(dir.archivo("carpeta")));
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    Poner(destino, "anterior");
    QString mensaje;
    int codigo = 0;
    {
      EscrituraSegura e(c.ruta);
      try {
        c.correr(e);
      } catch (const archivos::FallaArchivo &f) {
        mensaje = f.Description;
        codigo = f.Number;
        EXPECT_EQ(f.Causa, e.Causa());
      }
      if (!c.causa.isEmpty()) EXPECT_TRUE(e.Causa().startsWith(c.causa)) << e.Causa().toStdString();
      else EXPECT_FALSE(e.Fallo()) << e.Causa().toStdString();
    }
    EXPECT_EQ(codigo, c.codigo);
    if (c.causa.isEmpty()) {
      EXPECT_TRUE(mensaje.isEmpty()) << mensaje.toStdString();
    } else {
      EXPECT_TRUE(mensaje.startsWith("No se pudo escribir el archivo \"" + QDir::toNativeSeparators(c.ruta) + "\": " +
                                     c.causa))
          << mensaje.toStdString();
      EXPECT_TRUE(mensaje.endsWith('.'));
    }
    EXPECT_EQ(Leer(destino), "anterior");
    EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"salida.pdf"});
    EXPECT_TRUE(QDir(dir.archivo("carpeta")).isEmpty());
  }
}

// A folder the user may not write in refuses the temporary file: the
// target there is untouched (the superuser may write anywhere).
TEST(EscrituraSegura, CarpetaSinPermiso) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes in any folder";
  prueba::CarpetaTemporal dir;
  const QString destino = dir.archivo("DJ.DJS");
  Poner(destino, "anterior");
  QFile::setPermissions(dir.ruta(), QFile::ReadOwner | QFile::ExeOwner);
  EscrituraSegura e(destino);
  EXPECT_THROW(e.Escribir("nuevo"), archivos::FallaArchivo);
  EXPECT_EQ(e.Causa(), "no tiene permiso para escribir en la carpeta");
  QFile::setPermissions(dir.ruta(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  EXPECT_EQ(Leer(destino), "anterior");
}

QStringList Todo(const QString &carpeta) {
  return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A file under a private name outlives a process killed while it had it;
// the next start's clean-up removes it through the dead process's record,
// and leaves alone what a live writer has in flight, a record's entry that
// is not a private name, and a link shaped like one.
TEST(EscrituraSegura, ElNombrePrivadoDeUnProcesoTerminadoSeQuitaAlLimpiar) {
  prueba::CarpetaTemporal datos, usuario;
  const QString destino = usuario.archivo("copia.zip");
  Poner(destino, "anterior");
  const std::string r = prueba::EnHijoAcotado(
      [&] {
        archivos::AnotarPendientesEn(datos.ruta());
        EscrituraSegura e(destino);
        try {
          e.Escribir("nuevo");
          if (e.Temporal().isEmpty()) return std::string("sin nombre privado");
        } catch (const db::DbError &f) {
          return f.Description.toStdString();
        }
        ::raise(SIGKILL);
        return std::string("sigue vivo");
      },
      30);
  ASSERT_EQ(r, "[señal 9]");
  QStringList queda = Todo(usuario.ruta());
  ASSERT_EQ(queda.size(), 2) << queda.join(", ").toStdString();
  EXPECT_TRUE(queda.first().startsWith(".copia.zip.")) << "the killed writer left its private name";

  // A live writer of this process, and a record planted with entries that
  // are not the safe write's files.
  archivos::AnotarPendientesEn(datos.ruta());
  const QString vivo = usuario.archivo("vivo.txt");
  Poner(vivo, "anterior");
  EscrituraSegura enCurso(vivo);
  enCurso.Escribir("en curso");
  const QString privadoVivo = enCurso.Temporal();
  ASSERT_FALSE(privadoVivo.isEmpty());
  const QString ajeno = usuario.archivo("ajeno.txt");
  const QString enlace = usuario.archivo(".ajeno.txt.AbCdEf");
  Poner(ajeno, "del usuario");
  ASSERT_EQ(::symlink(QFile::encodeName(ajeno).constData(), QFile::encodeName(enlace).constData()), 0);
  Poner(datos.archivo(".pendientes-abcdef"), QFile::encodeName(ajeno) + '\0' + QFile::encodeName(enlace) + '\0');

  archivos::LimpiarPendientes(datos.ruta());
  EXPECT_EQ(Leer(destino), "anterior");
  EXPECT_EQ(Todo(usuario.ruta()),
            (QStringList{".ajeno.txt.AbCdEf", QFileInfo(privadoVivo).fileName(), "ajeno.txt", "copia.zip", "vivo.txt"}));
  EXPECT_EQ(Leer(ajeno), "del usuario");
  enCurso.Confirmar();
  EXPECT_EQ(Leer(vivo), "en curso");
  // Only the live writer's record stays; it goes with the folder given up.
  EXPECT_EQ(Todo(datos.ruta()).size(), 1);
  archivos::AnotarPendientesEn(QString());
  EXPECT_EQ(Todo(datos.ruta()), QStringList());
}

}  // namespace
