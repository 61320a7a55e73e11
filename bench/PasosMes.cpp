#include "bench/PasosMes.h"

#include "bench/BasesCrudas.h"
#include "bench/DeclaracionSintetica.h"
#include "bench/MedicionMes.h"
#include "calculator/CalcularAportes.h"
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "declarations/ArchivoDJ.h"
#include "declarations/ModeloDJ.h"
#include "imports/ImportarDJS.h"
#include "imports/ReconocerDJS.h"
#include "payroll_files/ArchivoAFIP.h"
#include "payroll_files/ArchivoAFIPLectura.h"
#include "platform/ui/DrakmorText.h"
#include "roster/ui/FrmEmpleados.h"
#include "vouchers/EmisionBoletas.h"
#include "vouchers/ui/ImpresionBoletas.h"
#include "vouchers/RegistroPagos.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <zip.h>

namespace {

const char *const kPeriodo = "2021/08";
const char *const kNombreDJZ = "DJT3071234567120210800.DJZ";
const int kBoletas = bench::Tamano(20, 2);  // a voucher is short: a batch issues this many
const int kTandas = bench::Tamano(9, 1);    // batches of each side in a round
const int kTurnosTotales = bench::Tamano(5, 1);

bool Copiar(const QString &de, const QString &a) {
  QFile::remove(a);
  return QFile::copy(de, a) && QFile(a).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Baseline of the roster form: every row of the declaration read in CUIL
// order and kept, one 16-byte cell a value and the texts in one arena.
bool NominaCruda(const QString &ruta, long *filas) {
  struct Celda {
    union {
      double real;
      qint64 entero;
    };
    quint32 tipo, texto;
  };
  std::vector<Celda> celdas;
  std::string textos;
  sqlite3 *db = bases::Abrir(ruta);
  sqlite3_stmt *st;
  // Counted first, so the cells are taken at once, as the row store does.
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?", -1, &st,
                     nullptr);
  bases::VincularSintetica(st);
  const qint64 cuenta = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "SELECT * FROM Empleados WHERE CUIT = ? AND Periodo = ? AND Secuencia = ? ORDER BY CUIL",
                     -1, &st, nullptr);
  bases::VincularSintetica(st);
  celdas.reserve(size_t(cuenta) * size_t(sqlite3_column_count(st)));
  textos.reserve(size_t(cuenta) * 64);
  *filas = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      Celda c{};
      c.tipo = quint32(sqlite3_column_type(st, i));
      if (c.tipo == SQLITE_INTEGER) c.entero = sqlite3_column_int64(st, i);
      else if (c.tipo == SQLITE_FLOAT) c.real = sqlite3_column_double(st, i);
      else if (c.tipo == SQLITE_TEXT) {
        c.texto = quint32(textos.size());
        textos.append(reinterpret_cast<const char *>(sqlite3_column_text(st, i)), size_t(sqlite3_column_bytes(st, i)));
      }
      celdas.push_back(c);
    }
    ++*filas;
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return *filas > 0 && !celdas.empty();
}

// Baseline of the exchange file's zip: the ".DJS" stored in a new archive.
bool ZipCrudo(const QString &djs, const QString &djz) {
  QFile::remove(djz);
  int error = 0;
  zip_t *za = zip_open(QFile::encodeName(djz).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!za) return false;
  zip_source_t *s = zip_source_file(za, QFile::encodeName(djs).constData(), 0, -1);
  const bool ok = s && zip_file_add(za, "base.DJS", s, 0) >= 0;
  return zip_close(za) == 0 && ok;
}

// Baseline of the import's unzip: the one entry written out with libzip.
bool UnzipCrudo(const QString &djz, const QString &djs) {
  int error = 0;
  zip_t *za = zip_open(QFile::encodeName(djz).constData(), ZIP_RDONLY, &error);
  if (!za) return false;
  zip_file_t *e = zip_fopen_index(za, 0, 0);
  FILE *f = std::fopen(QFile::encodeName(djs).constData(), "wb");
  char buf[1 << 16];
  zip_int64_t n = 0;
  while (e && f && (n = zip_fread(e, buf, sizeof buf)) > 0) std::fwrite(buf, 1, size_t(n), f);
  if (f) std::fclose(f);
  const bool ok = e && f && n == 0;
  if (e) zip_fclose(e);
  zip_discard(za);
  return ok;
}

