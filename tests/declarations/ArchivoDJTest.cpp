// The exchange-file writer without windows: the file's name, its five
// tables as a reader opening it fresh sees them, the zip archive's one
// entry, and the failures, none of which leaves a file of the run behind.
#include "BaseDJ.h"
#include "declarations/ArchivoDJ.h"
#include "tests/support/Disco.h"
#include "tests/support/LimiteArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <unistd.h>
#include <zip.h>

using namespace declaraciones;
using prueba::kAcme;

namespace {

const char *const kRaiz = "3071234567120191001";

// Reads an SQLite file fresh, without the program's data layer.
class Lector {
 public:
  explicit Lector(const QString &archivo) {
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db_, SQLITE_OPEN_READONLY,
                              nullptr),
              SQLITE_OK);
  }
  ~Lector() { sqlite3_close(db_); }
  // Each row's values joined by "|".
  QStringList Filas(const QString &sql) {
    QStringList r;
    sqlite3_stmt *st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK) << sql.toStdString();
    while (sqlite3_step(st) == SQLITE_ROW) {
      QStringList v;
      for (int i = 0; i < sqlite3_column_count(st); ++i)
        v << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)));
      r << v.join('|');
    }
    sqlite3_finalize(st);
    return r;
  }
  QString Uno(const QString &sql) {
    const QStringList f = Filas(sql);
    return f.isEmpty() ? QString() : f.first();
  }

 private:
  sqlite3 *db_ = nullptr;
};

// What a run tells the user: the finished text, or the failure's text and
// whether it comes with an icon.
struct Dicho {
  bool entregado = false;
  QString mensaje;
  bool icono = true;
  ResultadoArchivoDJ r;
};
Dicho Generar(const PedidoArchivoDJ &p) {
  try {
    return {true, kMsgFinalizada, true, GenerarArchivoDJ(p)};
  } catch (const db::DbError &e) {
    return {false, e.Description, !e.SinIcono, {}};
  }
}

