// Roster printing and contribution history benchmark.
//
//  1. The contributions listing ("RpNomiApo.rpt") of a roster of 10,000
//     employees, prepared as the roster form prepares it and saved as PDF;
//     baseline: the same rows' texts drawn by one plain QPainter loop into a
//     QPdfWriter, A4 landscape, one line per row.
//  2. The history of one CUIL over a 50,000-row Empleados (the program's
//     schema and indexes), read as the history form reads it (through the
//     data server, connecting and closing); baseline: the same SELECT
//     prepared in raw SQLite on a connection opened and closed for it, its
//     rows read into values.
//  3. The memory the contributions listing takes at its peak, prepared and
//     saved as PDF, beyond what the process held before (its rows
//     included), the median of three: 200,000 rows against 10,000. The
//     listing is laid out and drawn page by page, and the program's PDF
//     writer puts each page in the file as it ends (the objects' offsets
//     wait in a temporary file), so its memory must not grow with the rows.
//     For reference, the same measure of that writer alone writing as many
//     pages.
//
// Usage: bench_nomina [DBTarvine.mdb]  (by default the build's copy)
#include "bench/Declaracion.h"
#include "bench/Tamano.h"
#include "platform/pdf/EscritorPdf.h"
#include "platform/valores/Numeros.h"
#include "core/SvrDatos.h"
#include "platform/ui/Mensajes.h"
#include "roster/ui/HistoriaAportes.h"
#include "roster/ui/ImpresionNomina.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>

namespace {

const int kNomina = bench::Tamano(10000);
const int kEmpleados = bench::Tamano(50000, 500);
constexpr int kPeriodos = 25;  // declarations per CUIL in the history table
const int kConsultas = bench::Tamano(200, 10);
constexpr double kObjetivo = 3;
const int kNominaGrande = bench::Tamano(200000, 40);
constexpr double kObjetivoMemoria = 1.5;
const char *const kTitulo = "Empresa: 30-10000001-2 ACME SA   Periodo: 2024/05  Secuencia: 0";

// ---- 1. the listing ------------------------------------------------------------

struct ColumnaNomina {
  const char *campo;
  int tipo;
};
const ColumnaNomina kColumnas[] = {
    {"CUIL", db::adVarWChar},          {"Nombre", db::adVarWChar},
    {"CantidadHoras", db::adSmallInt}, {"Sindicato", db::adBoolean},
    {"RemuneracionTotal", db::adDouble}, {"RemuneracionImponible4", db::adDouble},
    {"RemuneracionZUR", db::adDouble}, {"ImpArt57", db::adDouble},
    {"ImpArt58", db::adDouble},        {"ImpArt55", db::adDouble},
    {"ImpApOS", db::adDouble},         {"ImpCOS", db::adDouble},
    {"AumentoSalario", db::adDouble},
};

db::Recordset Nomina(int filas = kNomina) {
  db::Recordset rs;
  for (const ColumnaNomina &c : kColumnas) rs.AppendField(c.campo, c.tipo);
  rs.Open();
  for (int r = 0; r < filas; ++r) {
    rs.AddNew();
    rs.SetValue(0, QString("20-%1-1").arg(r, 8, 10, QChar('0')));
    rs.SetValue(1, QString("Empleado Número %1, Apellido").arg(r));
    rs.SetValue(2, r % 3 ? 1 : 0);
    rs.SetValue(3, r % 2 == 0);
    for (int c = 4; c < 13; ++c) rs.SetValue(c, 1000.0 + r * 1.37 + c * 11.11);
    rs.Update();
  }
  rs.MoveFirst();
  return rs;
}

// The same texts, one line per row, with the listing's paper and type size.
double PdfBase(const db::Recordset &rs, const QString &ruta, int *paginas) {
  QElapsedTimer t;
  t.start();
  QPdfWriter pdf(ruta);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                QPageLayout::Millimeter));
  pdf.setResolution(720);
  QPainter p(&pdf);
  QFont letra("Sans", 7);
  p.setFont(letra);
  const QFontMetrics fm(letra, &pdf);
  const int alto = fm.height() + 20;
  const QRect area = p.viewport();
  const QVector<QVector<QVariant>> filas = rs.ValoresVisibles();
  const int ancho = area.width() / 13;
  int y = alto * 4;
  int pagina = 1;
  for (const QVector<QVariant> &f : filas) {
    if (y + alto > area.height() - alto * 2) {
      p.drawText(QRect(0, area.height() - alto, area.width(), alto), Qt::AlignRight,
                 QString("Página %1").arg(pagina++));
      pdf.newPage();
      y = alto * 4;
    }
    QStringList textos;
    textos << f[0].toString() << f[1].toString() << (f[2].toInt() == 1 ? "Completa" : "Media")
           << (f[3].toBool() ? "Sí" : "No");
    for (int c = 4; c < 13; ++c) textos << numeros::ImporteMiles(f[c].toDouble());
    for (int c = 0; c < 13; ++c)
      p.drawText(QRect(c * ancho, y, ancho - 10, alto), c < 4 ? Qt::AlignLeft : Qt::AlignRight,
                 textos[c]);
    y += alto;
  }
  p.end();
  *paginas = pagina;
  return t.nsecsElapsed() / 1e6;
}