// Baseline of reading the tax agency's file back: each line's CUIL and
// amounts parsed.
bool SicossCrudo(const QString &ruta, long *lineas) {
  FILE *f = std::fopen(QFile::encodeName(ruta).constData(), "rb");
  if (!f) return false;
  char l[1024];
  double suma = 0;
  *lineas = 0;
  while (std::fgets(l, sizeof l, f)) {
    if (std::strlen(l) < 463) continue;
    char cuil[12] = {};
    std::memcpy(cuil, l, 11);
    suma += bases::ImporteSicoss(l, 70, 12) + bases::ImporteSicoss(l, 189, 12) + bases::ImporteSicoss(l, 213, 12) +
            (cuil[0] == '2' ? 0 : 1);
    ++*lineas;
  }
  std::fclose(f);
  return suma > 0;
}

// Baseline of a voucher: the declaration's row read and a register row
// added. Issuing a voucher is one action of its own: each one opens the
// database and closes it, as the program's save of the register row does.
bool BoletaCruda(const QString &ruta) {
  bool ok = true;
  for (int i = 0; i < kBoletas; ++i) {
    sqlite3 *db = bases::Abrir(ruta);
    sqlite3_stmt *sel, *ins;
    sqlite3_prepare_v2(db, "SELECT * FROM DeclaracionesJuradas WHERE CUIT = ? AND Periodo = ? AND Secuencia = ?",
                       -1, &sel, nullptr);
    sqlite3_prepare_v2(db, "INSERT INTO Pagos (idTipoPago, Cuit, Periodo, Secuencia, Deuda, Fecha) "
                           "VALUES ('P', ?, ?, ?, ?, datetime('now'))", -1, &ins, nullptr);
    bases::VincularSintetica(sel);
    ok = ok && sqlite3_step(sel) == SQLITE_ROW;
    const double deuda = sqlite3_column_double(sel, sqlite3_column_count(sel) - 1);
    bases::VincularSintetica(ins);
    sqlite3_bind_double(ins, 4, deuda);
    ok = ok && sqlite3_step(ins) == SQLITE_DONE;
    sqlite3_finalize(sel);
    sqlite3_finalize(ins);
    sqlite3_close(db);
  }
  return ok;
}

}  // namespace

QString Mes::Archivo(const QString &nombre) const { return QDir(carpeta_).filePath(nombre); }

bool Mes::Preparar(int filas) {
  filas_ = filas;
  const QString entregada = QStringLiteral(DDJJ_ENTREGA_DIR "/DBTarvine.mdb");
  QDir().mkpath(Archivo("trabajo"));
  QDir().mkpath(Archivo("destino"));
  if (!Copiar(entregada, Archivo("DBTarvine.mdb")) || !Copiar(entregada, Archivo("vacia.mdb")) ||
      !Copiar(QStringLiteral(DDJJ_ENTREGA_DIR "/DBExport.MDB"), Archivo("DBExport.MDB")) ||
      !LlenarDeclaracionSintetica(Archivo("DBTarvine.mdb"), filas)) {
    std::fprintf(stderr, "no se pudo preparar la base desde %s\n", qPrintable(entregada));
    return false;
  }
  qputenv("temp", Archivo("trabajo").toUtf8());
  gEntorno().Version = "001900000000";
  gEntorno().path = carpeta_;
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = "Data Source=" + Archivo("DBTarvine.mdb");
  return true;
}

