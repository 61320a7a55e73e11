// The data layer over the real roster table (Empleados, 90 columns) at
// 10,000, 50,000 and 200,000 rows: each operation through the recordsets
// against the engine's own C interface doing the same work, in the same run.
// Prints one table with the ratio of each operation to its baseline, the
// memory of 50,000 rows held either way, the cost of one call (a find after
// an edit, one saved row, one bookmark move) at each size, which must not
// grow with the rows, and the closing line.
//
// The machine may be busy: each operation is timed in rounds, the baseline
// and the recordset in turns (the first of the two alternating), each round
// starting both from the same state, and the figures kept are the medians
// over the rounds (the ratio is the median of the rounds' ratios). The cost
// of one call is measured for all sizes in turns too, at the end.
#include "bench/Declaracion.h"
#include "bench/Tamano.h"
#include "core/SvrDatos.h"
#include "platform/db/Intercalacion.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <malloc.h>
#include <sqlite3.h>
#include <vector>

using namespace db;

namespace {

struct Columna {
  QString nombre;
  int tipo;
};

sqlite3 *Abrir(const QString &ruta) {
  sqlite3 *db = nullptr;
  sqlite3_open_v2(ruta.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  return db;
}

void Sql(sqlite3 *db, const QString &sql) {
  char *err = nullptr;
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(sql.left(80)), err);
    std::exit(1);
  }
}

QList<Columna> g_columnas;

// A plausible value for column `c` of row `r`.
QVariant Valor(int r, int c) {
  const Columna &col = g_columnas[c];
  if (col.nombre == "CUIT") return QString("30-10000001-2");
  if (col.nombre == "Periodo") return QString("2024/05");
  if (col.nombre == "Secuencia") return 0;
  if (col.nombre == "CUIL") return QString("20-%1-1").arg(r, 8, 10, QChar('0'));
  if (col.nombre == "Nombre") {
    static const char *ap[] = {"Álvarez", "Alvarez", "Núñez", "Ñandú", "Pérez", "Gómez", "Zapata", "Ibáñez"};
    return QString(QString::fromUtf8(ap[(r * 7) % 8]) + QString(" %1").arg((r * 7919) % 100000));
  }
  switch (col.tipo) {
    case adVarWChar: return QString("T%1").arg(r % 97);
    case adDate: return QDate(1990, 1, 1).addDays(r % 9000);
    case adBoolean: return r % 3 == 0;
    case adSmallInt: return r % 50;
    case adInteger: return r;
    default: return r * 0.01 + c;
  }
}

void Enlazar(sqlite3_stmt *st, int i, const QVariant &v) {
  switch (v.metaType().id()) {
    case QMetaType::QString: {
      const QByteArray u = v.toString().toUtf8();
      sqlite3_bind_text(st, i, u.constData(), u.size(), SQLITE_TRANSIENT);
      break;
    }
    case QMetaType::QDate: {
      const QByteArray u = v.toDate().toString(Qt::ISODate).toUtf8();
      sqlite3_bind_text(st, i, u.constData(), u.size(), SQLITE_TRANSIENT);
      break;
    }
    case QMetaType::Bool: sqlite3_bind_int(st, i, v.toBool() ? -1 : 0); break;
    case QMetaType::Double: sqlite3_bind_double(st, i, v.toDouble()); break;
    default: sqlite3_bind_int64(st, i, v.toLongLong());
  }
}

QString Insertar() {
  QStringList cols, marcas;
  for (const Columna &c : g_columnas) cols << c.nombre, marcas << "?";
  return "INSERT INTO Empleados (" + cols.join(", ") + ") VALUES (" + marcas.join(", ") + ")";
}

// The declarations the rows belong to: sequence 0 holds the rows, sequence
// 1 the rows one measure adds.
void Declaraciones(sqlite3 *db) {
  for (int secuencia : {0, 1})
    if (!bench::Declaracion(db, "30-10000001-2", "2024/05", secuencia)) std::exit(1);
}

// Fills `filas` rows with the engine's interface.
void Llenar(sqlite3 *db, int filas) {
  Sql(db, "BEGIN");
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, Insertar().toUtf8().constData(), -1, &st, nullptr);
  for (int r = 0; r < filas; ++r) {
    for (int c = 0; c < g_columnas.size(); ++c) Enlazar(st, c + 1, Valor(r, c));
    if (!bench::Fila(db, st)) std::exit(1);
  }
  sqlite3_finalize(st);
  Sql(db, "COMMIT");
}

