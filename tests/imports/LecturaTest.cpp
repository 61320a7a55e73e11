// Reading the exchange file and the first press's rules, without windows:
// what the file's first bytes and tables decide, the archive's entry and the
// zip service's refusals, the names found without regard to letter case,
// and the user's file left as it was.
#include "BaseImportar.h"
#include "imports/ReconocerDJS.h"
#include "platform/zip/Zip.h"
#include "tests/zip/ArchivosZip.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <zip.h>

using namespace importaciones;
using prueba::kAcme;

namespace {

// Adds two helpers to the base fixture: a recursive listing that proves exactly what a folder
// holds, and a reader that turns a refusal into its message, so a table of cases can compare a
// single string per case.
class LecturaTest : public prueba::BaseImportar {
 protected:
  // Every file under `carpeta`, relative names, sorted.
  static QStringList Todo(const QString &carpeta) {
    QStringList r;
    // Hidden files are listed too, so a leftover lock or journal beside a file still shows up;
    // subfolders are walked so an entry extracted into a nested folder is caught.
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) r << QDir(carpeta).relativeFilePath(it.next());
    // Sorting makes each comparison independent of the order the iterator visits entries in.
    r.sort();
    return r;
  }
  // The message of a refused file; empty when it is read (into `o`).
  QString Leer(const QString &archivo, OrigenDJS *o = nullptr) {
    // An empty result means the file was read. A refusal must carry a non-empty description, so
    // the two outcomes can never be confused. Any exception other than db::DbError is not caught
    // here and fails the test.
    try {
      const OrigenDJS leido = LeerOrigenDJS(archivo);
      if (o) *o = leido;
      return QString();
    } catch (const db::DbError &e) {
      EXPECT_FALSE(e.Description.isEmpty());
      return e.Description;
    }
  }
};

// A declaration generated without compression (no second argument to Generar) is read directly,
// and its header values and table sizes come back intact.
TEST_F(LecturaTest, ElArchivoDelProgramaSeLeeCompletoYQuedaComoEstaba) {
  ConDeclaracion();
  const QString djs = Generar(origen.ruta());
  // The bytes are taken before reading so the check after it can prove the reader wrote nothing.
  const QByteArray antes = prueba::LeerArchivo(djs);
  OrigenDJS o;
  ASSERT_EQ(Leer(djs, &o), "");
  EXPECT_EQ(o.Cuit(), kAcme);
  EXPECT_EQ(o.NombreEmpresa(), "ACME SA");
  EXPECT_EQ(o.Periodo(), "2019/10");
  EXPECT_EQ(o.Secuencia(), "1");
  EXPECT_FALSE(o.Version().isEmpty());
  EXPECT_EQ(o.rsOrigenTitulares.RecordCount(), 3);
  EXPECT_EQ(o.rsOrigenFamiliares.RecordCount(), 3);
  EXPECT_TRUE(o.zurDelArchivo) << "the writer's employee table has 37 columns";
  EXPECT_EQ(prueba::LeerArchivo(djs), antes) << "read-only: not a byte changes";
  // Any file the reader left beside the declaration would make this list longer than the one name.
  EXPECT_EQ(Todo(origen.ruta()), QStringList{QFileInfo(djs).fileName()}) << "no journal left beside it";
}

