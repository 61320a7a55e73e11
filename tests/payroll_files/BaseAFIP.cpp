/*
 * Prepares each tax agency file test on the program folder's database, which must already exist.
 * It points settings at a temporary folder, forces the dd/MM/yyyy short date, reconnects the data
 * server to that file and adds two companies. Only kEmpresa has ExportaAFIP set to 1. Helpers add
 * declarations and roster rows through `Sql`, read values back on separate connections, and build
 * 463-byte employee lines with `LineaSicoss`. `TerminarHijo` cleans up by hand for death-test
 * children, which end without destructors.
 */
#include "BaseAFIP.h"

#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "core/VerificaCR.h"
#include "platform/db/Conexion.h"
#include "platform/db/Recordset.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace prueba {

void BaseAFIP::SetUp() {
  base = carpeta.archivo("DBTarvine.mdb");
  ASSERT_TRUE(QFile::exists(base)) << "the program's database was not built";
  RegistroConfig::FijarCarpeta(config.ruta());
  OlvidarFormatoFechaCorta();
  // The format is forgotten first, so the check starts from no stored value.
  VerificaCR().EnsureShortDate("dd/MM/yyyy");
  gEntorno().Version = "001900000000";
  // Disconnects before the connection string changes, so the next use connects to this copy.
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = CadenaPara(base);
  Sql(QString("INSERT INTO Empresa (idEmpresa, Nombre, ExportaAFIP) VALUES ('%1', 'PEÑA SRL', 1);"
              "INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('%2', 'ESPECIAL SA');")
          .arg(kEmpresa, kEspecial));
  ui::prueba::Limpiar();
}

void BaseAFIP::TearDown() {
  gSvrDatos().Desconectar();
  RegistroConfig::FijarCarpeta(QString());
  OlvidarFormatoFechaCorta();
  ui::prueba::Limpiar();
}

void BaseAFIP::Sql(const QString &sql) { CrearBase(base, sql); }

QVariant BaseAFIP::EnBase(const QString &sql) {
  db::Conexion cx;
  cx.Open(CadenaPara(base));
  db::Comando c;
  c.ActiveConnection = &cx;
  c.CommandText = sql;
  db::Recordset r = c.Open();
  // Reads only the first column of the first row.
  return r.RecordCount() ? r.Value(0) : QVariant();
}

QStringList BaseAFIP::Nominas() {
  db::Conexion cx;
  cx.Open(CadenaPara(base));
  db::Comando c;
  c.ActiveConnection = &cx;
  // Orders by the full key, so two snapshots of the same rows compare equal line by line.
  c.CommandText = "SELECT * FROM Empleados ORDER BY CUIT, Periodo, Secuencia, CUIL";
  db::Recordset r = c.Open();
  QStringList filas;
  for (; !r.Eof(); r.MoveNext()) {
    QStringList valores;
    for (int i = 0; i < r.FieldCount(); ++i) valores << r.Value(i).toString();
    filas << valores.join('|');
  }
  return filas;
}

bool BaseAFIP::CrearHostiles(Hostiles &h) {
  // The folder gets the name TASIJP.TXT, so a path that looks like a file is a directory.
  h = {trabajo.archivo("cero.txt"), trabajo.archivo("tuberia.txt"), trabajo.archivo("enorme.txt"),
       trabajo.archivo("TASIJP.TXT")};
  QFile enorme(h.enorme);  // sparse: it takes no room on the disk
  // The chain stops at the first failure, leaving the later files unmade. The write checks for 463
  // bytes, the length of `LineaEmpleado`. `resize` to 1536 << 20 = 1,610,612,736 bytes then adds
  // zeros after that one line, with no line end.
  return QFile::link("/dev/zero", h.cero) && mkfifo(QFile::encodeName(h.tuberia).constData(), 0600) == 0 &&
         QDir().mkdir(h.carpeta) &&
         enorme.open(QIODevice::WriteOnly) && enorme.write(LineaEmpleado("20000000011", "UNO")) == 463 &&
         enorme.resize(qint64(1536) << 20);
}

void BaseAFIP::TerminarHijo(bool bien) {
  gSvrDatos().Desconectar();
  const CarpetaTemporal *carpetas[] = {&carpeta, &config, &trabajo};
  for (const CarpetaTemporal *c : carpetas) QDir(c->ruta()).removeRecursively();
  // `std::_Exit` runs no destructors, so the three folders are removed beforehand.
  std::_Exit(bien ? 0 : 1);
}

int BaseAFIP::Filas(const QString &periodo, int secuencia) {
  // Secuencia is pasted unquoted, as a number; `secuencia` defaults to 0.
  return EnBase(QString("SELECT COUNT(*) FROM Empleados WHERE CUIT = '%1' AND Periodo = '%2' AND "
                        "Secuencia = %3")
                    .arg(kEmpresa, periodo)
                    .arg(secuencia))
      .toInt();
}

void BaseAFIP::Declaracion(const QString &periodo, int secuencia, const QString &cuit) {
  // OR IGNORE lets a row that conflicts with a stored declaration be skipped instead of failing,
  // so repeated calls are allowed.
  Sql(QString("INSERT OR IGNORE INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES ('%1', '%2', %3);")
          .arg(cuit, periodo)
          .arg(secuencia));
}

void BaseAFIP::Empleado(const QString &periodo, int secuencia, const QString &cuil,
                        const QString &columnas, const QString &valores, const QString &cuit) {
  // Makes sure the parent declaration exists before the roster row.
  Declaracion(periodo, secuencia, cuit);
  // The extra columns and values are pasted raw as SQL, so text values must come quoted. The first
  // `arg` fills %1 to %3, then %4, then %5 and %6; an empty `columnas` or `valores` adds no
  // leading comma.
  Sql(QString("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL%1) VALUES ('%2', '%3', %4, "
              "'%5'%6);")
          .arg(columnas.isEmpty() ? QString() : ", " + columnas, cuit, periodo)
          .arg(secuencia)
          .arg(cuil, valores.isEmpty() ? QString() : ", " + valores));
}

QByteArray BaseAFIP::Contenido(const QString &ruta) {
  QFile f(ruta);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool BaseAFIP::Escribir(const QString &ruta, const QByteArray &contenido) {
  QFile f(ruta);
  return f.open(QIODevice::WriteOnly) && f.write(contenido) == contenido.size();
}

QByteArray LineaSicoss(int largo, const QList<QPair<int, QByteArray>> &campos) {
  QByteArray l(largo, ' ');
  // Texts keep their own length; `left(largo)` cuts anything past the line's width.
  for (const auto &[posicion, texto] : campos) l.replace(posicion - 1, texto.size(), texto);
  return l.left(largo);
}

QByteArray LineaEmpleado(const QByteArray &cuil11, const QByteArray &nombre,
                         const QByteArray &actividad, const QByteArray &total,
                         const QByteArray &zur, const QByteArray &os) {
  // Every field not listed stays blank; the line is 463 bytes.
  return LineaSicoss(463, {{1, cuil11},
                           {12, nombre},
                           {42, "F"},
                           {43, "00"},
                           {45, "01"},
                           {47, "01"},
                           {49, actividad},
                           {59, "008"},
                           {62, "104356"},
                           {68, "00"},
                           {70, total},
                           {112, "000000.00"},
                           {189, zur},
                           {213, os},
                           {225, "00"}});
}

}  // namespace prueba