// Rows read by the engine's interface into the same values a recordset holds.
using Filas = std::vector<std::vector<QVariant>>;
Filas LeerBase(sqlite3 *db, const char *sql) {
  Filas r;
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  const int n = sqlite3_column_count(st);
  while (sqlite3_step(st) == SQLITE_ROW) {
    std::vector<QVariant> f(n);
    for (int i = 0; i < n; ++i) {
      switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: f[i] = int(sqlite3_column_int64(st, i)); break;
        case SQLITE_FLOAT: f[i] = sqlite3_column_double(st, i); break;
        case SQLITE_NULL: f[i] = Null(); break;
        default:
          f[i] = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, i)),
                                   sqlite3_column_bytes(st, i));
      }
    }
    r.push_back(std::move(f));
  }
  sqlite3_finalize(st);
  return r;
}

double Ms(const std::function<void()> &f) {
  QElapsedTimer t;
  t.start();
  f();
  return t.nsecsElapsed() / 1e6;
}

double Mediana(std::vector<double> x) {
  std::sort(x.begin(), x.end());
  return x[x.size() / 2];
}

const int kRondas = bench::Tamano(7, 1);

struct Resultado {
  const char *operacion;
  double base, capa, razon, objetivo;
};

// An operation timed in kRondas rounds: each round prepares both sides
// (untimed) and times the baseline and the recordset, in turns.
Resultado Turnos(const char *operacion, double objetivo, const std::function<void()> &base,
                 const std::function<void()> &capa, const std::function<void()> &prepararBase = {},
                 const std::function<void()> &prepararCapa = {}) {
  std::vector<double> tb, tc, r;
  for (int i = 0; i < kRondas; ++i) {
    double b = 0, c = 0;
    for (int lado = 0; lado < 2; ++lado) {
      if ((lado == 0) == (i % 2 == 0)) {
        if (prepararBase) prepararBase();
        b = Ms(base);
      } else {
        if (prepararCapa) prepararCapa();
        c = Ms(capa);
      }
    }
    tb.push_back(b);
    tc.push_back(c);
    r.push_back(c / std::max(b, 0.001));
  }
  return {operacion, Mediana(tb), Mediana(tc), Mediana(r), objetivo};
}

// The machine's load average over 1, 5 and 15 minutes.
QString Carga() {
  QFile f("/proc/loadavg");
  if (!f.open(QIODevice::ReadOnly)) return "?";
  return QString::fromLatin1(f.readAll()).section(' ', 0, 2);
}

long RssKb() {
  QFile f("/proc/self/status");
  f.open(QIODevice::ReadOnly);
  for (const QByteArray &l : f.readAll().split('\n'))
    if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}

// Each operation at most this many times its baseline; memory at most
// kObjetivoMemoria times; one call at 200,000 rows at most kObjetivoEscala
// times its cost at 10,000.
constexpr double kObjetivo = 1.5;
constexpr double kObjetivoMemoria = 1.1;
constexpr double kObjetivoEscala = 1.5;

// One size's file and recordset, kept to the end for the cost of one call.
struct Tamanio {
  int filas = 0;
  std::unique_ptr<SvrDatos> s;
  Recordset rs;
};

// The cost of one call, in microseconds.
struct Escala {
  double busqueda = 0, grabacion = 0, marcador = 0;
};

// Calls of one kind timed over every size in turns, `rondas` rounds (the
// first size alternating): `f(k)` makes the calls on size k and gives how
// many it made. The median per size, per call.
std::vector<double> EnTurnos(size_t tamanios, int rondas, const std::function<int(size_t)> &f) {
  std::vector<std::vector<double>> t(tamanios);
  for (int i = 0; i < rondas; ++i) {
    for (size_t j = 0; j < tamanios; ++j) {
      const size_t k = (j + size_t(i)) % tamanios;
      int llamadas = 0;
      const double ms = Ms([&] { llamadas = f(k); });
      t[k].push_back(ms * 1000.0 / std::max(llamadas, 1));
    }
  }
  std::vector<double> r;
  for (const auto &x : t) r.push_back(Mediana(x));
  return r;
}