// Each refusal is checked for both its exact message and an unchanged file.
TEST_F(LecturaTest, LosArchivosQueNoSonDeclaracionesSeRechazanConSuMotivo) {
  ConDeclaracion();
  const QString bueno = Generar(origen.ruta());
  // Each variant is a copy of the valid declaration with one SQL change applied, so it fails for
  // exactly one reason. The distinct names matter because QFile::copy does not overwrite an
  // existing target.
  auto variante = [&](const QString &nombre, const QString &sql) {
    const QString f = origen.archivo(nombre);
    QFile::copy(bueno, f);
    prueba::CrearBase(f, sql);
    return f;
  };
  // A 2048-byte zero-filled file with the text at offset 4 is enough for the reader to take it as
  // an Access database. The ACE header below gets the same message as Jet.
  QByteArray jet(2048, '\0');
  jet.replace(4, 15, "Standard Jet DB");
  prueba::EscribirArchivo(origen.archivo("jet.djs"), jet);
  QByteArray ace(2048, '\0');
  ace.replace(4, 15, "Standard ACE DB");
  prueba::EscribirArchivo(origen.archivo("ace.djs"), ace);
  // Plain text gets the generic message, which quotes the full path.
  prueba::EscribirArchivo(origen.archivo("texto.djs"), "CUIT;PERIODO\n30-71234567-1;2019/10\n");
  // The cases show that tables and columns are found regardless of letter case: dropping
  // "familiaresDJ" is reported as "FamiliaresDJ". A period is refused when it is path-like or ends
  // in a line break.
  struct Caso {
    QString archivo;
    QString mensaje;
  } casos[] = {
      {origen.archivo("jet.djs"),
       "El archivo es una base de datos Jet: este programa no puede leerla en esta plataforma."},
      {origen.archivo("ace.djs"),
       "El archivo es una base de datos Jet: este programa no puede leerla en esta plataforma."},
      {origen.archivo("texto.djs"),
       QString("El archivo \"%1\" no es un archivo de declaración jurada: elija el archivo \".DJZ\" o \".DJS\" "
               "que grabó \"Generar DJ\".")
           .arg(origen.archivo("texto.djs"))},
      {variante("sintabla.djs", "DROP TABLE familiaresDJ"),
       "Al archivo de declaración jurada le falta la tabla \"FamiliaresDJ\"."},
      {variante("sincolumna.djs", "ALTER TABLE EmpleadosDJ DROP COLUMN Sexo"),
       "Al archivo de declaración jurada le falta la columna \"Sexo\" de la tabla \"EmpleadosDJ\"."},
      {variante("sinempresa.djs", "DELETE FROM Empresa"),
       "El archivo de declaración jurada no tiene los datos de la empresa."},
      {variante("sindj.djs", "DELETE FROM Declaracionesjuradas"),
       "El archivo de declaración jurada no tiene la fila de la declaración."},
      {variante("periodo.djs", "UPDATE Declaracionesjuradas SET Periodo = '../x'"),
       "El período \"../x\" del archivo de declaración jurada no es válido."},
      // A line break after the period is no period either.
      {variante("periodosalto.djs", "UPDATE Declaracionesjuradas SET Periodo = '2019/10' || char(10)"),
       "El período \"2019/10\n\" del archivo de declaración jurada no es válido."},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.archivo.toStdString());
    const QByteArray antes = prueba::LeerArchivo(c.archivo);
    // Leer is called without an output object, since only the message matters here.
    EXPECT_EQ(Leer(c.archivo), c.mensaje);
    // Refusing a file must leave it byte for byte as it was.
    EXPECT_EQ(prueba::LeerArchivo(c.archivo), antes);
  }
}

// An employee table without RemuneracionZUR is still read, and the reader records that the column
// was missing.
TEST_F(LecturaTest, TreintaYSeisColumnasSinRemuneracionZUR) {
  ConDeclaracion();
  const QString f = Generar(origen.ruta());
  prueba::CrearBase(f, "ALTER TABLE EmpleadosDJ DROP COLUMN RemuneracionZUR");
  OrigenDJS o;
  ASSERT_EQ(Leer(f, &o), "");
  // 36 is the 37 columns the writer produces, minus the dropped one.
  EXPECT_EQ(o.rsOrigenTitulares.FieldCount(), 36);
  EXPECT_FALSE(o.zurDelArchivo);
}

