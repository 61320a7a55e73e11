// construir_bd: builds one of the database files that ship with the program
// from SQL scripts and CSV tables.
//
//   construir_bd <archivo de salida> <entrada>...
//
// Each input is taken in the order given, all inside one transaction:
//   - a file ending in ".csv" is loaded into a temporary table named
//     "csv_" + the file name without its extension ("-" becomes "_"); the
//     first line names the columns, every value is stored as text exactly as
//     written (codes keep their leading zeros), fields are separated by ";";
//   - any other file is an SQL script whose statements run one by one.
// Temporary tables vanish when the file is closed, so the scripts use them to
// seed the real tables.
//
// When the database keeps stored queries (table SysConsultas), the text of
// every one is compiled against the finished schema before the transaction
// commits, so a query that names a missing table or column fails the build.
//
// The database is written to "<salida>.tmp" and renamed over the output only
// when every statement succeeded; on any error the tool names the file, the
// line and the engine's message, leaves the previous output untouched and
// exits with status 1. The file is left in rollback-journal mode DELETE, so
// the database is always one single file, readable and writable by its owner
// only (mode 0600).
//
// Every connection registers the program's Spanish collation "ES", which the
// name and address columns declare.
//
//   construir_bd --objetos <base> <cabecera>
//
// writes the C++ header that lists the triggers, views and indexes of a
// built database with their SQL exactly as the file stores it (the objects
// the program accepts in its database, core/BaseDelPrograma.h).
#include "platform/db/Intercalacion.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct ErrorConstruccion : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string LeerArchivo(const fs::path &ruta) {
  std::ifstream in(ruta, std::ios::binary);
  if (!in) throw ErrorConstruccion("no se puede leer " + ruta.string());
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string texto = ss.str();
  if (texto.size() >= 3 && static_cast<unsigned char>(texto[0]) == 0xEF &&
      static_cast<unsigned char>(texto[1]) == 0xBB && static_cast<unsigned char>(texto[2]) == 0xBF)
    texto.erase(0, 3);  // UTF-8 byte order mark
  return texto;
}

