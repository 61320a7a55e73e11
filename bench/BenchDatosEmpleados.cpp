// The data layer over the real roster table (Empleados, 90 columns) at
// 10,000, 50,000 and 200,000 rows: each operation through the recordsets
// against the engine's own C interface doing the same work, in the same run.
// Prints one table with the ratio of each operation to its baseline, the
// memory of 50,000 rows held either way, the cost of one call (a find after
// an edit, one saved row, one bookmark move) at each size, which must not
// grow with the rows, and the closing line.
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

// Fills `filas` rows with the engine's interface.
void Llenar(sqlite3 *db, int filas) {
  Sql(db, "BEGIN");
  sqlite3_stmt *st = nullptr;
  sqlite3_prepare_v2(db, Insertar().toUtf8().constData(), -1, &st, nullptr);
  for (int r = 0; r < filas; ++r) {
    for (int c = 0; c < g_columnas.size(); ++c) Enlazar(st, c + 1, Valor(r, c));
    sqlite3_step(st);
    sqlite3_reset(st);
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

// The best of three runs of an operation that leaves nothing changed.
double Mejor(const std::function<void()> &f) {
  double m = 1e300;
  for (int i = 0; i < 3; ++i) m = std::min(m, Ms(f));
  return m;
}

long RssKb() {
  QFile f("/proc/self/status");
  f.open(QIODevice::ReadOnly);
  for (const QByteArray &l : f.readAll().split('\n'))
    if (l.startsWith("VmRSS:")) return l.mid(6).trimmed().split(' ').first().toLong();
  return 0;
}

struct Resultado {
  const char *operacion;
  double base, capa, objetivo;
};

// Each operation at most this many times its baseline; memory at most
// kObjetivoMemoria times; one call at 200,000 rows at most kObjetivoEscala
// times its cost at 10,000.
constexpr double kObjetivo = 1.5;
constexpr double kObjetivoMemoria = 1.1;
constexpr double kObjetivoEscala = 1.5;

// The cost of one call, in microseconds.
struct Escala {
  double busqueda = 0, grabacion = 0, marcador = 0;
};

// The median of `veces` timings of `f`, divided by `llamadas` per timing.
double PorLlamada(int veces, int llamadas, const std::function<void()> &f) {
  std::vector<double> t;
  for (int i = 0; i < veces; ++i) t.push_back(Ms(f) * 1000.0 / llamadas);
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// One call of each kind on a recordset of `filas` rows read from the file:
// a find by CUIL right after an edit (of a name and of the CUIL itself),
// one changed row written back, one move to a kept bookmark.
Escala MedirEscala(SvrDatos &s, Recordset &rs, int filas) {
  Escala e;
  s.ReconectarRs(rs);
  std::vector<QString> cuiles;
  for (int i = 0; i < 100; ++i) cuiles.push_back(Valor(int((qint64(i) * 7919) % filas), 3).toString());
  int vuelta = 0;
  e.busqueda = PorLlamada(9, int(cuiles.size()), [&] {
    for (const QString &c : cuiles) {
      rs.SetValue(6, QString("Editado %1").arg(++vuelta));
      rs.SetValue(3, rs.Value(3));
      if (!rs.Find(Condicion{"CUIL", "=", c}, 0, adSearchForward, 1)) std::printf("aviso: no se encontró %s\n", qPrintable(c));
    }
  });
  rs.CancelBatch();
  e.grabacion = PorLlamada(15, 1, [&] {
    rs.MoveLast();
    rs.SetValue(35, rs.Value(35).toDouble() + 1);
    rs.UpdateBatch();
  });
  std::vector<qint64> marcas;
  for (rs.MoveFirst(); !rs.Eof(); rs.Move(std::max(1, filas / 1000))) marcas.push_back(rs.Bookmark());
  e.marcador = PorLlamada(9, 100 * int(marcas.size()), [&] {
    for (int k = 0; k < 100; ++k)
      for (qint64 m : marcas) rs.SetBookmark(m);
  });
  return e;
}

std::vector<Resultado> Medir(Escala *escala, const QString &plantilla, const QString &carpeta, int filas) {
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
  Llenar(db, filas);
  sqlite3 *dbVacia = Abrir(vacia);
  Sql(dbVacia, "DELETE FROM Empleados");

  SvrDatos s;
  s.cConexion = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ruta;
  std::vector<Resultado> r;
  const char *todo = "SELECT * FROM Empleados";
  Filas base;
  Recordset rs;
  r.push_back({"lectura", Mejor([&] { base = Filas(); base = LeerBase(db, todo); }),
               Mejor([&] {
                 rs = Recordset();
                 rs = s.ObtenerRecordset(todo, false, adCmdText);
               }),
               kObjetivo});

  // Filter: women with a wage over a figure.
  const char *filtroSql = "SELECT * FROM Empleados WHERE Sexo = 'T5' OR RemuneracionTotal > 1000";
  long nBase = 0, nCapa = 0;
  r.push_back({"filtro", Mejor([&] { nBase = long(LeerBase(db, filtroSql).size()); }), Mejor([&] {
                 rs.SetFilter("Sexo = 'T5' OR RemuneracionTotal > 1000");
                 nCapa = rs.RecordCount();
               }),
               kObjetivo});
  if (nBase != nCapa) std::printf("aviso: el filtro da %ld y %ld filas\n", nBase, nCapa);
  rs.ClearFilter();

  r.push_back({"orden", Mejor([&] { LeerBase(db, "SELECT * FROM Empleados ORDER BY Nombre"); }),
               Mejor([&] {
                 rs.SetSort("");
                 rs.SetSort("Nombre");
                 rs.MoveFirst();
               }),
               kObjetivo});
  rs.SetSort("");

  // 200 finds by CUIL, spread over the list.
  std::vector<QString> cuiles;
  for (int i = 0; i < 200; ++i) cuiles.push_back(Valor(int((qint64(i) * 7919) % filas), 3).toString());
  r.push_back({"200 búsquedas", Mejor([&] {
                 sqlite3_stmt *st = nullptr;
                 sqlite3_prepare_v2(db, "SELECT * FROM Empleados WHERE CUIL = ?", -1, &st, nullptr);
                 for (const QString &c : cuiles) {
                   const QByteArray u = c.toUtf8();
                   sqlite3_bind_text(st, 1, u.constData(), u.size(), SQLITE_TRANSIENT);
                   if (sqlite3_step(st) == SQLITE_ROW) (void)sqlite3_column_double(st, 40);
                   sqlite3_reset(st);
                 }
                 sqlite3_finalize(st);
               }),
               Ms([&] {  // once: the first find builds the field's index
                 for (const QString &c : cuiles) {
                   rs.MoveFirst();
                   if (rs.Find(Condicion{"CUIL", "=", c})) (void)rs.Value(40);
                 }
               }),
               kObjetivo});

  // 1,000 bookmarks kept, then each visited.
  std::vector<qint64> marcas;
  for (rs.MoveFirst(); !rs.Eof(); rs.Move(std::max(1, filas / 1000))) marcas.push_back(rs.Bookmark());
  r.push_back({"marcadores", Mejor([&] {
                 sqlite3_stmt *st = nullptr;
                 sqlite3_prepare_v2(db, "SELECT * FROM Empleados WHERE rowid = ?", -1, &st, nullptr);
                 for (qint64 m : marcas) {
                   sqlite3_bind_int64(st, 1, m);
                   if (sqlite3_step(st) == SQLITE_ROW) (void)sqlite3_column_double(st, 40);
                   sqlite3_reset(st);
                 }
                 sqlite3_finalize(st);
               }),
               Ms([&] {
                 for (qint64 m : marcas) {
                   rs.SetBookmark(m);
                   (void)rs.Value(40);
                 }
               }),
               kObjetivo});

  *escala = MedirEscala(s, rs, filas);

  // 5,000 rows changed and written back.
  const int cambios = std::min(5000, filas);
  r.push_back({"modificar 5000", Ms([&] {
                 Sql(db, "BEGIN IMMEDIATE");
                 sqlite3_stmt *st = nullptr;
                 sqlite3_prepare_v2(db, "UPDATE Empleados SET RemuneracionTotal = ?1 WHERE CUIT = ?2 AND "
                                        "Periodo = ?3 AND Secuencia = ?4 AND CUIL = ?5 AND RemuneracionTotal IS ?6",
                                    -1, &st, nullptr);
                 for (int i = 0; i < cambios; ++i) {
                   const auto &f = base[size_t(i)];
                   sqlite3_bind_double(st, 1, f[34].toDouble() + 1);
                   for (int k = 0; k < 4; ++k) Enlazar(st, k + 2, f[size_t(k)]);
                   Enlazar(st, 6, f[34]);
                   sqlite3_step(st);
                   sqlite3_reset(st);
                 }
                 sqlite3_finalize(st);
                 Sql(db, "COMMIT");
               }),
               Ms([&] {
                 s.ReconectarRs(rs);
                 int i = 0;
                 for (rs.MoveFirst(); i < cambios; rs.MoveNext(), ++i)
                   rs.SetValue(35, rs.Value(35).toDouble() + 1);  // the baseline changed 34
                 rs.UpdateBatch();
               }),
               kObjetivo});

  // Every row inserted into an empty table.
  SvrDatos sv;
  sv.cConexion = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + vacia;
  Recordset nuevas = sv.ObtenerRecordset("SELECT * FROM Empleados", false, adCmdText);
  r.push_back({"insertar todas", Ms([&] {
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
               }),
               (Sql(dbVacia, "DELETE FROM Empleados"), 0.0) + Ms([&] {
                 sv.ReconectarRs(nuevas);
                 for (const auto &f : base) {
                   nuevas.AddNew();
                   for (size_t c = 0; c < f.size(); ++c) nuevas.SetValue(int(c), f[c]);
                 }
                 nuevas.UpdateBatch();
               }),
               kObjetivo});

  // A sorted clone read after each of 1,000 new rows.
  rs.SetSort("");
  Recordset clon = rs.Clone();
  clon.SetSort("Nombre");
  r.push_back({"clon tras 1000 altas", Ms([&] {
                 sqlite3_stmt *ins = nullptr, *sel = nullptr;
                 sqlite3_prepare_v2(db, "INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre) "
                                        "VALUES ('30-10000001-2', '2024/05', 1, ?, ?)", -1, &ins, nullptr);
                 sqlite3_prepare_v2(db, "SELECT Nombre FROM Empleados ORDER BY Nombre LIMIT 1", -1, &sel, nullptr);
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
               }),
               Ms([&] {
                 for (int i = 0; i < 1000; ++i) {
                   rs.AddNew();
                   rs.SetValue(3, QString("27-%1-9").arg(i, 8, 10, QChar('0')));
                   rs.SetValue(6, QString("Alta %1").arg(i));
                   rs.Update();
                   clon.MoveFirst();
                   (void)clon.Value(6);
                 }
               }),
               kObjetivo});
  rs.CancelBatch();
  sqlite3_close(db);
  sqlite3_close(dbVacia);
  return r;
}

// The memory 50,000 rows take held either way.
QPair<double, double> Memoria(const QString &plantilla, const QString &carpeta) {
  const QString ruta = carpeta + "/emp50000.mdb";
  malloc_trim(0);
  const long antes = RssKb();
  double base, capa;
  {
    sqlite3 *db = Abrir(ruta);
    Filas f = LeerBase(db, "SELECT * FROM Empleados");
    sqlite3_close(db);
    base = (RssKb() - antes) / 1024.0;
  }
  malloc_trim(0);
  const long antes2 = RssKb();
  {
    SvrDatos s;
    s.cConexion = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + ruta;
    Recordset rs = s.ObtenerRecordset("SELECT * FROM Empleados", true, adCmdText);
    capa = (RssKb() - antes2) / 1024.0;
  }
  Q_UNUSED(plantilla);
  return {base, capa};
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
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
  std::printf("Empleados (%d columnas): recordset contra la interfaz C del motor, misma tarea\n",
              int(g_columnas.size()));
  std::printf("%-22s %8s %12s %12s %8s %9s\n", "operación", "filas", "base (ms)", "capa (ms)", "razón",
              "objetivo");
  // The sizes can be given on the command line (for a quick look).
  std::vector<int> tamanios{10000, 50000, 200000};
  if (argc > 1) {
    tamanios.clear();
    for (int i = 1; i < argc; ++i) tamanios.push_back(std::atoi(argv[i]));
  }
  std::map<int, Escala> escalas;
  for (int filas : tamanios) {
    for (const Resultado &x : Medir(&escalas[filas], plantilla, dir.path(), filas)) {
      const double razon = x.capa / std::max(x.base, 0.001);
      peor = std::max(peor, razon / x.objetivo);
      std::printf("%-22s %8d %12.1f %12.1f %8.2f %9.1f\n", x.operacion, filas, x.base, x.capa, razon,
                  x.objetivo);
    }
  }
  if (std::find(tamanios.begin(), tamanios.end(), 50000) != tamanios.end()) {
    const auto [memBase, memCapa] = Memoria(plantilla, dir.path());
    const double razonMem = memCapa / std::max(memBase, 0.001);
    peor = std::max(peor, razonMem / kObjetivoMemoria);
    std::printf("memoria con 50000 filas: base %.1f MB, recordset %.1f MB, razón %.2f (objetivo %.1f)\n",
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
  if (escalas.count(10000) && escalas.count(200000)) {
    for (const auto &l : llamadas) {
      const double razon = escalas[200000].*l.campo / std::max(escalas[10000].*l.campo, 1e-6);
      peor = std::max(peor, razon / kObjetivoEscala);
      std::printf("%-34s 200000 contra 10000: razón %.2f (objetivo %.1f)\n", l.nombre, razon, kObjetivoEscala);
    }
  }
  std::printf("razón máxima: la mayor de las razones dividida por su objetivo\n");
  std::printf("resultado: bench_datos_empleados razón máxima %.2f (objetivo <= 1): %s\n", peor,
              peor <= 1.0 ? "cumple" : "no cumple");
  return 0;
}