// One call of each kind on each size's recordset read from its file: a find
// by CUIL right after an edit (of a name and of the CUIL itself), one
// changed row written back, one move to a kept bookmark. A find takes about
// a microsecond: each round times 1,000 of them, on keys spread over the
// list, so that a round outlasts the machine's brief stalls.
std::map<int, Escala> MedirEscalas(std::vector<Tamanio> &tamanios) {
  const size_t n = tamanios.size();
  std::vector<std::vector<QString>> cuiles(n);
  std::vector<std::vector<qint64>> marcas(n);
  for (size_t k = 0; k < n; ++k) {
    Tamanio &t = tamanios[k];
    t.s->ReconectarRs(t.rs);
    for (int i = 0; i < 1000; ++i) cuiles[k].push_back(Valor(int((qint64(i) * 7919) % t.filas), 3).toString());
    for (t.rs.MoveFirst(); !t.rs.Eof(); t.rs.Move(std::max(1, t.filas / 1000))) marcas[k].push_back(t.rs.Bookmark());
    t.rs.MoveFirst();
  }
  int vuelta = 0;
  const auto busqueda = EnTurnos(n, bench::Tamano(9, 1), [&](size_t k) {
    Recordset &rs = tamanios[k].rs;
    for (const QString &c : cuiles[k]) {
      rs.SetValue(6, QString("Editado %1").arg(++vuelta));
      rs.SetValue(3, rs.Value(3));
      if (!rs.Find(Condicion{"CUIL", "=", c}, 0, adSearchForward, 1)) std::printf("aviso: no se encontró %s\n", qPrintable(c));
    }
    return int(cuiles[k].size());
  });
  for (Tamanio &t : tamanios) t.rs.CancelBatch();
  const auto grabacion = EnTurnos(n, bench::Tamano(15, 1), [&](size_t k) {
    Recordset &rs = tamanios[k].rs;
    rs.MoveLast();
    rs.SetValue(35, rs.Value(35).toDouble() + 1);
    rs.UpdateBatch();
    return 1;
  });
  const auto marcador = EnTurnos(n, bench::Tamano(9, 1), [&](size_t k) {
    for (int i = 0; i < 100; ++i)
      for (qint64 m : marcas[k]) tamanios[k].rs.SetBookmark(m);
    return 100 * int(marcas[k].size());
  });
  std::map<int, Escala> r;
  for (size_t k = 0; k < n; ++k) r[tamanios[k].filas] = {busqueda[k], grabacion[k], marcador[k]};
  return r;
}

