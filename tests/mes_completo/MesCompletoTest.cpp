// One month of a new user, from the company to the restored backup: see
// MesCompleto.h.
#include "MesCompleto.h"

#include "Usuario.h"
#include "platform/ui/Mensajes.h"
#include "shell/Formularios.h"
#include "tests/zip/ArchivosZip.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>

using namespace usuario;

namespace mes {

TEST_F(MesCompleto, DeLaEmpresaAlResguardoRestaurado) {
  ASSERT_TRUE(Arrancar(datos.ruta()));
  // The interest rates as the fund's web service leaves them: 0,1 % a day
  // from 2020 on (the shipped table ends in 2019).
  prueba::CrearBase(Base(), "INSERT INTO Interes SELECT MAX(Id) + 1, '2020-01-01 00:00:00', "
                            "'2030-12-31 00:00:00', 3, 0.1 FROM Interes;");

  AgregarEmpresa();
  QWidget *dj = Boton(2, "FrmDeclaracionJurada");
  ASSERT_TRUE(dj);
  ElegirEnCombo(Control<QComboBox>(dj, "CboEmpresas"), kCuit);
  CrearDeclaracion(dj, 0);
  CargarNomina(dj);
  RevisarTotales(dj);
  const QString djz = GenerarArchivoDJ(dj);
  ASSERT_TRUE(QFile::exists(djz));
  EXPECT_EQ(prueba::EntradasZip(djz), QStringList{"DJT3071111111120240300.DJS"});

  EmitirBoletas(dj);
  RevisarBoletaAportes();
  RevisarBoletaIntereses();
  const QString sijp = ExportarArchivoAFIP(dj);
  ImportarArchivoAFIP(dj, sijp);
  dj->close();

  // Backup, the company deleted, the backup restored: everything is back.
  const QStringList consultas = {"SELECT * FROM Empresa ORDER BY idEmpresa",
                                 "SELECT * FROM DeclaracionesJuradas ORDER BY CUIT, Periodo, Secuencia",
                                 "SELECT * FROM Empleados ORDER BY CUIT, Periodo, Secuencia, CUIL",
                                 "SELECT * FROM Familiares ORDER BY CUILTitular, Nombre",
                                 "SELECT * FROM Pagos ORDER BY idPago"};
  QList<QStringList> antes;
  for (const QString &sql : consultas) antes << Filas(sql);
  const QString archivo = Resguardar();
  ASSERT_FALSE(archivo.isEmpty());
  BorrarEmpresa();
  Restaurar(archivo);
  for (int i = 0; i < consultas.size(); ++i) EXPECT_EQ(Filas(consultas[i]), antes[i]) << consultas[i].toStdString();
  // And the program shows it: the company's declaration with its totals.
  dj = Boton(2, "FrmDeclaracionJurada");
  ASSERT_TRUE(dj);
  ElegirEnCombo(Control<QComboBox>(dj, "CboEmpresas"), kCuit);
  auto *grilla = Control<QTableWidget>(dj, "MSH1");
  EXPECT_EQ(grilla->rowCount(), 2);
  dj->close();
  CerrarPrograma();

  // A new user opens the exchange file with the program.
  ImportarEnOtraCarpeta(djz);
}

// A window left open over a restore would show, and save back, rows the
// restore replaced: the restore is refused while the declarations window is
// open, before it asks or touches anything, and that window goes on saving
// what the user types; once it is closed the same restore goes ahead.
TEST_F(MesCompleto, LaRestauracionEsperaQueSeCierrenLasDemasVentanas) {
  ASSERT_TRUE(Arrancar(datos.ruta()));
  AgregarEmpresa();
  // The backup of the company without a declaration; its window stays open.
  QWidget *r = Boton(4, "frmResguardo");
  ASSERT_TRUE(r);
  const QString archivo =
      Control<QLineEdit>(r, "TxtDestino")->text() + "/" + Control<QLineEdit>(r, "txtNombre")->text();
  int antes = CantidadMensajes();
  Clic(r, "Aceptar");
  EXPECT_EQ(MensajesDesde(antes), QStringList{"Proceso de Resguardo Finalizado con exito."});
  QWidget *dj = Boton(2, "FrmDeclaracionJurada");
  ASSERT_TRUE(dj);
  ElegirEnCombo(Control<QComboBox>(dj, "CboEmpresas"), kCuit);
  CrearDeclaracion(dj, 0);

  ASSERT_EQ(Boton(4, "frmResguardo"), r);
  Solapa(Control<QTabWidget>(r, "SSTab1"), 1);
  ui::prueba::SiguienteArchivo(archivo);
  Clic(r, "Command3");
  const QByteArray base = prueba::LeerArchivo(Base());
  antes = CantidadMensajes();
  Clic(r, "Aceptar");
  EXPECT_EQ(MensajesDesde(antes), QStringList{"Cierre las demás ventanas antes de restaurar la copia de seguridad."});
  EXPECT_EQ(ui::prueba::Mensajes().last().Icono(), ui::vbInformation);
  EXPECT_EQ(prueba::LeerArchivo(Base()), base);
  EXPECT_FALSE(QFile::exists(datos.archivo("DBTarvine.Bak")));
  // The declaration shown is still there and takes the roster typed into it.
  CargarNomina(dj);

  dj->close();
  ASSERT_EQ(Boton(4, "frmResguardo"), r) << "the backup window stayed open";
  antes = CantidadMensajes();
  Clic(r, "Aceptar");
  EXPECT_EQ(MensajesDesde(antes), QStringList{"Proceso de Restauración a  Finalizado con exito."});
  EXPECT_EQ(Filas("SELECT COUNT(*) FROM DeclaracionesJuradas"), QStringList{"0"});
  EXPECT_EQ(Filas("SELECT COUNT(*) FROM Empleados"), QStringList{"0"});
  EXPECT_EQ(Filas(QString("SELECT Nombre FROM Empresa WHERE idEmpresa = '%1'").arg(kCuit)), QStringList{kNombre});
}

}  // namespace mes