// The archive's entry B & "DJS", as the service finds it and refuses it.
TEST_F(LecturaTest, ElArchivoComprimidoEntregaSoloSuEntradaEnLaCarpetaDeTrabajo) {
  const QString nombre = "DJT3071234567120191001.DJZ";
  const QString entrada = "DJT3071234567120191001.DJS";
  // The entry only needs to be extracted, not opened as a database, so any bytes after the header
  // text will do.
  const QByteArray datos = "SQLite format 3" + QByteArray(1000, 'x');
  struct Caso {
    const char *titulo;
    QList<QPair<QString, QByteArray>> entradas;
    qint32 codigo;  // -1: not a zip at all
  } casos[] = {
      {"en la raiz", {{entrada, datos}}, zipsvc::kZipExito},
      {"en una carpeta", {{"a/b/" + entrada, datos}}, zipsvc::kZipExito},
      {"en otra carpeta con barra invertida", {{"a\\" + entrada, datos}}, zipsvc::kZipExito},
      {"otras mayusculas", {{entrada.toLower(), datos}}, zipsvc::kZipExito},
      {"con ..", {{"../" + entrada, datos}}, zipsvc::kZipEntradaInsegura},
      {"absoluta", {{"/abs/" + entrada, datos}}, zipsvc::kZipEntradaInsegura},
      {"dos veces", {{entrada, datos}, {"otra/" + entrada.toLower(), datos}}, zipsvc::kZipEntradaRepetida},
      {"falta", {{"otro.DJS", datos}}, zipsvc::kZipEntradaNoEncontrada},
      {"no es zip", {}, zipsvc::kZipDanado},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.titulo);
    // Fresh user and work folders for each case keep one case's leftovers out of the next case's
    // listings.
    prueba::CarpetaTemporal usuario, trabajo;
    // An empty entry list stands for a file that is not a zip archive at all, written as plain
    // text.
    if (c.entradas.isEmpty())
      prueba::EscribirArchivo(usuario.archivo(nombre), "no soy un zip, soy un texto");
    else
      prueba::EscribirZip(usuario.archivo(nombre), c.entradas);
    QList<AvisoImportacion> avisos;
    // The user folder is passed with a trailing slash here and without one in the later tests, so
    // both forms are accepted.
    const bool ok = DescomprimirDJZ(usuario.ruta() + "/", nombre, trabajo.ruta(), &avisos);
    EXPECT_EQ(ok, c.codigo == zipsvc::kZipExito);
    if (ok) {
      EXPECT_TRUE(avisos.isEmpty());
      // Wherever the entry sat in the archive, and whatever its letter case, it lands at the top
      // of the work folder under the exact name `entrada`.
      EXPECT_EQ(Todo(trabajo.ruta()), QStringList{entrada});
      EXPECT_EQ(prueba::LeerArchivo(trabajo.archivo(entrada)), datos);
    } else {
      // Every refusal produces exactly two notices: the service's code and text, then a fixed
      // informational line.
      ASSERT_EQ(avisos.size(), 2);
      // The first notice embeds the numeric code and the zip service's own text for that code.
      EXPECT_EQ(avisos[0].texto, QString("Proceso de Generación Cancelado. Error # %1 a ocurrido. Descripcion: %2")
                                     .arg(c.codigo)
                                     .arg(gZip().ZipResultText(0, c.codigo)));
      EXPECT_EQ(avisos[0].icono, AvisoImportacion::Icono::Ninguno);
      EXPECT_EQ(avisos[1].texto, "Imposible recuperar el archivo Solicitado");
      EXPECT_EQ(avisos[1].icono, AvisoImportacion::Icono::Informacion);
      // A refused archive leaves nothing in the work folder, not even a partial entry.
      EXPECT_TRUE(Todo(trabajo.ruta()).isEmpty());
    }
    // Nothing lands outside the work folder.
    EXPECT_EQ(Todo(usuario.ruta()), QStringList{nombre});
  }
}

TEST_F(LecturaTest, UnaEntradaMasGrandeQueElLimiteSeRechaza) {
  const QString nombre = "DJT3071234567120191001.DJZ";
  prueba::CarpetaTemporal usuario, trabajo;
  prueba::EscribirZip(usuario.archivo(nombre), {{"DJT3071234567120191001.DJS", QByteArray(4096, 'x')}});
  // The 1024-byte limit is below the entry's 4096 bytes, so extraction must stop.
  zipsvc::FijarLimiteExtraccion(1024);
  QList<AvisoImportacion> avisos;
  const bool ok = DescomprimirDJZ(usuario.ruta(), nombre, trabajo.ruta(), &avisos);
  // The limit is set back to 0 before any assertion can return from the test.
  zipsvc::FijarLimiteExtraccion(0);
  EXPECT_FALSE(ok);
  ASSERT_EQ(avisos.size(), 2);
  EXPECT_TRUE(avisos[0].texto.startsWith(
      QString("Proceso de Generación Cancelado. Error # %1 ").arg(zipsvc::kZipDemasiadoGrande)));
  EXPECT_TRUE(Todo(trabajo.ruta()).isEmpty());
}