bool Mes::Nomina(std::vector<std::pair<Medida, Medida>> &r) {
  Medida b, p;
  long filas = 0;
  bool ok = Medir([&] { return NominaCruda(Archivo("DBTarvine.mdb"), &filas); }, &b) && filas == filas_;
  ok = ok && Medir([&] {
    // The company exports to the tax agency: the form reads its lists too.
    FrmEmpleados f(gSvrDatos(), ContextoDJ{kCuitSintetico, "ACME SA", kPeriodo, 0, true, false, {}});
    f.Cargar();
    f.show();
    QApplication::processEvents();
    const bool primera = f.findChild<DrakmorText *>("txtCampos(12)")->Text() == "20-00000000-1";
    gSvrDatos().Desconectar();
    return primera;
  }, &p);
  r.push_back({b, p});
  return ok;
}

bool Mes::Totales(std::vector<std::pair<Medida, Medida>> &r) {
  // A few hundred milliseconds: the two sides take kTurnosTotales turns.
  Medida b, p;
  double control = 0;
  // Both sides write the same totals each turn: the baseline stores them
  // once before the program reads the declaration's row.
  bases::Totales(Archivo("DBTarvine.mdb"), &control);
  declaraciones::ModeloDJ m(gSvrDatos());
  m.CargarEmpresas();
  m.SeleccionarEmpresa(2);  // by CUIT: the sample company, then ACME
  m.CargarDeclaraciones(QString(), 0);
  const bool ok = MedirEnTurnos(
      [&] { return bases::Totales(Archivo("DBTarvine.mdb"), &control) >= 0; },
      [&] {
        m.GrabarTotales();
        gSvrDatos().Desconectar();
        return std::abs(m.rsDeclaraciones().Value("AporteArt57").toDouble() - control) <= 1e-6 * std::abs(control);
      },
      kTurnosTotales, &b, &p);
  r.push_back({b, p});
  return ok;
}

bool Mes::Intercambio(std::vector<std::pair<Medida, Medida>> &r) {
  Medida b, p;
  long empleados = 0;
  bool ok = Medir([&] {
    bases::ArchivoDJ(Archivo("DBTarvine.mdb"), Archivo("DBExport.MDB"), Archivo("trabajo"), Archivo("destino"),
                     &empleados);
    return ZipCrudo(QDir(Archivo("destino")).filePath("base.DJS"), Archivo("base.DJZ"));
  }, &b) && empleados == filas_;
  declaraciones::PedidoArchivoDJ pedido{Archivo("DBTarvine.mdb"), Archivo("DBExport.MDB"), kCuitSintetico, kPeriodo,
                                        0, Archivo("destino"), true};
  declaraciones::ResultadoArchivoDJ hecho;
  ok = ok && Medir([&] {
    try {
      hecho = declaraciones::GenerarArchivoDJ(pedido);
    } catch (const db::DbError &e) {
      std::fprintf(stderr, "%s\n", qPrintable(e.Description));
      return false;
    }
    return hecho.empleados == filas_;
  }, &p);
  djz_ = hecho.archivo;
  r.push_back({b, p});
  return ok;
}

bool Mes::Importacion(std::vector<std::pair<Medida, Medida>> &r) {
  Medida b, p;
  const QString otraBase = Archivo("otra-base.mdb"), otraProg = Archivo("otra-programa.mdb");
  bool ok = Copiar(Archivo("vacia.mdb"), otraBase) && Copiar(Archivo("vacia.mdb"), otraProg);
  ok = ok && Medir([&] {
    const QString djs = Archivo("trabajo/crudo.DJS");
    const bool unzip = UnzipCrudo(Archivo("base.DJZ"), djs);
    bases::ImportarDJ(otraBase, djs);
    return unzip;
  }, &b);
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = "Data Source=" + otraProg;
  ok = ok && Medir([&] {
    importaciones::CarpetaTrabajoDJ trabajo(carpeta_);
    const QFileInfo djz(djz_);
    const importaciones::Reconocimiento rec = importaciones::ReconocerOrigen(djz.absolutePath(), djz.fileName(), trabajo);
    if (rec.tipo != importaciones::TipoOrigen::DJS) return false;
    CalcularAportes calc;
    bool importada = true;
    try {
      importaciones::ImportarDesdeDJS(gSvrDatos(), rec.djs, calc, gEntorno().Version, QDate::currentDate());
    } catch (const db::DbError &e) {
      std::fprintf(stderr, "%s\n", qPrintable(e.Description));
      importada = false;
    }
    gSvrDatos().Desconectar();
    return importada;
  }, &p);
  gSvrDatos().cConexion = "Data Source=" + Archivo("DBTarvine.mdb");
  r.push_back({b, p});
  return ok;
}

