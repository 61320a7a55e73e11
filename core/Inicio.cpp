#include "Inicio.h"

#include "Actualizacion.h"
#include "Arranque.h"
#include "BaseDelPrograma.h"
#include "Entorno.h"
#include "Library.h"
#include "SvrDatos.h"
#include "VerificaCR.h"
#include "Version.h"
#include "platform/archivos/Pendientes.h"
#include "platform/db/Conexion.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/valores/Fechas.h"
#include "platform/valores/Numeros.h"
#include "platform/mensajes/Mensajes.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

using namespace db;

QString SufijoVersion;
quint8 gComprimir = 0;
quint8 gAutoBack = 0;

QString ClaveRegistroPrograma() {
  const QString id = gEntorno().idSistema.isEmpty() ? QString(kIdSistema) : gEntorno().idSistema;
  return "software\\Drakmor\\" + id;
}

QString LeerOpcion(const QString &nombre) {
  QString v;
  if (!gRegistroConfig().LeerValorRegistro(HKEY_LOCAL_MACHINE, ClaveRegistroPrograma(), nombre, v))
    return {};
  return v;
}

QUrl DireccionWeb(const QString &texto) {
  const QUrl url(texto.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return {};
  const QString esquema = url.scheme().toLower();
  if (esquema != "http" && esquema != "https") return {};
  return url;
}

QString ArchivoBaseDatos(const QString &carpeta) {
  static const QString nombre = "DBTarvine.mdb";
  const QDir dir(carpeta);
  if (QFileInfo(dir.filePath(nombre)).isFile()) return dir.filePath(nombre);
  const QStringList hay = dir.entryList(QDir::Files | QDir::Hidden);
  for (const QString &h : hay)
    if (h.compare(nombre, Qt::CaseInsensitive) == 0) return dir.filePath(h);
  return dir.filePath(nombre);
}

// A value of the connection string, quoted when it holds a separator.
static QString ValorCadena(const QString &v) {
  if (!v.contains(';') && !v.contains('\'') && !v.contains('"') && v.trimmed() == v) return v;
  return '\'' + QString(v).replace('\'', "''") + '\'';
}

QString CadenaConexionPrograma(const QString &carpeta, const QString &clave) {
  return "Provider=Microsoft.Jet.OLEDB.4.0;Persist Security Info=False;User ID=Admin;"
         "Data Source=" +
         ValorCadena(QDir::toNativeSeparators(ArchivoBaseDatos(carpeta))) +
         ";Mode=Share Deny None;Extended Properties=';COUNTRY=0;CP=1252;LANGID=0x0409';"
         "Locale Identifier=1033;Jet OLEDB:System database='';Jet OLEDB:Registry Path='';"
         "Jet OLEDB:Database Password=" +
         ValorCadena(clave) + ";Jet OLEDB:Global Partial Bulk Ops=2";
}

void ProbarConexion() {
  SvrDatos &svr = gSvrDatos();
  try {
    // A connection left open by an earlier run in this process would answer
    // for another file.
    svr.Desconectar();
    svr.cConexion = gEntorno().CadenaConexion;
    // The engine takes an empty file for an empty database and start-up
    // would then make tables in it: an empty file is no database.
    const QFileInfo archivo(LeerCadenaConexion(svr.cConexion).value("data source"));
    if (archivo.isFile() && archivo.size() == 0)
      throw DbError("El archivo está vacío: no es una base de datos.");
    svr.Conectar();
    svr.Desconectar();
  } catch (const DbError &) {
    svr.Desconectar();
    throw;
  }
}

QString MensajeSinConexion(const QString &archivo, const QString &motivo) {
  return QString(kMsgSinConexion) + "\n" + QDir::toNativeSeparators(archivo) + "\n" + motivo;
}

void DepurarDeclaraciones() {
  gSvrDatos().Ejecutar(
      "DELETE FROM DeclaracionesJuradas WHERE CUIT IS NULL OR Periodo IS NULL OR Secuencia IS NULL",
      adCmdText, QVariant(), true);
}

bool ExisteTabla(const QString &tabla) {
  // The connection of its own closes as it goes out of scope, on an error too.
  try {
    Conexion cx;
    cx.Open(gEntorno().CadenaConexion);
    Recordset rs = cx.OpenSchemaTables();
    const QString buscada = tabla.trimmed();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
      if (rs["TABLE_NAME"].toString().trimmed().compare(buscada, Qt::CaseInsensitive) == 0) return true;
    return false;
  } catch (const DbError &e) {
    ui::MsgBox(e.Description, ui::vbCritical);
    return false;
  }
}

// A day/month/year text as the database stores dates ("yyyy-MM-dd").
static QString FechaGuardada(const char *dma) {
  return fechas::LeerDiaMesAnioExacto(QString::fromLatin1(dma)).toString("yyyy-MM-dd");
}

bool CrearTablaInteres(const QString &sentencia) {
  // Statements already run stay done when a later one fails; the connection
  // closes as it goes out of scope.
  try {
    Conexion cx;
    cx.Open(gEntorno().CadenaConexion);
    cx.Execute(sentencia);
    for (const FilaInteres &f : kFilasInteres) {
      cx.Execute(QString("INSERT INTO Interes VALUES(%1,'%2','%3',%4,%5)")
                     .arg(f.Id)
                     .arg(FechaGuardada(f.FechaDesde), FechaGuardada(f.FechaHasta),
                          QString::fromLatin1(f.PorcentajeMensual),
                          QString::fromLatin1(f.PorcentajeDia)));
    }
    return true;
  } catch (const DbError &) {
    return false;
  }
}

void VerificarTablaInteres() {
  if (!ExisteTabla("Interes")) CrearTablaInteres(kCrearTablaInteres);
}

// Reads a flag value: 1 when it holds "1". When it cannot be read it is
// written with `omision`; the flag is 1 only when "1" was written.
static quint8 LeerBandera(const QString &clave, const QString &nombre, const QString &omision) {
  RegistroConfig &reg = gRegistroConfig();
  QString v;
  if (reg.LeerValorRegistro(HKEY_LOCAL_MACHINE, clave, nombre, v)) return v == "1" ? 1 : 0;
  if (reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, clave, nombre, omision) && omision == "1") return 1;
  return 0;
}