TEST_F(LecturaTest, UnaEntradaCifradaSeRechaza) {
  const QString nombre = "DJT3071234567120191001.DJZ";
  prueba::CarpetaTemporal usuario, trabajo;
  int error = 0;
  // The archive is built with libzip directly, because the entry has to be encrypted.
  zip_t *za = zip_open(QFile::encodeName(usuario.archivo(nombre)).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  ASSERT_TRUE(za);
  const QByteArray datos = "SQLite format 3" + QByteArray(100, 'x');
  // With freep set to 0, libzip does not take ownership of the buffer, so `datos` must outlive
  // zip_close, and it does.
  zip_source_t *s = zip_source_buffer(za, datos.constData(), zip_uint64_t(datos.size()), 0);
  const zip_int64_t i = zip_file_add(za, "DJT3071234567120191001.DJS", s, 0);
  ASSERT_GE(i, 0);
  // AES-256 encryption with a password makes the entry unreadable without that password, and the
  // service refuses it as unsupported.
  ASSERT_EQ(zip_file_set_encryption(za, zip_uint64_t(i), ZIP_EM_AES_256, "clave"), 0);
  ASSERT_EQ(zip_close(za), 0);
  QList<AvisoImportacion> avisos;
  EXPECT_FALSE(DescomprimirDJZ(usuario.ruta(), nombre, trabajo.ruta(), &avisos));
  ASSERT_EQ(avisos.size(), 2);
  EXPECT_TRUE(avisos[0].texto.startsWith(QString("Proceso de Generación Cancelado. Error # %1 ").arg(zipsvc::kZipNoSoportado)));
  EXPECT_TRUE(Todo(trabajo.ruta()).isEmpty());
}

// Rules a to e on the name as chosen.
TEST_F(LecturaTest, ElDJZExtraidoEsLaCopiaDeTrabajoYCadaArchivoSeLeeElSuyo) {
  // Two archives of different periods recognized in turn in one work
  // folder: each reads its own declaration, and the folder keeps the work
  // copy alone, never a second copy of the extracted entry beside it.
  ConDeclaracion();
  // Two declarations of different periods give two archives whose entries differ.
  ConDeclaracion(kAcme, "2019/11");
  const QString octubre = Generar(origen.ruta(), true);
  const QString noviembre = Generar(origen.ruta(), true, kAcme, "2019/11");
  const QByteArray djzOctubre = prueba::LeerArchivo(octubre), djzNoviembre = prueba::LeerArchivo(noviembre);
  // A single work folder serves all three recognitions, so each run finds the previous run's copy
  // already there.
  CarpetaTrabajoDJ trabajo(carpeta.ruta());
  ASSERT_TRUE(trabajo.Valida());
  // October comes back after November to prove the copy left by an earlier run is replaced rather
  // than reused.
  for (const auto &[djz, periodo] : {std::pair{octubre, "2019/10"}, std::pair{noviembre, "2019/11"},
                                     std::pair{octubre, "2019/10"}}) {
    SCOPED_TRACE(periodo);
    const Reconocimiento r = ReconocerOrigen(origen.ruta(), QFileInfo(djz).fileName(), trabajo);
    ASSERT_EQ(r.tipo, TipoOrigen::DJS);
    EXPECT_TRUE(r.avisos.isEmpty());
    // The work copy always takes the fixed name DJTARVIN.DJS, whatever the archive was called.
    EXPECT_EQ(r.archivo, trabajo.archivo("DJTARVIN.DJS"));
    EXPECT_EQ(r.djs.Periodo(), periodo);
    EXPECT_EQ(r.djs.rsOrigenTitulares.RecordCount(), 3);
    // The work folder holds only the work copy, never the extracted entry under its own name as
    // well.
    EXPECT_EQ(Todo(trabajo.ruta()), QStringList{"DJTARVIN.DJS"});
  }
  // Recognizing an archive must leave the user's archives unchanged.
  EXPECT_EQ(prueba::LeerArchivo(octubre), djzOctubre);
  EXPECT_EQ(prueba::LeerArchivo(noviembre), djzNoviembre);
}

TEST_F(LecturaTest, LasReglasDelNombreElegido) {
  ConDeclaracion();
  const QString djs = Generar(origen.ruta());
  const QString djz = Generar(origen.ruta(), true);
  const QString nombreDJS = QFileInfo(djs).fileName(), nombreDJZ = QFileInfo(djz).fileName();
  // The older generation's fixed name, in lower case, beside a dBASE table.
  QFile::copy(djs, origen.archivo("djtarvin.djs"));
  // The bytes are not a real table: choosing DBF at this step goes by the file's name, not by its
  // contents.
  prueba::EscribirArchivo(origen.archivo("pmbenef0.DBF"), "dbase");
  // An empty folder yields the messages for a missing file.
  prueba::CarpetaTemporal vacia;
  const QByteArray antes = prueba::LeerArchivo(origen.archivo("djtarvin.djs"));

  struct Caso {
    QString carpeta, nombre;
    TipoOrigen tipo;
    QString mensaje;     // the first message, when any
    bool enTrabajo;      // the file read is the work copy
  } casos[] = {
      {origen.ruta(), "PMBENEF0.DBF", TipoOrigen::DBF, "", false},
      {origen.ruta(), "Pmbenef0.dbf", TipoOrigen::DBF, "", false},
      {vacia.ruta(), "pmbenef0.dbf", TipoOrigen::Ninguno, kMsgSinOrigenDBF, false},
      {origen.ruta(), "djtarvin.djs", TipoOrigen::DJS, "", false},
      {origen.ruta() + "/", "DJTARVIN.DJS", TipoOrigen::DJS, "", false},
      {vacia.ruta(), "DJTARVIN.DJS", TipoOrigen::Ninguno, kMsgSinOrigen, false},
      {origen.ruta(), "DJKOLT", TipoOrigen::Ninguno, kMsgSinOrigen, false},
      {origen.ruta(), nombreDJZ, TipoOrigen::DJS, "", true},
      {origen.ruta(), nombreDJZ.toLower(), TipoOrigen::DJS, "", true},
      {origen.ruta(), nombreDJS, TipoOrigen::DJS, "", true},
      {origen.ruta(), nombreDJS.toLower(), TipoOrigen::DJS, "", true},
  };
  // The cases show that the fixed-name djtarvin.djs is read in place in any letter case, and that
  // a folder path with a trailing slash is accepted. Generated .DJZ and .DJS names are read
  // through a work copy. An unknown name such as DJKOLT is refused.
  for (const Caso &c : casos) {
    SCOPED_TRACE(QString(c.carpeta + " | " + c.nombre).toStdString());
    // A new work folder for each case. It is created inside `carpeta` and, per the check at the
    // end of the test, is gone when the object goes out of scope.
    CarpetaTrabajoDJ trabajo(carpeta.ruta());
    ASSERT_TRUE(trabajo.Valida());
    const Reconocimiento r = ReconocerOrigen(c.carpeta, c.nombre, trabajo);
    EXPECT_EQ(r.tipo, c.tipo);
    // The first notice's text is compared, or an empty string when there are no notices.
    EXPECT_EQ(r.avisos.isEmpty() ? QString() : r.avisos.first().texto, c.mensaje);
    if (c.tipo == TipoOrigen::DJS) {
      EXPECT_EQ(r.djs.Cuit(), kAcme);
      EXPECT_EQ(r.djs.rsOrigenTitulares.RecordCount(), 3);
      // The file read is the work copy exactly when its folder is the work folder.
      EXPECT_EQ(QFileInfo(r.archivo).absolutePath() == QFileInfo(trabajo.ruta()).absoluteFilePath(), c.enTrabajo);
      if (c.enTrabajo) {
        EXPECT_EQ(QFileInfo(r.archivo).fileName(), "DJTARVIN.DJS");
      }
    }
    EXPECT_TRUE(QFileInfo(trabajo.ruta()).absolutePath() == QFileInfo(carpeta.ruta()).absoluteFilePath());
    // 0x0077 covers the group and other bits of QFile::Permissions (read 0x0040/0x0004, write
    // 0x0020/0x0002, execute 0x0010/0x0001), so the owner alone has access.
    EXPECT_EQ(QFile::permissions(trabajo.ruta()) & 0x0077, 0) << "the work folder is the user's alone";
  }
  EXPECT_EQ(prueba::LeerArchivo(origen.archivo("djtarvin.djs")), antes) << "read in place, unchanged";
  // The work folders are gone with their objects; the program folder keeps
  // no work file.
  EXPECT_FALSE(QFile::exists(carpeta.archivo("DJTARVIN.DJS")));
  EXPECT_TRUE(QDir(carpeta.ruta()).entryList({"ImportarDJ-*"}, QDir::Dirs).isEmpty());
}

}  // namespace