bool Mes::ArchivoAFIP(std::vector<std::pair<Medida, Medida>> &r) {
  Medida b, p;
  long escritas = 0, leidas = 0;
  bool ok = Medir([&] {
    bases::ExportarSicoss(Archivo("DBTarvine.mdb"), Archivo("base.txt"), &escritas);
    return SicossCrudo(Archivo("base.txt"), &leidas) && escritas == filas_ && leidas == filas_;
  }, &b);
  ok = ok && Medir([&] {
    const archivo_afip::ResultadoExportacion e =
        archivo_afip::ExportarArchivoAFIP(gSvrDatos(), kCuitSintetico, kPeriodo, 0, Archivo("TASIJP.TXT"));
    gSvrDatos().Desconectar();
    const archivo_afip::NominaSicoss l = archivo_afip::LeerArchivoSicoss(Archivo("TASIJP.TXT"));
    return e.filas == filas_ && l.size() == filas_;
  }, &p);
  r.push_back({b, p});
  return ok;
}

bool Mes::Boleta(std::vector<std::pair<Medida, Medida>> &r) {
  // A voucher takes a few milliseconds, most of them the commit reaching
  // the disk: each side issues kTandas batches of kBoletas, the two sides
  // taking turns so that a burst of load on the machine falls on both; the
  // time of a voucher is the median batch's over kBoletas. Like the
  // baseline, a voucher opens the database once: the declaration's row is
  // read on the connection the save of the register row then uses and
  // closes.
  auto programa = [&] {
    bool emitidas = true;
    for (int i = 0; i < kBoletas; ++i) {
      db::Recordset decla = gSvrDatos().ObtenerRecordset(
          "SELECT * FROM DeclaracionesJuradas WHERE CUIT = ? AND Periodo = ? AND Secuencia = 0", false, db::adCmdText,
          QVariantList{kCuitSintetico, kPeriodo});
      // The extra vouchers are looked at as the form does before it prints.
      const boletas::Extras extras =
          boletas::ExtrasDeAportes(decla, boletas::SumasDeLaNomina(gSvrDatos(), decla), QDateTime::currentDateTime());
      emitidas = emitidas && extras.Mensajes.size() < 10;
      boletas::GrabarPagoAportes(gSvrDatos(), decla);
      const boletas::BoletaArmada a = boletas::ArmarBoleta(
          boletas::Impresora::Aportes, decla, {QString(kCuitSintetico) + " ACME SA", "1", QDate::currentDate()},
          carpeta_);
      emitidas = emitidas && !a.Codigo.isEmpty();
    }
    gSvrDatos().Desconectar();
    return emitidas;
  };
  Medida b, p;
  const bool ok =
      MedirEnTurnos([&] { return BoletaCruda(Archivo("DBTarvine.mdb")); }, programa, kTandas, &b, &p);
  b.ms /= kBoletas;
  p.ms /= kBoletas;
  r.push_back({b, p});
  return ok;
}

std::vector<std::pair<Medida, Medida>> Mes::Ronda() {
  std::vector<std::pair<Medida, Medida>> r;
  const char *pasos[] = {"nómina", "totales", "archivo de intercambio", "importación", "archivo AFIP", "boleta"};
  const std::function<bool()> hacer[] = {
      [&] { return Nomina(r); },      [&] { return Totales(r); },     [&] { return Intercambio(r); },
      [&] { return Importacion(r); }, [&] { return ArchivoAFIP(r); }, [&] { return Boleta(r); }};
  for (size_t i = 0; i < std::size(hacer); ++i)
    if (!hacer[i]()) {
      std::fprintf(stderr, "el paso \"%s\" no hizo su trabajo\n", pasos[i]);
      return {};
    }
  return r;
}