std::vector<Resultado> Medir(Tamanio &t, const QString &plantilla, const QString &carpeta) {
  const int filas = t.filas;
  const QString ruta = carpeta + QString("/emp%1.mdb").arg(filas);
  const QString vacia = carpeta + QString("/vacia%1.mdb").arg(filas);
  QFile::remove(ruta);
  QFile::remove(vacia);
  QFile::copy(plantilla, ruta);
  QFile::copy(plantilla, vacia);
  QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
  QFile::setPermissions(vacia, QFile::ReadOwner | QFile::WriteOwner);
  sqlite3 *db = Abrir(ruta);
  Sql(db, "DELETE FROM Empleados");
  Declaraciones(db);
  Llenar(db, filas);
  sqlite3 *dbVacia = Abrir(vacia);
  Sql(dbVacia, "DELETE FROM Empleados");
  Declaraciones(dbVacia);

  t.s = std::make_unique<SvrDatos>();
  SvrDatos &s = *t.s;
  s.cConexion = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ruta;
  Recordset &rs = t.rs;
  std::vector<Resultado> r;
  const char *todo = "SELECT * FROM Empleados";
  Filas base;
  r.push_back(Turnos("lectura", kObjetivo, [&] { base = Filas(); base = LeerBase(db, todo); },
                     [&] {
                       rs = Recordset();
                       rs = s.ObtenerRecordset(todo, false, adCmdText);
                     }));

  // Filter: women with a wage over a figure.
  const char *filtroSql = "SELECT * FROM Empleados WHERE Sexo = 'T5' OR RemuneracionTotal > 1000";
  long nBase = 0, nCapa = 0;
  r.push_back(Turnos("filtro", kObjetivo, [&] { nBase = long(LeerBase(db, filtroSql).size()); },
                     [&] {
                       rs.SetFilter("Sexo = 'T5' OR RemuneracionTotal > 1000");
                       nCapa = rs.RecordCount();
                     },
                     {}, [&] { rs.ClearFilter(); }));
  if (nBase != nCapa) std::printf("aviso: el filtro da %ld y %ld filas\n", nBase, nCapa);
  rs.ClearFilter();

  r.push_back(Turnos("orden", kObjetivo, [&] { LeerBase(db, "SELECT * FROM Empleados ORDER BY Nombre"); },
                     [&] {
                       rs.SetSort("Nombre");
                       rs.MoveFirst();
                     },
                     {}, [&] { rs.SetSort(""); }));
  rs.SetSort("");

  // 200 finds by CUIL, spread over the list, each round on a view just
  // rebuilt (as after a filter or sort).
  std::vector<QString> cuiles;
  for (int i = 0; i < 200; ++i) cuiles.push_back(Valor(int((qint64(i) * 7919) % filas), 3).toString());
  r.push_back(Turnos("200 búsquedas", kObjetivo,
                     [&] {
                       sqlite3_stmt *st = nullptr;
                       sqlite3_prepare_v2(db, "SELECT * FROM Empleados WHERE CUIL = ?", -1, &st, nullptr);
                       for (const QString &c : cuiles) {
                         const QByteArray u = c.toUtf8();
                         sqlite3_bind_text(st, 1, u.constData(), u.size(), SQLITE_TRANSIENT);
                         if (sqlite3_step(st) == SQLITE_ROW) (void)sqlite3_column_double(st, 40);
                         sqlite3_reset(st);
                       }
                       sqlite3_finalize(st);
                     },
                     [&] {
                       for (const QString &c : cuiles) {
                         rs.MoveFirst();
                         if (rs.Find(Condicion{"CUIL", "=", c})) (void)rs.Value(40);
                       }
                     },
                     {}, [&] { rs.SetSort(""); }));

  // 1,000 bookmarks kept, then each visited.
  std::vector<qint64> marcas;
  for (rs.MoveFirst(); !rs.Eof(); rs.Move(std::max(1, filas / 1000))) marcas.push_back(rs.Bookmark());
  r.push_back(Turnos("marcadores", kObjetivo,
                     [&] {
                       sqlite3_stmt *st = nullptr;
                       sqlite3_prepare_v2(db, "SELECT * FROM Empleados WHERE rowid = ?", -1, &st, nullptr);
                       for (qint64 m : marcas) {
                         sqlite3_bind_int64(st, 1, m);
                         if (sqlite3_step(st) == SQLITE_ROW) (void)sqlite3_column_double(st, 40);
                         sqlite3_reset(st);
                       }
                       sqlite3_finalize(st);
                     },
                     [&] {
                       for (qint64 m : marcas) {
                         rs.SetBookmark(m);
                         (void)rs.Value(40);
                       }
                     },
                     {}, [&] { rs.SetSort(""); }));

  // 5,000 rows changed and written back: the baseline adds one to column
  // 34 of each, found by its key and that column's value; the recordset to
  // column 35 (a column of its own: its rows keep what they read).
  const int cambios = std::min(5000, filas);
  std::vector<double> col34;
  for (int i = 0; i < cambios; ++i) col34.push_back(base[size_t(i)][34].toDouble());
  long cambiadas = 0;
  r.push_back(Turnos("modificar 5000", kObjetivo,
                     [&] {
                       Sql(db, "BEGIN IMMEDIATE");
                       sqlite3_stmt *st = nullptr;
                       sqlite3_prepare_v2(db, "UPDATE Empleados SET RemuneracionTotal = ?1 WHERE CUIT = ?2 AND "
                                              "Periodo = ?3 AND Secuencia = ?4 AND CUIL = ?5 AND "
                                              "RemuneracionTotal IS ?6",
                                          -1, &st, nullptr);
                       for (int i = 0; i < cambios; ++i) {
                         const auto &f = base[size_t(i)];
                         sqlite3_bind_double(st, 1, col34[size_t(i)] + 1);
                         for (int k = 0; k < 4; ++k) Enlazar(st, k + 2, f[size_t(k)]);
                         sqlite3_bind_double(st, 6, col34[size_t(i)]);
                         sqlite3_step(st);
                         cambiadas += sqlite3_changes(db);
                         sqlite3_reset(st);
                       }
                       sqlite3_finalize(st);
                       Sql(db, "COMMIT");
                       for (double &x : col34) x += 1;
                     },
                     [&] {
                       s.ReconectarRs(rs);
                       int i = 0;
                       for (rs.MoveFirst(); i < cambios; rs.MoveNext(), ++i)
                         rs.SetValue(35, rs.Value(35).toDouble() + 1);
                       rs.UpdateBatch();
                     }));
  if (cambiadas != long(cambios) * kRondas)
    std::printf("aviso: la base cambió %ld filas de %ld\n", cambiadas, long(cambios) * kRondas);

  // Every row inserted into an empty table.
  SvrDatos sv;
  sv.cConexion = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + vacia;
  Recordset nuevas;
  r.push_back(Turnos("insertar todas", kObjetivo,
                     [&] {
                       Sql(dbVacia, "BEGIN IMMEDIATE");
                       sqlite3_stmt *st = nullptr;
                       sqlite3_prepare_v2(dbVacia, Insertar().toUtf8().constData(), -1, &st, nullptr);
                       for (const auto &f : base) {
                         for (size_t c = 0; c < f.size(); ++c) Enlazar(st, int(c + 1), f[c]);
                         sqlite3_step(st);
                         sqlite3_reset(st);
                       }
                       sqlite3_finalize(st);
                       Sql(dbVacia, "COMMIT");
                     },
                     [&] {
                       sv.ReconectarRs(nuevas);
                       for (const auto &f : base) {
                         nuevas.AddNew();
                         for (size_t c = 0; c < f.size(); ++c) nuevas.SetValue(int(c), f[c]);
                       }
                       nuevas.UpdateBatch();
                     },
                     [&] { Sql(dbVacia, "DELETE FROM Empleados"); },
                     [&] {
                       Sql(dbVacia, "DELETE FROM Empleados");
                       nuevas = Recordset();
                       nuevas = sv.ObtenerRecordset("SELECT * FROM Empleados", false, adCmdText);
                     }));

  // A sorted clone read after each of 1,000 new rows.
  rs.SetSort("");
  Recordset clon = rs.Clone();
  clon.SetSort("Nombre");
  r.push_back(Turnos("clon tras 1000 altas", kObjetivo,
                     [&] {
                       sqlite3_stmt *ins = nullptr, *sel = nullptr;
                       sqlite3_prepare_v2(db, "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) "
                                              "VALUES ('30-10000001-2', '2024/05', 1, ?, ?)", -1, &ins, nullptr);
                       sqlite3_prepare_v2(db, "SELECT Nombre FROM Empleados ORDER BY Nombre LIMIT 1", -1, &sel,
                                          nullptr);
                       Sql(db, "BEGIN");
                       // The engine keeps the order with an index (made inside the
                       // timing: the recordset's clone gets nothing ready either).
                       Sql(db, "CREATE INDEX Orden_Nombre ON Empleados (Nombre)");
                       for (int i = 0; i < 1000; ++i) {
                         Enlazar(ins, 1, QString("27-%1-9").arg(i, 8, 10, QChar('0')));
                         Enlazar(ins, 2, QString("Alta %1").arg(i));
                         sqlite3_step(ins);
                         sqlite3_reset(ins);
                         sqlite3_step(sel);
                         sqlite3_reset(sel);
                       }
                       Sql(db, "ROLLBACK");
                       sqlite3_finalize(ins);
                       sqlite3_finalize(sel);
                     },
                     [&] {
                       for (int i = 0; i < 1000; ++i) {
                         rs.AddNew();
                         rs.SetValue(3, QString("27-%1-9").arg(i, 8, 10, QChar('0')));
                         rs.SetValue(6, QString("Alta %1").arg(i));
                         rs.Update();
                         clon.MoveFirst();
                         (void)clon.Value(6);
                       }
                     },
                     {},
                     [&] {
                       if (rs.PendingCount() > 0) rs.CancelBatch();
                       clon.MoveFirst();
                     }));
  rs.CancelBatch();
  sqlite3_close(db);
  sqlite3_close(dbVacia);
  return r;
}