std::string Minusculas(std::string s) {
  for (char &c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

std::string ComillasIdentificador(const std::string &nombre) {
  std::string r = "\"";
  for (char c : nombre) {
    if (c == '"') r += '"';
    r += c;
  }
  return r + "\"";
}

class Base {
 public:
  explicit Base(const fs::path &ruta) {
    if (sqlite3_open_v2(ruta.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
      std::string msg = db_ ? sqlite3_errmsg(db_) : "sin memoria";
      sqlite3_close(db_);
      db_ = nullptr;
      throw ErrorConstruccion("no se puede crear " + ruta.string() + ": " + msg);
    }
  }
  ~Base() { sqlite3_close(db_); }
  Base(const Base &) = delete;
  Base &operator=(const Base &) = delete;

  void Ejecutar(const std::string &sql, const std::string &donde) {
    char *err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : sqlite3_errmsg(db_);
      sqlite3_free(err);
      throw ErrorConstruccion(donde + ": " + msg);
    }
  }

  // Runs every statement of a script, reporting the line where a failing
  // statement begins.
  void EjecutarScript(const std::string &texto, const std::string &archivo) {
    const char *inicio = texto.c_str();
    const char *p = inicio;
    while (*p) {
      const char *resto = nullptr;
      sqlite3_stmt *st = nullptr;
      int rc = sqlite3_prepare_v2(db_, p, -1, &st, &resto);
      if (rc != SQLITE_OK) throw ErrorConstruccion(Lugar(archivo, inicio, p) + ": " + sqlite3_errmsg(db_));
      if (!st) {  // only blanks or comments left
        p = resto;
        continue;
      }
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      }
      if (rc != SQLITE_DONE) {
        std::string msg = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        throw ErrorConstruccion(Lugar(archivo, inicio, p) + ": " + msg);
      }
      sqlite3_finalize(st);
      p = resto;
    }
  }

  // Compiles the SQL of every stored query without running it.
  void VerificarConsultas() {
    sqlite3_stmt *hay = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'SysConsultas'",
                           -1, &hay, nullptr) != SQLITE_OK)
      throw ErrorConstruccion(std::string("SysConsultas: ") + sqlite3_errmsg(db_));
    bool existe = sqlite3_step(hay) == SQLITE_ROW;
    sqlite3_finalize(hay);
    if (!existe) return;

    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT Nombre, Sql FROM SysConsultas ORDER BY Nombre", -1, &st, nullptr) !=
        SQLITE_OK)
      throw ErrorConstruccion(std::string("SysConsultas: ") + sqlite3_errmsg(db_));
    std::vector<std::pair<std::string, std::string>> consultas;
    while (sqlite3_step(st) == SQLITE_ROW) {
      auto texto = [&](int i) {
        const unsigned char *t = sqlite3_column_text(st, i);
        return t ? std::string(reinterpret_cast<const char *>(t)) : std::string();
      };
      consultas.emplace_back(texto(0), texto(1));
    }
    sqlite3_finalize(st);
    for (const auto &[nombre, sql] : consultas) {
      sqlite3_stmt *q = nullptr;
      const char *resto = nullptr;
      if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &q, &resto) != SQLITE_OK)
        throw ErrorConstruccion("consulta " + nombre + ": " + sqlite3_errmsg(db_));
      if (!q) throw ErrorConstruccion("consulta " + nombre + ": sin sentencia");
      sqlite3_finalize(q);
      for (const char *c = resto; *c; ++c)
        if (*c != ' ' && *c != '\t' && *c != '\r' && *c != '\n' && *c != ';')
          throw ErrorConstruccion("consulta " + nombre + ": más de una sentencia");
    }
  }

  void CargarCsv(const fs::path &ruta) {
    std::string texto = LeerArchivo(ruta);
    std::vector<std::vector<std::string>> filas;
    std::istringstream in(texto);
    std::string linea;
    while (std::getline(in, linea)) {
      if (!linea.empty() && linea.back() == '\r') linea.pop_back();
      if (linea.empty()) continue;
      std::vector<std::string> campos;
      std::string::size_type desde = 0;
      for (;;) {
        auto hasta = linea.find(';', desde);
        campos.push_back(linea.substr(desde, hasta == std::string::npos ? std::string::npos : hasta - desde));
        if (hasta == std::string::npos) break;
        desde = hasta + 1;
      }
      filas.push_back(std::move(campos));
    }
    if (filas.empty()) throw ErrorConstruccion(ruta.string() + ": archivo vacío");

    std::string tabla = "csv_" + Minusculas(ruta.stem().string());
    for (char &c : tabla)
      if (c == '-' || c == ' ' || c == '.') c = '_';
    const auto &cabecera = filas.front();
    std::string ddl = "CREATE TEMP TABLE " + ComillasIdentificador(tabla) + " (orden INTEGER";
    std::string ins = "INSERT INTO " + ComillasIdentificador(tabla) + " VALUES (?";
    for (const auto &col : cabecera) {
      if (col.empty()) throw ErrorConstruccion(ruta.string() + ": columna sin nombre en la cabecera");
      ddl += ", " + ComillasIdentificador(col) + " TEXT";
      ins += ", ?";
    }
    Ejecutar(ddl + ")", ruta.string());

    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db_, (ins + ")").c_str(), -1, &st, nullptr) != SQLITE_OK)
      throw ErrorConstruccion(ruta.string() + ": " + sqlite3_errmsg(db_));
    for (std::size_t i = 1; i < filas.size(); ++i) {
      const auto &f = filas[i];
      if (f.size() != cabecera.size()) {
        sqlite3_finalize(st);
        throw ErrorConstruccion(ruta.string() + ":" + std::to_string(i + 1) + ": se esperaban " +
                                std::to_string(cabecera.size()) + " campos y hay " +
                                std::to_string(f.size()));
      }
      sqlite3_reset(st);
      sqlite3_bind_int64(st, 1, static_cast<sqlite3_int64>(i));  // file order
      for (std::size_t c = 0; c < f.size(); ++c)
        sqlite3_bind_text(st, static_cast<int>(c + 2), f[c].c_str(), static_cast<int>(f[c].size()),
                          SQLITE_TRANSIENT);
      if (sqlite3_step(st) != SQLITE_DONE) {
        std::string msg = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        throw ErrorConstruccion(ruta.string() + ":" + std::to_string(i + 1) + ": " + msg);
      }
    }
    sqlite3_finalize(st);
  }

 private:
  static std::string Lugar(const std::string &archivo, const char *inicio, const char *p) {
    // The statement starts at the first character that is not a blank or a
    // comment; report that line.
    const char *q = p;
    for (;;) {
      while (*q == ' ' || *q == '\t' || *q == '\r' || *q == '\n') ++q;
      if (q[0] == '-' && q[1] == '-') {
        while (*q && *q != '\n') ++q;
        continue;
      }
      break;
    }
    int linea = 1;
    for (const char *c = inicio; c < q; ++c)
      if (*c == '\n') ++linea;
    return archivo + ":" + std::to_string(linea);
  }

  sqlite3 *db_ = nullptr;
};

