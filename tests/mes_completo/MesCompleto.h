// The whole month as the user works it, on fresh data folders laid from the
// shipped files and started as the program starts: the program's windows
// opened from the main window's picture buttons and driven with the mouse
// and the keyboard, every message and modal dialog answered through the
// message seam, every file the program writes read back by other means
// (SQLite on its own connection, libzip, pdftotext, zbarimg, the bytes).
#pragma once

#include "shell/FrmMain.h"
#include "tests/support/Prueba.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

class QDialog;

namespace mes {

// The company and the declaration of the month.
inline constexpr const char *kCuit = "30-71111111-1";
inline constexpr const char *kNombre = "TALLERES DEL SUR SA";
inline constexpr const char *kPeriodo = "2024/03";

// One employee as the user types him into the roster.
struct Alta {
  QString cuil, nombre, documento, sexo;
  bool jornadaCompleta = true;
  bool sindicato = false;
  QString base, total;  // health-fund base and total remuneration, as typed
};

class MesCompleto : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts the program on `carpeta` as the program does (start-up, then
  // the main window); false when start-up did not finish.
  ::testing::AssertionResult Arrancar(const QString &carpeta);
  // Closes every window of the program, the main window last.
  void CerrarPrograma();
  // Clicks picture button `i` of the main window and answers the window it
  // opened (modeless), active.
  QWidget *Boton(int i, const char *ventana);

  // The steps of the month.
  void AgregarEmpresa();
  void CrearDeclaracion(QWidget *dj, int secuencia);
  void CargarNomina(QWidget *dj);
  void CargarEmpleado(QDialog *nomina, const Alta &a);
  void CargarFamiliar(QDialog *nomina, const QString &nombre, const QString &documento);
  void RevisarTotales(QWidget *dj);
  QString GenerarArchivoDJ(QWidget *dj);
  void EmitirBoletas(QWidget *dj);
  void RevisarBoletaAportes();
  void RevisarBoletaIntereses();
  QString ExportarArchivoAFIP(QWidget *dj);
  void ImportarArchivoAFIP(QWidget *dj, const QString &archivo);
  QString Resguardar();
  void BorrarEmpresa();
  void Restaurar(const QString &archivo);
  void ImportarEnOtraCarpeta(const QString &djz);

  // The rows of a query on a database file, read on a connection of the
  // test's own, each row's values joined by "|".
  static QStringList Filas(const QString &base, const QString &sql);
  QString Base() const { return datos.archivo("DBTarvine.mdb"); }
  // The same query on the month's database.
  QStringList Filas(const QString &sql) const { return Filas(Base(), sql); }

  prueba::CarpetaTemporal datos;     // the user's data folder
  prueba::CarpetaTemporal otros;     // a new user's data folder
  prueba::CarpetaTemporal archivos;  // where the user keeps the files
  prueba::CarpetaTemporal config;
  std::unique_ptr<FrmMain> principal;
  QString pdfAportes, pdfIntereses;
  double capital = 0;  // the contributions voucher's total
};

}  // namespace mes