// The memory the file of `filas` rows (written by Medir) takes held either
// way.
QPair<double, double> Memoria(int filas, const QString &carpeta) {
  const QString ruta = carpeta + QString("/emp%1.mdb").arg(filas);
  // Memory either side kept for reuse goes back first: each side is charged
  // all the pages it takes.
  SoltarMemoriaGuardada();
  malloc_trim(0);
  const long antes = RssKb();
  double base, capa;
  {
    sqlite3 *db = Abrir(ruta);
    Filas f = LeerBase(db, "SELECT * FROM Empleados");
    sqlite3_close(db);
    base = (RssKb() - antes) / 1024.0;
  }
  SoltarMemoriaGuardada();
  malloc_trim(0);
  const long antes2 = RssKb();
  {
    SvrDatos s;
    s.cConexion = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ruta;
    Recordset rs = s.ObtenerRecordset("SELECT * FROM Empleados", true, adCmdText);
    capa = (RssKb() - antes2) / 1024.0;
  }
  return {base, capa};
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each line as soon as it is measured
  RegistrarIntercalacionGlobal();
  const QString plantilla = QDir(QCoreApplication::applicationDirPath()).filePath("DBTarvine.mdb");
  if (!QFile::exists(plantilla)) {
    std::fprintf(stderr, "falta %s\n", qPrintable(plantilla));
    return 1;
  }
  {
    SvrDatos s;
    s.cConexion = "Provider=Microsoft.Jet.OLEDB.4.0;Mode=Read;Data Source=" + plantilla;
    Recordset c = s.ObtenerRecordset("SELECT * FROM Empleados WHERE 0 = 1", true, adCmdText);
    for (int i = 0; i < c.FieldCount(); ++i) g_columnas.append({c.FieldDef(i).Name, c.FieldDef(i).Type});
  }
  QTemporaryDir dir;
  double peor = 0;
  std::printf("Empleados (%d columnas): recordset contra la interfaz C del motor, misma tarea; "
              "mediana de %d rondas alternadas; carga de la máquina: %s\n",
              int(g_columnas.size()), kRondas, qPrintable(Carga()));
  std::printf("%-22s %8s %12s %12s %8s %9s\n", "operación", "filas", "base (ms)", "capa (ms)", "razón",
              "objetivo");
  // The sizes can be given on the command line (for a quick look).
  // Memory is measured at the middle size, the cost of one call compared
  // between the largest and the smallest.
  const int chico = bench::Tamano(10000), medio = bench::Tamano(50000), grande = bench::Tamano(200000);
  std::vector<int> tamanios{chico, medio, grande};
  if (argc > 1) {
    tamanios.clear();
    for (int i = 1; i < argc; ++i) tamanios.push_back(std::atoi(argv[i]));
  }
  std::vector<Tamanio> medidos;
  medidos.reserve(tamanios.size());
  for (int filas : tamanios) {
    medidos.emplace_back();
    medidos.back().filas = filas;
    for (const Resultado &x : Medir(medidos.back(), plantilla, dir.path())) {
      peor = std::max(peor, x.razon / x.objetivo);
      std::printf("%-22s %8d %12.1f %12.1f %8.2f %9.1f\n", x.operacion, filas, x.base, x.capa, x.razon,
                  x.objetivo);
    }
  }
  std::map<int, Escala> escalas = MedirEscalas(medidos);
  if (std::find(tamanios.begin(), tamanios.end(), medio) != tamanios.end()) {
    const auto [memBase, memCapa] = Memoria(medio, dir.path());
    const double razonMem = memCapa / std::max(memBase, 0.001);
    peor = std::max(peor, razonMem / kObjetivoMemoria);
    std::printf("memoria con %d filas: base %.1f MB, recordset %.1f MB, razón %.2f (objetivo %.1f)\n", medio,
                memBase, memCapa, razonMem, kObjetivoMemoria);
  }
  std::printf("\ncosto de una llamada (microsegundos)\n%-34s %8s %10s\n", "llamada", "filas", "us");
  const struct {
    const char *nombre;
    double Escala::*campo;
  } llamadas[] = {{"búsqueda tras una edición", &Escala::busqueda},
                  {"una fila grabada", &Escala::grabacion},
                  {"un movimiento a un marcador", &Escala::marcador}};
  for (const auto &l : llamadas)
    for (const auto &[filas, e] : escalas) std::printf("%-34s %8d %10.2f\n", l.nombre, filas, e.*l.campo);
  if (escalas.count(chico) && escalas.count(grande)) {
    for (const auto &l : llamadas) {
      const double razon = escalas[grande].*l.campo / std::max(escalas[chico].*l.campo, 1e-6);
      peor = std::max(peor, razon / kObjetivoEscala);
      std::printf("%-34s %d contra %d: razón %.2f (objetivo %.1f)\n", l.nombre, grande, chico, razon,
                  kObjetivoEscala);
    }
  }
  std::printf("razón máxima: la mayor de las razones dividida por su objetivo\n");
  std::printf("resultado: bench_datos_empleados razón máxima %.2f (objetivo <= 1): %s\n", peor,
              peor <= 1.0 ? "cumple" : "no cumple");
  return 0;
}