class ArchivoDJTest : public prueba::BaseDJ {
 protected:
  void SetUp() override {
    prueba::BaseDJ::SetUp();
    // The work folder is made under "temp": it must be empty afterwards.
    temporalAntes_ = qgetenv("temp");
    qputenv("temp", temporal.ruta().toUtf8());
  }
  void TearDown() override {
    qputenv("temp", temporalAntes_);
    prueba::BaseDJ::TearDown();
  }
  // ACME, declaration 2019/10-1 with three employees; two other rosters of
  // the company; family members of roster employees and of others. The
  // roster's AumentoSalario and RemuneracionZUR differ from ImpArt57.
  void ConDeclaracion() {
    const QString cols = "Nombre, AumentoSalario, RemuneracionZUR, ImpArt57, RemuneracionImponible5";
    Sql(QString("INSERT INTO Empresa (idEmpresa, Nombre, Domicilio, ExportaAFIP, Web) "
                "VALUES ('%1', 'ACME SA', 'Calle 1', 1, 'acme.example');"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, FechaPresentacion, PersonalJC, "
                "  RemuImponible, AporteEspecial, vTDJ) "
                "VALUES ('%1', '2019/10', 1, '2019-11-05 00:00:00', 3, 1234.5, 7.25, '%2');"
                "INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '2019/10', 0);"
                "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES ('20-11111111-2', 1, 'HIJO A');"
                "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES ('20-11111111-2', 2, 'HIJA A');"
                "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES ('20-33333333-4', 3, 'HIJO C');"
                "INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES ('20-99999999-9', 4, 'AJENO');")
            .arg(kAcme, prueba::kVersion) +
        Empleado(kAcme, "2019/10", 1, "20-11111111-2", cols, "'ANA', 100.5, 200.25, 999, 10") +
        Empleado(kAcme, "2019/10", 1, "20-22222222-3", cols, "'BETO', 0, NULL, 888, 20") +
        Empleado(kAcme, "2019/10", 1, "20-33333333-4", cols, "'CARLA', 3.75, 4.5, 777, 30") +
        // Another declaration's employee, whose member must not come along.
        Empleado(kAcme, "2019/10", 0, "20-99999999-9", cols, "'OTRO', 1, 1, 1, 1"));
  }
  PedidoArchivoDJ Pedido(bool comprimir = false) {
    PedidoArchivoDJ p;
    p.baseDatos = base;
    p.plantilla = carpeta.archivo(kPlantillaDJ);
    p.cuit = kAcme;
    p.periodo = "2019/10";
    p.secuencia = 1;
    p.destino = destino.ruta();
    p.comprimir = comprimir;
    return p;
  }
  QStringList EnDestino() { return QDir(destino.ruta()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
  QStringList EnTemporal() {
    return QDir(temporal.ruta()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
  }

  prueba::CarpetaTemporal destino;
  prueba::CarpetaTemporal temporal;
  QByteArray temporalAntes_;
};

}  // namespace

TEST_F(ArchivoDJTest, ElNombreLlevaSoloLosDiecinueveDigitos) {
  struct Caso {
    const char *cuit, *periodo;
    QVariant secuencia;
    const char *raiz;
  } casos[] = {
      {"30-10000001-2", "2019/10", 1, "3010000001220191001"},
      {"30-10000001-2", "2019/10", 0, "3010000001220191000"},
      {"30-10000001-2", "2019/10", 12, "3010000001220191012"},
      {"30-1000000A-2", "2019/10", 1, ""},       // a letter
      {"30-10000001-2", "2019/1", 1, ""},        // too short
      {"30-10000001-2", "../../etc", 1, ""},     // a path in the data
      {"30-10000001-2", "2019/10", 123, ""},     // three digits
      {"30-10000001-2", "2019/10", -1, ""},      // a sign
      {"30-1000Ù001-2", "2019/10", 1, ""},       // a non-ASCII character
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(std::string(c.cuit) + " " + c.periodo + " " + c.secuencia.toString().toStdString());
    EXPECT_EQ(RaizArchivoDJ(QString::fromUtf8(c.cuit), c.periodo, c.secuencia), QString(c.raiz));
  }
  EXPECT_EQ(NombreArchivoDJ("3010000001220191001", ".DJS"), "DJT3010000001220191001.DJS");
}

TEST_F(ArchivoDJTest, ElDJSLlevaLasCincoTablasLlenasPorPosicion) {
  ConDeclaracion();
  const ResultadoArchivoDJ r = GenerarArchivoDJ(Pedido());
  const QString nombre = QString("DJT") + kRaiz + ".DJS";
  EXPECT_EQ(EnDestino(), QStringList{nombre});
  EXPECT_EQ(r.archivo, QDir(destino.ruta()).filePath(nombre));
  EXPECT_TRUE(EnTemporal().isEmpty()) << EnTemporal().join(", ").toStdString();

  Lector l(r.archivo);
  EXPECT_EQ(l.Uno("PRAGMA integrity_check"), "ok");
  // The declaration: every column of the template, AporteEspecial and vTDJ
  // included, as stored.
  EXPECT_EQ(l.Uno("SELECT CUIT, Periodo, Secuencia, PersonalJC, RemuImponible, AporteEspecial, vTDJ "
                  "FROM Declaracionesjuradas"),
            QString(kAcme) + "|2019/10|1|3|1234.5|7.25|" + prueba::kVersion);
  EXPECT_EQ(l.Uno("SELECT COUNT(*) FROM Declaracionesjuradas"), "1");
  EXPECT_EQ(l.Uno("SELECT idEmpresa, Nombre, Domicilio, ExportaAFIP, Web FROM Empresa"),
            QString(kAcme) + "|ACME SA|Calle 1|1|acme.example");
  EXPECT_EQ(l.Uno("SELECT COUNT(*) FROM Empresa"), "1");
  EXPECT_EQ(l.Uno("SELECT COUNT(*) FROM Parametros"), "1");
  EXPECT_EQ(l.Filas("SELECT Version, versionAFIP, versionSistema FROM Parametros"),
            Lector(base).Filas("SELECT Version, versionAFIP, versionSistema FROM Parametros"));

  // The roster: 37 columns, the 35 leading ones the roster's, then the two
  // amounts by name (not ImpArt57, which follows them in the roster).
  const QStringList columnas = l.Filas("SELECT name FROM pragma_table_info('EmpleadosDJ')");
  ASSERT_EQ(columnas.size(), 37);
  EXPECT_EQ(columnas.first(), "CUIL");
  EXPECT_EQ(columnas[34], "RemuneracionImponible5");
  EXPECT_EQ(columnas[35], "AumentoSalario");
  EXPECT_EQ(columnas[36], "RemuneracionZUR");
  EXPECT_EQ(l.Filas("SELECT CUIL, Nombre, RemuneracionImponible5, AumentoSalario, RemuneracionZUR "
                    "FROM EmpleadosDJ ORDER BY CUIL"),
            (QStringList{"20-11111111-2|ANA|10.0|100.5|200.25", "20-22222222-3|BETO|20.0|0.0|",
                         "20-33333333-4|CARLA|30.0|3.75|4.5"}));
  EXPECT_EQ(r.empleados, 3);

  // The roster's members only, whatever their period.
  EXPECT_EQ(l.Filas("SELECT CUILTitular, Nombre FROM familiaresDJ ORDER BY NroDocumento"),
            (QStringList{"20-11111111-2|HIJO A", "20-11111111-2|HIJA A", "20-33333333-4|HIJO C"}));
}

// The work copy is filled under settings of its own (never synced, its
// journal in memory): none of them travels to the delivered file, whose
// header says what the template's says (page size, journal format, text
// encoding, schema numbers) and which needs no file beside it.
TEST_F(ArchivoDJTest, ElDJSTieneLaCabeceraDeLaPlantilla) {
  ConDeclaracion();
  const ResultadoArchivoDJ r = GenerarArchivoDJ(Pedido());
  auto cabecera = [](const QString &archivo) {
    QFile f(archivo);
    return f.open(QIODevice::ReadOnly) ? f.read(100) : QByteArray();
  };
  const QByteArray djs = cabecera(r.archivo), plantilla = cabecera(carpeta.archivo(kPlantillaDJ));
  ASSERT_EQ(djs.size(), 100);
  ASSERT_EQ(plantilla.size(), 100);
  EXPECT_EQ(djs.first(16), QByteArray("SQLite format 3", 16));
  const struct {
    const char *campo;
    int desde, largo;
  } campos[] = {{"page size", 16, 2}, {"journal format", 18, 2}, {"text encoding", 56, 4},
                {"user version", 60, 4}, {"application id", 68, 4}};
  for (const auto &c : campos)
    EXPECT_EQ(djs.mid(c.desde, c.largo).toHex(), plantilla.mid(c.desde, c.largo).toHex()) << c.campo;
  EXPECT_EQ(EnDestino(), QStringList{QFileInfo(r.archivo).fileName()});
  Lector l(r.archivo);
  EXPECT_EQ(l.Uno("PRAGMA journal_mode"), "delete");
}

TEST_F(ArchivoDJTest, ElDJZTieneUnaSolaEntradaConElNombreDelDJS) {
  ConDeclaracion();
  const ResultadoArchivoDJ r = GenerarArchivoDJ(Pedido(true));
  const QString nombre = QString("DJT") + kRaiz;
  EXPECT_EQ(EnDestino(), QStringList{nombre + ".DJZ"});
  EXPECT_TRUE(EnTemporal().isEmpty());

  int error = 0;
  zip_t *z = zip_open(QFile::encodeName(r.archivo).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  ASSERT_TRUE(z);
  ASSERT_EQ(zip_get_num_entries(z, 0), 1);
  EXPECT_EQ(QString::fromUtf8(zip_get_name(z, 0, 0)), nombre + ".DJS");
  // The entry is the database itself.
  zip_stat_t info;
  ASSERT_EQ(zip_stat_index(z, 0, 0, &info), 0);
  QByteArray datos(qsizetype(info.size), '\0');
  zip_file_t *f = zip_fopen_index(z, 0, 0);
  ASSERT_TRUE(f);
  EXPECT_EQ(zip_fread(f, datos.data(), info.size), zip_int64_t(info.size));
  zip_fclose(f);
  zip_discard(z);
  const QString extraido = destino.archivo("extraido.DJS");
  QFile salida(extraido);
  ASSERT_TRUE(salida.open(QIODevice::WriteOnly));
  salida.write(datos);
  salida.close();
  EXPECT_EQ(Lector(extraido).Uno("SELECT COUNT(*) FROM EmpleadosDJ"), "3");
}

TEST_F(ArchivoDJTest, LasFallasNoEntreganNadaNiDejanArchivos) {
  ConDeclaracion();
  const QString djs = QString("DJT") + kRaiz + ".DJS";
  const QString djz = QString("DJT") + kRaiz + ".DJZ";
  auto escribir = [&](const QString &nombre, const QByteArray &datos) {
    QFile f(destino.archivo(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(datos);
  };
  auto leer = [&](const QString &nombre) {
    QFile f(destino.archivo(nombre));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  // A folder this process cannot write in, also when it runs as root.
  prueba::CarpetaTemporal bloqueada;
  QString soloLectura = bloqueada.ruta();
  if (::geteuid() == 0) soloLectura = "/sys";
  else QFile::setPermissions(soloLectura, QFile::ReadOwner | QFile::ExeOwner);

  struct Caso {
    const char *nombre;
    std::function<void(PedidoArchivoDJ &)> preparar;
    bool entregado;
    QString mensaje;  // its beginning
    QStringList archivos;
    std::function<void()> revisar;
  } casos[] = {
      {"nómina vacía",
       [&](PedidoArchivoDJ &p) { p.secuencia = 0, p.cuit = kAcme; Sql("DELETE FROM Empleados WHERE Secuencia = 0"); },
       false, kMsgSinNomina, {}, nullptr},
      {"sin plantilla", [&](PedidoArchivoDJ &p) { p.plantilla = carpeta.archivo("no-esta.MDB"); }, false,
       kMsgSinPlantilla, {}, nullptr},
      {"destino que no existe", [&](PedidoArchivoDJ &p) { p.destino = destino.archivo("no-existe"); }, false,
       "No se pudo grabar la DDJJ en " + QDir::toNativeSeparators(destino.archivo("no-existe")) +
           ": la carpeta no existe.",
       {}, nullptr},
      {"destino de sólo lectura", [&](PedidoArchivoDJ &p) { p.destino = soloLectura; }, false,
       "No se pudo grabar la DDJJ en " + soloLectura + ": no se puede escribir en la carpeta", {},
       [&] { EXPECT_TRUE(QDir(bloqueada.ruta()).isEmpty()); }},
      {"destino que es un archivo", [&](PedidoArchivoDJ &p) { p.destino = base; }, false,
       "No se pudo grabar la DDJJ en " + base + ": no es una carpeta.", {}, nullptr},
      {"mismo nombre reemplazado", [&](PedidoArchivoDJ &) { escribir(djs, "viejo"); }, true,
       kMsgFinalizada, {djs}, [&] { EXPECT_TRUE(leer(djs).startsWith("SQLite format 3")); }},
      {"comprimido deja el DJS anterior",
       [&](PedidoArchivoDJ &p) {
         p.comprimir = true;
         escribir(djs, "viejo");
       },
       true, kMsgFinalizada, {djs, djz}, [&] { EXPECT_EQ(leer(djs), "viejo"); }},
      {"un .part de una corrida cortada se reemplaza",
       [&](PedidoArchivoDJ &) { escribir(djs + ".part", "a medias"); }, true, kMsgFinalizada, {djs}, nullptr},
  };
  for (const Caso &c : casos) {
    SCOPED_TRACE(c.nombre);
    for (const QString &a : EnDestino()) QFile::remove(destino.archivo(a));
    PedidoArchivoDJ p = Pedido();
    c.preparar(p);
    const Dicho r = Generar(p);
    EXPECT_EQ(r.entregado, c.entregado);
    EXPECT_TRUE(r.mensaje.startsWith(c.mensaje)) << r.mensaje.toStdString();
    EXPECT_TRUE(r.icono);
    EXPECT_EQ(EnDestino(), c.archivos);
    EXPECT_TRUE(EnTemporal().isEmpty()) << EnTemporal().join(", ").toStdString();
    if (c.revisar) c.revisar();
  }
  QFile::setPermissions(bloqueada.ruta(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ArchivoDJTest, LaCarpetaTemporalComoDestinoNoPierdeElArchivo) {
  ConDeclaracion();
  // The files are made in a private folder under "temp", so delivering
  // into "temp" itself removes nothing it delivers.
  PedidoArchivoDJ p = Pedido();
  p.destino = temporal.ruta();
  const Dicho r = Generar(p);
  EXPECT_TRUE(r.entregado) << r.mensaje.toStdString();
  EXPECT_EQ(EnTemporal(), QStringList{QString("DJT") + kRaiz + ".DJS"});
}

namespace {

// A disk that refuses the files while the declaration is written (a file
// size limit, which holds for every user, in place of a full disk): the
// message says what could not be written, and no file stays in the
// destination nor in the work folder. (A limit on the size of each file
// fails the work copy before the destination's; a full disk's own words
// come with ENOSPC, which only a full file system gives.)
TEST_F(ArchivoDJTest, UnDiscoQueRechazaLaEscrituraNoDejaNada) {
  ConDeclaracion();
  const QString lleno = destino.archivo("lleno");
  QDir().mkpath(lleno);
  PedidoArchivoDJ p = Pedido();
  p.destino = lleno;
  Dicho r;
  {
    const prueba::LimiteArchivo limite(16 * 1024);
    ASSERT_TRUE(limite.Puesto());
    r = Generar(p);
  }
  EXPECT_FALSE(r.entregado);
  EXPECT_TRUE(r.mensaje.startsWith("No se pudo generar la DDJJ: no se pudo ")) << r.mensaje.toStdString();
  EXPECT_FALSE(r.mensaje.contains("Unknown error")) << r.mensaje.toStdString();
  EXPECT_TRUE(EnTemporal().isEmpty()) << EnTemporal().join(", ").toStdString();
  EXPECT_TRUE(QDir(lleno).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A full destination: the compact copy is written straight into the
// delivery's temporary file there, and its failure names the file the user
// asked for and the cause, as any other write of the delivery does, never
// the work copy in the temporary folder. Nothing of the run stays in either.
TEST_F(ArchivoDJTest, UnDestinoLlenoNombraElArchivoPedidoYNoDejaNada) {
  ConDeclaracion();
  const PedidoArchivoDJ p = Pedido();
  const std::string r = prueba::EnDisco(prueba::Disco::Lleno, destino.ruta(), [&] {
    const Dicho d = Generar(p);
    return QString(d.mensaje + "\n" + EnDestino().join(", ") + "\n" + EnTemporal().join(", ")).toStdString();
  });
  if (prueba::SinDisco(r)) GTEST_SKIP() << r;
  EXPECT_EQ(QString::fromStdString(r),
            QString("No se pudo escribir el archivo \"" + destino.archivo(QString("DJT") + kRaiz + ".DJS") +
                    "\": no hay espacio suficiente en el disco; libere espacio o elija otra carpeta.\n\n"));
}

}  // namespace