double PdfInforme(const db::Recordset &rs, const QString &ruta, int *paginas) {
  QElapsedTimer t;
  t.start();
  const rpt::Reporte r =
      nomina::PrepararListado(rs, nomina::Listado::Aportes, kTitulo, "C:\\Tarvine");
  try {
    r.ExportarPdf(ruta);  // a null report is refused as well
  } catch (const db::DbError &e) {
    std::printf("el informe no se guardó: %s\n", qPrintable(e.Description));
    std::exit(1);
  }
  *paginas = r.Paginas();
  return t.nsecsElapsed() / 1e6;
}

// ---- 3. the listing's memory ----------------------------------------------------

// A figure of /proc/self/status, in kB.
long Kb(const char *campo) {
  QFile f("/proc/self/status");
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray &l : f.readAll().split('\n'))
    if (l.startsWith(campo)) return l.mid(int(qstrlen(campo))).trimmed().split(' ').first().toLong();
  return 0;
}

// The peak memory (MB) of preparing and saving the listing of `filas` rows,
// over what the process held before, the rows included.
double PicoListado(int filas, const QString &ruta, int *paginas) {
  const db::Recordset rs = Nomina(filas);
  malloc_trim(0);
  QFile borrar("/proc/self/clear_refs");  // the peak starts again from here
  if (borrar.open(QIODevice::WriteOnly)) borrar.write("5");
  borrar.close();
  const long antes = Kb("VmRSS:");
  PdfInforme(rs, ruta, paginas);
  return (Kb("VmHWM:") - antes) / 1024.0;
}

// The same measure for the program's PDF writer alone writing `paginas`
// pages of the listing's paper, one line of text on each: what the writer
// itself keeps while the pages grow.
double PicoEscritor(int paginas, const QString &ruta) {
  malloc_trim(0);
  QFile borrar("/proc/self/clear_refs");
  if (borrar.open(QIODevice::WriteOnly)) borrar.write("5");
  borrar.close();
  const long antes = Kb("VmRSS:");
  {
    pdf::EscritorPdf pdf(ruta, QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()), 1200);
    QPainter p(&pdf);
    for (int i = 1; i <= paginas; ++i) {
      if (i > 1) pdf.NuevaPagina();
      p.drawText(QPointF(1000, 1000), QString("Página %1 de %2").arg(i).arg(paginas));
    }
  }
  return (Kb("VmHWM:") - antes) / 1024.0;
}

// ---- 2. the history query -----------------------------------------------------

QString Cuil(int i) { return QString("20-%1-1").arg(i, 8, 10, QChar('0')); }