void Construir(const fs::path &salida, const std::vector<fs::path> &entradas) {
  fs::path temporal = salida;
  temporal += ".tmp";
  std::error_code ec;
  fs::remove(temporal, ec);
  if (!salida.parent_path().empty()) fs::create_directories(salida.parent_path());
  {
    Base db(temporal);
    db.Ejecutar("PRAGMA journal_mode=DELETE", "journal_mode");
    db.Ejecutar("BEGIN", "BEGIN");
    for (const auto &e : entradas) {
      if (Minusculas(e.extension().string()) == ".csv")
        db.CargarCsv(e);
      else
        db.EjecutarScript(LeerArchivo(e), e.string());
    }
    db.VerificarConsultas();
    db.Ejecutar("COMMIT", "COMMIT");
    db.Ejecutar("VACUUM", "VACUUM");
  }
  fs::permissions(temporal, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
  fs::rename(temporal, salida);
}

// The triggers, views and indexes of `base` (those with SQL: the engine's
// own key indexes have none), ordered by type and name, as a header of
// basedatos::ObjetoEntregado rows.
void EscribirObjetos(const fs::path &base, const fs::path &cabecera) {
  sqlite3 *db = nullptr;
  if (sqlite3_open_v2(base.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    const std::string msg = db ? sqlite3_errmsg(db) : "sin memoria";
    sqlite3_close(db);
    throw ErrorConstruccion("no se puede abrir " + base.string() + ": " + msg);
  }
  sqlite3_stmt *st = nullptr;
  if (sqlite3_prepare_v2(db,
                         "SELECT type, name, sql FROM sqlite_master WHERE type IN ('trigger', 'view', 'index') "
                         "AND sql IS NOT NULL ORDER BY type, name",
                         -1, &st, nullptr) != SQLITE_OK) {
    const std::string msg = sqlite3_errmsg(db);
    sqlite3_close(db);
    throw ErrorConstruccion(base.string() + ": " + msg);
  }
  std::vector<std::array<std::string, 3>> objetos;
  int rc;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::array<std::string, 3> o;
    for (int i = 0; i < 3; ++i) o[i] = reinterpret_cast<const char *>(sqlite3_column_text(st, i));
    objetos.push_back(std::move(o));
  }
  sqlite3_finalize(st);
  const std::string msg = sqlite3_errmsg(db);
  sqlite3_close(db);
  if (rc != SQLITE_DONE) throw ErrorConstruccion(base.string() + ": " + msg);
  std::ostringstream h;
  h << "// Generated at build time from the shipped database built from db/; do not edit.\n"
       "#pragma once\n\n"
       "namespace basedatos {\n\n"
       "struct ObjetoEntregado {\n"
       "  const char *tipo;\n"
       "  const char *nombre;\n"
       "  const char *sql;\n"
       "};\n\n"
       "inline constexpr ObjetoEntregado kObjetosEntregados[] = {\n";
  for (const auto &o : objetos) {
    h << "    {";
    for (int i = 0; i < 3; ++i) {
      if (o[i].find(")SQL\"") != std::string::npos)
        throw ErrorConstruccion(base.string() + ": el objeto " + o[1] + " no se puede citar");
      h << (i ? ", " : "") << "R\"SQL(" << o[i] << ")SQL\"";
    }
    h << "},\n";
  }
  h << "};\n\n}  // namespace basedatos\n";
  fs::path temporal = cabecera;
  temporal += ".tmp";
  if (!cabecera.parent_path().empty()) fs::create_directories(cabecera.parent_path());
  {
    std::ofstream out(temporal, std::ios::binary | std::ios::trunc);
    out << h.str();
    if (!out.flush()) throw ErrorConstruccion("no se puede escribir " + temporal.string());
  }
  fs::rename(temporal, cabecera);
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 4 && std::string(argv[1]) == "--objetos") {
    try {
      EscribirObjetos(argv[2], argv[3]);
    } catch (const std::exception &ex) {
      std::cerr << "construir_bd: " << argv[3] << ": " << ex.what() << "\n";
      return 1;
    }
    return 0;
  }
  if (argc < 3) {
    std::cerr << "uso: construir_bd <archivo de salida> <script.sql|tabla.csv>...\n"
                 "     construir_bd --objetos <base> <cabecera>\n";
    return 2;
  }
  fs::path salida = argv[1];
  std::vector<fs::path> entradas(argv + 2, argv + argc);
  umask(077);  // the shipped files are their owner's alone
  db::RegistrarIntercalacionGlobal();
  try {
    Construir(salida, entradas);
  } catch (const std::exception &ex) {
    std::error_code ec;
    fs::path temporal = salida;
    temporal += ".tmp";
    fs::remove(temporal, ec);
    std::cerr << "construir_bd: " << salida.string() << ": " << ex.what() << "\n";
    return 1;
  }
  return 0;
}