FinInicio Main(const QString &carpetaPrograma, const VentanasInicio &ventanas) {
  // 1. The revision suffix.
  SufijoVersion = "r3";

  // 2. The short-date format.
  {
    VerificaCR formato;
    if (!formato.LocalePush("dd/MM/yyyy"))
      ui::MsgBox(kMsgFormatoFecha, ui::vbExclamation | ui::vbOKOnly);

    // 3. The settings object.
    Entorno &e = gEntorno();
    e.idSistema = kIdSistema;
    e.BasedeDatos = "DBTARVINE";
    e.ClaveUsuarioBaseDatos = LeerOpcion(kOpcionClaveBase);
    e.UsuarioBaseDatos = "Admin";
    e.Version = SelloVersion();
    e.path = QDir::toNativeSeparators(carpetaPrograma);

    // 4. The connection string.
    e.CadenaConexion = CadenaConexionPrograma(carpetaPrograma, e.ClaveUsuarioBaseDatos);

    // The upkeep's work files left by a run that was killed or failed.
    LlamarLimpiarArchivosDeTrabajo(carpetaPrograma);
    // From now on, the safe write records its private names in the data
    // folder, for the next start to clear when this run is stopped.
    archivos::AnotarPendientesEn(carpetaPrograma);

    // 5. The connection test: without the database nothing else runs; nor
    // with a database that is not the program's, which is left untouched.
    const QString archivo = ArchivoBaseDatos(carpetaPrograma);
    try {
      ProbarConexion();
    } catch (const DbError &e) {
      ui::MsgBox(MensajeSinConexion(archivo, e.Description), ui::vbOKOnly);
      return FinInicio::SinConexion;
    }
    // A newer program's database is refused before anything here writes to
    // it (the clean-up of headers below, the upgrade chain).
    const QString masNueva = basedatos::MasNuevaQueElPrograma(archivo, "La base de datos");
    if (!masNueva.isEmpty()) {
      ui::MsgBox(masNueva, ui::vbCritical, actualizacion::kTituloActualizacion);
      return FinInicio::SinActualizacion;
    }
    try {
      basedatos::ComprobarBaseDelPrograma(archivo);
    } catch (const DbError &e) {
      ui::MsgBox(e.Description + " El programa termina sin modificarlo.", ui::vbCritical | ui::vbOKOnly);
      return FinInicio::BaseAjena;
    }
    // Code the file brought (a trigger, view or index that is not the
    // shipped schema's) goes before anything here writes to the file, which
    // would run it.
    try {
      Conexion cx;
      cx.Open(e.CadenaConexion);
      const QList<basedatos::ObjetoEsquema> quitados = basedatos::QuitarObjetosAjenos(cx);
      if (!quitados.isEmpty())
        ui::MsgBox(basedatos::MensajeObjetosQuitados(archivo, quitados), ui::vbExclamation | ui::vbOKOnly);
    } catch (const DbError &err) {
      ui::MsgBox("La base de datos " + QDir::toNativeSeparators(archivo) +
                     " tiene código que no es de este programa y no se pudo quitar: " + err.Description +
                     " El programa termina sin usarla.",
                 ui::vbCritical | ui::vbOKOnly);
      return FinInicio::BaseAjena;
    }

    // 6. The settings values.
    RegistroConfig &reg = gRegistroConfig();
    const QString clave = ClaveRegistroPrograma();
    reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, clave, "Version", numeros::CompletarCeros(e.Version, 12));
    reg.GrabarValorRegistro(HKEY_LOCAL_MACHINE, clave, "Path", "1");
    gComprimir = LeerBandera(clave, "Comprimir", "1");
    gAutoBack = LeerBandera(clave, "AutoBack", "0");
  }

  // The splash, before anything waits on the web service.
  if (ventanas.MostrarSplash) ventanas.MostrarSplash();

  // 7. A newer version of the program, told only when there is one; the
  // check runs on while start-up goes on.
  LlamarVerificarActualizacion(true);

  // 8. Declaration headers without a complete key go.
  try {
    DepurarDeclaraciones();
  } catch (const DbError &err) {
    ui::MsgBox(err.Description, ui::vbCritical);
  }

  // 9. One group of schema steps.
  if (!LlamarActualizarBaseDatos()) {
    if (ventanas.CerrarSplash) ventanas.CerrarSplash();
    return FinInicio::SinActualizacion;
  }

  // 10. The interest table, 11. its rows from the service (the refresh runs
  // on under the windows).
  VerificarTablaInteres();
  LlamarActualizarIntereses();

  // 12 and 13. The splash closes itself, then the main window.
  if (ventanas.MostrarPrincipal) ventanas.MostrarPrincipal();
  return FinInicio::Listo;
}

FinInicio Main(const QString &carpetaPrograma, const std::function<void()> &mostrarPrincipal) {
  VentanasInicio v;
  v.MostrarPrincipal = mostrarPrincipal;
  return Main(carpetaPrograma, v);
}
