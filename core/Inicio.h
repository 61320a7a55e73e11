// Start-up: the program's entry procedure Main and the program-wide values
// it sets.
//
// Main forces the short-date format, fills Entorno, builds the connection
// string of the program's database and proves that it opens and is a
// database of the program (basedatos::ComprobarBaseDelPrograma), removes
// any trigger, view or index the file carries that is not the shipped
// schema's before anything writes to it (with a notice naming them;
// basedatos::QuitarObjetosAjenos), keeps the
// program's settings values, shows the splash, starts asking the web service
// for a newer version, cleans and upgrades the database, makes sure the
// interest table exists and starts its refresh, and finally shows the main
// window once the splash has closed, through the functions its caller gives.
// The two requests to the web service run on while the windows are up: they
// never hold the screen empty.
#pragma once

#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <functional>

// ---- program-wide values ------------------------------------------------------
// The revision suffix shown after the version ("r3").
extern QString SufijoVersion;
// The zip flag (the exchange file is zipped when 1) and the backup flag,
// mirrors of the settings values Comprimir and AutoBack.
extern quint8 gComprimir;
extern quint8 gAutoBack;

// The system identifier and the program's settings key.
inline constexpr const char *kIdSistema = "DJK001";
// "software\Drakmor\" followed by the system identifier (Entorno's, or
// kIdSistema before start-up fills it).
QString ClaveRegistroPrograma();

// Settings values of the installation under the program's key: the database
// password, the web service's endpoint, namespace and version-check page,
// and the program's web site. All empty unless the installation sets them.
inline constexpr const char *kOpcionClaveBase = "ClaveBaseDatos";
inline constexpr const char *kOpcionServicio = "ServicioWeb";
inline constexpr const char *kOpcionEspacioServicio = "EspacioServicioWeb";
inline constexpr const char *kOpcionPaginaVersion = "PaginaVersionServicioWeb";
inline constexpr const char *kOpcionSitioWeb = "SitioWeb";
// The value of a setting under the program's key, or an empty text.
QString LeerOpcion(const QString &nombre);
// An address of the settings (spaces around it aside) when it is an http or
// https address with a host; an empty (invalid) address for anything else: a
// file, a pipe, inline data or another protocol is never opened from there.
QUrl DireccionWeb(const QString &texto);

// The program's database file in a program folder ("DBTarvine.mdb", found
// whatever its letter case).
QString ArchivoBaseDatos(const QString &carpeta);
// The connection string of the program's database in `carpeta`.
QString CadenaConexionPrograma(const QString &carpeta, const QString &clave);

// The messages of start-up.
inline constexpr const char *kMsgFormatoFecha = "No se pudo aplicar el formato de fecha requerido.";
inline constexpr const char *kMsgSinConexion = "Imposible Conectarse a la Base de Datos";

// ---- start-up -----------------------------------------------------------------
enum class FinInicio {
  Listo,            // the windows were shown: the program goes on
  SinConexion,      // the database did not open: the program ends
  BaseAjena,        // the file is not a database of the program: the program ends
  SinActualizacion  // a schema step failed: the program ends
};

// The windows of start-up, given by the program's entry point; any may be
// empty (nothing is shown then).
struct VentanasInicio {
  // Shows the splash and returns at once: start-up goes on under it.
  std::function<void()> MostrarSplash;
  // Waits until the splash has closed itself, then shows the main window.
  std::function<void()> MostrarPrincipal;
  // Closes the splash at once: start-up ends without the main window.
  std::function<void()> CerrarSplash;
};

// Runs start-up for the program folder `carpetaPrograma`: the splash comes
// up once the database proved to be the program's and its settings values
// are kept, before the web service is asked; the main window is the last
// step. Settings go to the settings store's folder
// (RegistroConfig::FijarCarpeta).
FinInicio Main(const QString &carpetaPrograma, const VentanasInicio &ventanas = {});
// The same with no splash: `mostrarPrincipal` is the last step.
FinInicio Main(const QString &carpetaPrograma, const std::function<void()> &mostrarPrincipal);

// Opens and closes the program's database with Entorno's connection string;
// throws db::DbError saying why, in Spanish, when it does not open.
void ProbarConexion();
// "Imposible Conectarse a la Base de Datos", the file and the reason, one a
// line.
QString MensajeSinConexion(const QString &archivo, const QString &motivo);
// Deletes the declaration headers whose CUIT, period or sequence is null.
void DepurarDeclaraciones();
// Creates the interest table with its rows when the database lacks it.
void VerificarTablaInteres();
// True when the database holds a table (or view) of that name, ignoring
// surrounding blanks and letter case.
bool ExisteTabla(const QString &tabla);
// Runs the CREATE TABLE statement and the six default rows; true when all
// were written.
bool CrearTablaInteres(const QString &sentencia);

// The interest table's statement and its default rows (dates day/month/year).
inline constexpr const char *kCrearTablaInteres =
    "CREATE TABLE Interes (Id LONG, FechaDesde DATETIME, FechaHasta DATETIME,PorcentajeMensual "
    "double ,PorcentajeDia double )";
struct FilaInteres {
  int Id;
  const char *FechaDesde;
  const char *FechaHasta;
  const char *PorcentajeMensual;
  const char *PorcentajeDia;
};
inline constexpr FilaInteres kFilasInteres[6] = {
    {1, "01/09/2004", "30/06/2006", "1.5", "0.05"},
    {2, "01/07/2006", "31/12/2010", "2", "0.066666666"},
    {3, "01/01/2011", "28/02/2019", "3", "0.1"},
    {4, "01/03/2019", "31/03/2019", "4.5", "0.15"},
    {5, "01/04/2019", "30/06/2019", "3.76", "0.1253333"},
    {6, "01/07/2019", "31/12/2019", "4.73", "0.157666666"},
};
