// Draws the two forms of the imports into PNG pictures, over a copy of the
// program's database with a company and two declarations:
//   captura_importar_dj <DBTarvine.mdb> <DBExport.MDB> <importar.png> <copiar.png> [<importar-dbf.png>]
// The import dialog is shown after its first press on an exchange file the
// program wrote (and, with the fifth argument, on the older program's dBASE
// pair); the copy form with the company's other declarations.
// Run it on a display (a virtual one will do: xvfb-run).
#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "declarations/ArchivoDJ.h"
#include "imports/ui/FrmCopiarDJ.h"
#include "imports/ui/FrmImportarDJS.h"
#include "platform/ui/Idioma.h"
#include "tests/imports/ParDBF.h"
#include "tests/support/Captura.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  if (argc < 5) {
    std::fprintf(stderr, "uso: captura_importar_dj <DBTarvine.mdb> <DBExport.MDB> <importar.png> <copiar.png>\n");
    return 2;
  }
  CargarIdiomaEspanol(app);
  QTemporaryDir dir, trabajo, usuario;
  qputenv("temp", trabajo.path().toUtf8());
  gEntorno().Version = "001900000000";
  gEntorno().path = dir.path();
  if (!prueba::UsarCopiaDeBase(QString::fromLocal8Bit(argv[1]), dir.path())) return 1;
  auto sql = [](const QString &s) { gSvrDatos().Ejecutar(s, db::adCmdText); };
  sql("INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-71234567-1', 'DISTRIBUIDORA DEL OESTE S.A.')");
  for (const char *p : {"2021/07", "2021/08"})
    sql(QString("INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia, vTDJ) VALUES "
                "('30-71234567-1', '%1', 0, '001900000000')").arg(p));
  const char *nombres[] = {"GIMENEZ MARTA", "SOSA JUAN", "PEREYRA ANA", "RIOS CARLOS", "LUNA SOFIA"};
  for (int i = 0; i < 5; ++i)
    sql(QString("INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL, Nombre, CantidadHoras, CodigodeSituacion, "
                "CodigodeActividad, RemuneracionImponible4, RemuneracionZUR) VALUES ('30-71234567-1', '2021/07', 0, "
                "'20-3000000%1-0', '%2', 1, 1, 49, %3, %3)")
            .arg(i)
            .arg(nombres[i])
            .arg(182000 + i * 13250.5));
  sql("INSERT INTO Familiares (CUILTitular, NroDocumento, Nombre) VALUES ('20-30000001-0', 40111222, 'SOSA LUCAS')");
  gSvrDatos().Desconectar();
  declaraciones::PedidoArchivoDJ p{QDir(dir.path()).filePath("DBTarvine.mdb"), QString::fromLocal8Bit(argv[2]),
                                   "30-71234567-1", "2021/07", 0, usuario.path(), true};
  declaraciones::ResultadoArchivoDJ archivo;
  try {
    archivo = declaraciones::GenerarArchivoDJ(p);
  } catch (const db::DbError &e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.Description));
    return 1;
  }

  auto *importar = new FrmImportarDJS(gSvrDatos());
  importar->LbOrigen->setText(usuario.path() + "/");
  importar->LbArchivo->setText(QFileInfo(archivo.archivo).fileName());
  importar->Aceptar_Click();
  // The folder as a user's would read; the picture takes no second press.
  importar->LbOrigen->setText("/home/contador/DDJJ/");

  // The older program's pair, chosen under its name in lower case.
  FrmImportarDJS *dbf = nullptr;
  if (argc > 5) {
    QDir(usuario.path()).mkpath("djkolt");
    const QString carpeta = QDir(usuario.path()).filePath("djkolt");
    prueba::ParDBF().Escribir(carpeta, "PMEMPRE0.DBF", "Pmbenef0.dbf");
    dbf = new FrmImportarDJS(gSvrDatos());
    dbf->LbOrigen->setText(carpeta + "/");
    dbf->LbArchivo->setText("pmbenef0.dbf");
    dbf->Aceptar_Click();
    dbf->LbOrigen->setText("/home/contador/djkolt/");
    dbf->show();
  }

  ContextoDJ ctx;
  ctx.cCuit = "30-71234567-1";
  ctx.cNombre = "DISTRIBUIDORA DEL OESTE S.A.";
  ctx.cPeriodo = "2021/08";
  ctx.rsDecla = gSvrDatos().ObtenerRecordset(
      "SELECT * FROM DeclaracionesJuradas WHERE CUIT = '30-71234567-1' ORDER BY Periodo, Secuencia", false,
      db::adCmdText);
  auto *copiar = new FrmCopiarDJ(gSvrDatos(), ctx);
  copiar->Cargar();

  importar->show();
  copiar->show();
  int rc = 1;
  QTimer::singleShot(800, [&] {
    rc = prueba::GuardarCaptura(importar, QString::fromLocal8Bit(argv[3])) &&
                 prueba::GuardarCaptura(copiar, QString::fromLocal8Bit(argv[4])) &&
                 (!dbf || prueba::GuardarCaptura(dbf, QString::fromLocal8Bit(argv[5])))
             ? 0
             : 1;
    app.quit();
  });
  app.exec();
  delete importar;
  delete copiar;
  delete dbf;
  return rc;
}