// Each CUIL in kPeriodos declarations, of two companies in turn; false when
// the database refuses a row.
bool LlenarEmpleados(const QString &ruta) {
  sqlite3 *db = nullptr;
  sqlite3_open(ruta.toUtf8().constData(), &db);
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  bool ok = true;
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, idTipoDocumento, "
                     "NroDocumento, Nombre, RemuneracionTotal, ImpArt57, ImpArt58, ImpArt55, "
                     "AumentoSalario) VALUES (?, ?, 0, ?, 'DU', ?, ?, 1500.5, ?, ?, ?, ?)",
                     -1, &st, nullptr);
  const int cuiles = kEmpleados / kPeriodos;
  for (int r = 0; ok && r < kEmpleados; ++r) {
    const int e = r % cuiles, p = r / cuiles;
    const QByteArray cuit = (p % 2 ? "30-71234567-1" : "30-10000001-2");
    const QByteArray periodo = QString("%1/%2").arg(2020 + p / 12).arg(p % 12 + 1, 2, 10, QChar('0')).toUtf8();
    if (e == 0) ok = bench::Declaracion(db, cuit.constData(), periodo.constData(), 0);
    const QByteArray cuil = Cuil(e).toUtf8();
    const QByteArray nombre = QString("Empleado %1").arg(e).toUtf8();
    sqlite3_bind_text(st, 1, cuit.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, periodo.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 3, cuil.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(st, 4, 10000000 + e);
    sqlite3_bind_text(st, 5, nombre.constData(), -1, SQLITE_TRANSIENT);
    for (int c = 0; c < 4; ++c) sqlite3_bind_double(st, 6 + c, r * 0.01 + c);
    ok = ok && bench::Fila(db, st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ok;
}

// One query as raw SQLite: open, prepare, bind, read the rows into values,
// close.
int ConsultaBase(const QByteArray &ruta, const QByteArray &cuil) {
  sqlite3 *db = nullptr;
  sqlite3_open_v2(ruta.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, historia::kConsulta, -1, &st, nullptr);
  sqlite3_bind_text(st, 1, cuil.constData(), cuil.size(), SQLITE_STATIC);
  QVector<QVector<QVariant>> filas;
  while (sqlite3_step(st) == SQLITE_ROW) {
    QVector<QVariant> f(11);
    for (int c = 0; c < 11; ++c) {
      switch (sqlite3_column_type(st, c)) {
        case SQLITE_INTEGER: f[c] = sqlite3_column_int64(st, c); break;
        case SQLITE_FLOAT: f[c] = sqlite3_column_double(st, c); break;
        case SQLITE_NULL: break;
        default:
          f[c] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)),
                                   sqlite3_column_bytes(st, c));
      }
    }
    filas.append(f);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return int(filas.size());
}

