// The file layer's sweep: the files the program writes outside the engine
// (the backup archive, the exchange file as a database and as a zip, the tax
// agency's payroll file),
// each write, sync and rename failing in turn.
#include "core/Mantenimiento.h"
#include "core/SvrDatos.h"
#include "declarations/ArchivoDJ.h"
#include "payroll_files/ArchivoAFIP.h"
#include "platform/db/Compactacion.h"
#include "platform/zip/Zip.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Programa.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using barrido::OperacionArchivo;
using barrido::Programa;
using barrido::Resultado;

void Nomina(const Programa &p) {
  barrido::Sql(p, barrido::SqlEmpresa() + barrido::SqlDeclaracion(barrido::kPeriodo, 0) +
                      barrido::SqlNomina(barrido::kPeriodo, 0, 10 * barrido::Factor()));
}

// A delivered zip gives back the database `entrada`, sound.
QString BaseComprimida(const QString &ruta, const QString &entrada) {
  prueba::CarpetaTemporal destino;
  gZip().ZipArchivePath = ruta;
  gZip().ZipFileList = entrada;
  gZip().ZipTargetFolder = destino.ruta() + "/";
  if (const qint32 rc = gZip().ZipExtract()) return "el archivo no se extrae: " + QString::number(rc);
  return db::PasaControlRapido(destino.archivo(entrada)) ? QString() : "la base extraída no está íntegra";
}

// Writing the declaration's exchange file into the folder "intercambio".
std::function<std::function<Resultado()>(const Programa &)> Intercambio(bool comprimir) {
  return [comprimir](const Programa &p) {
    return std::function<Resultado()>([p, comprimir] {
      const declaraciones::PedidoArchivoDJ pedido{p.base, p.archivo("DBExport.MDB"), barrido::kCuit,
                                                  barrido::kPeriodo, 0, p.archivo("intercambio"), comprimir};
      const auto r = declaraciones::GenerarArchivoDJ(pedido);
      return r.entregado ? Resultado{true, {}} : Resultado{false, r.mensaje};
    });
  };
}

std::vector<OperacionArchivo> Tabla() {
  std::vector<OperacionArchivo> t;
  t.push_back({"Resguardo", [](const Programa &p) { Nomina(p); }, "copias", "copias/nuevo.Zip",
               [](const Programa &p) {
                 return std::function<Resultado()>([p] {
                   const qint32 rc = mantenimiento::GenerarResguardo(p.carpeta, p.archivo("copias"), "nuevo.Zip");
                   return rc == 0 ? Resultado{true, {}} : Resultado{false, mantenimiento::MensajeFalla(rc)};
                 });
               },
               [](const QString &ruta) { return BaseComprimida(ruta, mantenimiento::kNombreBase); }});
  // The exchange file as the declaration's database and as a zip holding it.
  const QString raiz = declaraciones::RaizArchivoDJ(barrido::kCuit, barrido::kPeriodo, 0);
  const QString djs = declaraciones::NombreArchivoDJ(raiz, ".DJS");
  const QString djz = declaraciones::NombreArchivoDJ(raiz, ".DJZ");
  t.push_back({"ArchivoDeIntercambio", [](const Programa &p) { Nomina(p); }, "intercambio", "intercambio/" + djs,
               Intercambio(false), [](const QString &ruta) {
                 return db::PasaControlRapido(ruta) ? QString() : QString("el archivo no está íntegro");
               }});
  t.push_back({"ArchivoDeIntercambioComprimido", [](const Programa &p) { Nomina(p); }, "intercambio",
               "intercambio/" + djz, Intercambio(true),
               [djs](const QString &ruta) { return BaseComprimida(ruta, djs); }});
  t.push_back({"ArchivoAFIP", [](const Programa &p) { Nomina(p); }, "afip", "afip/SIJP.TXT",
               [](const Programa &p) {
                 return std::function<Resultado()>([p] {
                   const QString ruta = p.archivo("afip/SIJP.TXT");
                   const auto r = archivo_afip::ExportarArchivoAFIP(gSvrDatos(), barrido::kCuit, barrido::kPeriodo, 0, ruta);
                   return r.estado == archivo_afip::ResultadoExportacion::Exportado
                              ? Resultado{true, {}}
                              : Resultado{false, archivo_afip::MensajeExportacion(r, ruta)};
                 });
               },
               [](const QString &ruta) {
                 // Every line of 463 characters and its CR LF, one per employee.
                 return QFile(ruta).size() == 10 * barrido::Factor() * 465 ? QString() : QString("el archivo está cortado");
               }});
  return t;
}