double Consultas(bool base, const QString &ruta, int *filas) {
  const QByteArray r8 = ruta.toUtf8();
  const int cuiles = kEmpleados / kPeriodos;
  QElapsedTimer t;
  t.start();
  *filas = 0;
  for (int i = 0; i < kConsultas; ++i) {
    const QString cuil = Cuil((i * 7919) % cuiles);
    *filas += base ? ConsultaBase(r8, cuil.toUtf8())
                   : int(historia::ConsultarAportesCuil(gSvrDatos(), cuil).RecordCount());
  }
  return t.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char **argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ui::prueba::Activar(true);
  const QString origen = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                  : QDir(QCoreApplication::applicationDirPath())
                                        .filePath("../bin/DBTarvine.mdb");
  QTemporaryDir dir;

  // 1. The listing.
  const db::Recordset nomina = Nomina();
  int paginas = 0, paginasBase = 0;
  PdfBase(nomina, dir.filePath("base.pdf"), &paginasBase);  // warms fonts and the writer
  double pdfBase = 1e18, pdfInforme = 1e18;
  for (int i = 0; i < 3; ++i) {
    pdfBase = std::min(pdfBase, PdfBase(nomina, dir.filePath("base.pdf"), &paginasBase));
    pdfInforme = std::min(pdfInforme, PdfInforme(nomina, dir.filePath("informe.pdf"), &paginas));
  }

  // 2. The history query.
  const QString ruta = dir.filePath("DBTarvine.mdb");
  if (!QFile::copy(origen, ruta)) {
    std::printf("no se encontró la base: %s\n", qPrintable(origen));
    return 1;
  }
  QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
  if (!LlenarEmpleados(ruta)) return 1;
  gSvrDatos().cConexion = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ruta;
  int filasBase = 0, filasCapa = 0;
  Consultas(true, ruta, &filasBase);  // warms the file cache
  double consBase = 1e18, consCapa = 1e18;
  for (int i = 0; i < 3; ++i) {
    consBase = std::min(consBase, Consultas(true, ruta, &filasBase));
    consCapa = std::min(consCapa, Consultas(false, ruta, &filasCapa));
  }
  if (filasBase != filasCapa || filasBase != kConsultas * kPeriodos) {
    std::printf("filas distintas: base %d, formulario %d\n", filasBase, filasCapa);
    return 1;
  }

  // 3. The listing's memory.
  int paginasChico = 0, paginasGrande = 0;
  // Each figure is the median of three, the two sizes taking turns: the
  // heap's layout moves a peak of about a megabyte by a few hundred
  // kilobytes from one run to the next.
  std::vector<double> chicos, grandes;
  for (int i = 0; i < 3; ++i) {
    chicos.push_back(PicoListado(kNomina, dir.filePath("chico.pdf"), &paginasChico));
    grandes.push_back(PicoListado(kNominaGrande, dir.filePath("grande.pdf"), &paginasGrande));
  }
  std::sort(chicos.begin(), chicos.end());
  std::sort(grandes.begin(), grandes.end());
  const double memChico = chicos[1], memGrande = grandes[1];
  const double rMemoria = memGrande / std::max(memChico, 0.001);
  const double escritorChico = PicoEscritor(paginasChico, dir.filePath("escritor.pdf"));
  const double escritorGrande = PicoEscritor(paginasGrande, dir.filePath("escritor.pdf"));

  const double rPdf = pdfInforme / pdfBase;
  const double rConsulta = consCapa / consBase;
  std::printf("mejor de 3 vueltas\n");
  std::printf("RpNomiApo.rpt, %d filas a PDF\n", kNomina);
  std::printf("  base (QPainter en QPdfWriter): %10.1f ms (%d páginas)\n", pdfBase, paginasBase);
  std::printf("  informe:                       %10.1f ms (%d páginas)  razón %.2f\n", pdfInforme,
              paginas, rPdf);
  std::printf("historia por CUIL, %d consultas de %d filas sobre %d filas de Empleados\n",
              kConsultas, kPeriodos, kEmpleados);
  std::printf("  base (SELECT preparado):       %10.2f ms (%.3f ms por consulta)\n", consBase,
              consBase / kConsultas);
  std::printf("  servidor de datos:             %10.2f ms (%.3f ms por consulta)  razón %.2f\n",
              consCapa, consCapa / kConsultas, rConsulta);
  std::printf("memoria pico del listado a PDF (sobre lo que ya tenía el proceso, filas incluidas; mediana de 3)\n");
  std::printf("  %6d filas: %8.1f MB (%d páginas; de %.1f, %.1f y %.1f)\n", kNomina, memChico, paginasChico,
              chicos[0], chicos[1], chicos[2]);
  std::printf("  %6d filas: %8.1f MB (%d páginas; de %.1f, %.1f y %.1f)  razón %.2f (objetivo <= %.1f)\n",
              kNominaGrande, memGrande, paginasGrande, grandes[0], grandes[1], grandes[2], rMemoria,
              kObjetivoMemoria);
  std::printf("  el escritor de PDF del programa solo, las mismas páginas: %.1f MB y %.1f MB, razón %.2f\n",
              escritorChico, escritorGrande, escritorGrande / std::max(escritorChico, 0.001));
  const bool cumple = rPdf <= kObjetivo && rConsulta <= kObjetivo && rMemoria <= kObjetivoMemoria;
  std::printf("resultado: bench_nomina razón máxima %.2f (objetivo <= %.0f), memoria %.2f (objetivo <= %.1f): %s\n",
              std::max(rPdf, rConsulta), kObjetivo, rMemoria, kObjetivoMemoria,
              cumple ? "cumple" : "no cumple");
  return 0;
}