const std::vector<OperacionArchivo> &Operaciones() {
  static const std::vector<OperacionArchivo> t = Tabla();
  return t;
}

class BarridoArchivos : public barrido::ProgramaEnMarcha {};

TEST_P(BarridoArchivos, CadaEscrituraFallidaNoDejaArchivoYLoDice) {
  const OperacionArchivo *op = nullptr;
  for (const OperacionArchivo &o : Operaciones())
    if (o.nombre == GetParam()) op = &o;
  ASSERT_TRUE(op);
  long c = 0;
  const std::vector<std::string> problemas = barrido::BarrerArchivo(*op, &c);
  std::cout << op->nombre << ": C=" << c << "\n";
  std::string lista;
  for (size_t i = 0; i < problemas.size() && i < 12; ++i) lista += problemas[i] + "\n";
  EXPECT_TRUE(problemas.empty()) << problemas.size() << " problemas:\n" << lista;
}

std::vector<std::string> Nombres() {
  std::vector<std::string> n;
  for (const OperacionArchivo &op : Operaciones()) n.push_back(op.nombre);
  return n;
}

// The restore replaces the live file by the archive's: its safety copy is
// the live file linked into the work folder, so it writes only through the
// file layer (the engine-level row keeps a journal beside the live file,
// whose safety copy goes through the engine).
class BarridoRestauracion : public barrido::ProgramaEnMarcha {};

TEST_F(BarridoRestauracion, ConEnlaceDejaBaseYCopiaComoEstabanTrasCadaFalla) {
  const OperacionArchivo op{
      "Restauracion",
      [](const Programa &p) {
        // The safety copy holds the company alone; the backup, the roster;
        // the live file lost the roster since.
        barrido::Sql(p, barrido::SqlEmpresa());
        ASSERT_TRUE(QFile::copy(p.base, p.archivo(mantenimiento::kCopiaSeguridad)));
        barrido::Sql(p, barrido::SqlDeclaracion(barrido::kPeriodo, 0) +
                            barrido::SqlNomina(barrido::kPeriodo, 0, 10 * barrido::Factor()));
        ASSERT_EQ(mantenimiento::GenerarResguardo(p.carpeta, p.archivo("copias"), "copia.Zip"), 0);
        barrido::Sql(p, "DELETE FROM Empleados; UPDATE Empresa SET Nombre = 'CAMBIADA';");
      },
      ".",
      mantenimiento::kCopiaSeguridad,
      [](const Programa &p) {
        return std::function<Resultado()>([p] {
          const qint32 rc = mantenimiento::RecuperarResguardo(p.archivo("copias/copia.Zip"), p.carpeta);
          return rc == 0 ? Resultado{true, {}} : Resultado{false, mantenimiento::MensajeFalla(rc)};
        });
      },
      {}};
  long c = 0;
  const std::vector<std::string> problemas = barrido::BarrerRestauracion(op, &c);
  std::cout << "Restauracion: C=" << c << "\n";
  std::string lista;
  for (size_t i = 0; i < problemas.size() && i < 12; ++i) lista += problemas[i] + "\n";
  EXPECT_TRUE(problemas.empty()) << problemas.size() << " problemas:\n" << lista;
}

INSTANTIATE_TEST_SUITE_P(Archivos, BarridoArchivos, ::testing::ValuesIn(Nombres()),
                         [](const ::testing::TestParamInfo<std::string> &i) { return i.param; });

}  // namespace
