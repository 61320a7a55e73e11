// The file layer's sweep: the safe write itself, and the files the program
// writes outside the engine through it (the backup archive, the exchange
// file as a database and as a zip, the tax agency's payroll file), each
// write, sync and rename failing in turn.
#include "maintenance/Mantenimiento.h"
#include "core/SvrDatos.h"
#include "declarations/ArchivoDJ.h"
#include "payroll_files/ArchivoAFIP.h"
#include "platform/archivos/EscrituraSegura.h"
#include "platform/db/Ado.h"
#include "platform/db/Compactacion.h"
#include "platform/zip/Zip.h"
#include "tests/fallas/FallasArchivo.h"
#include "tests/fallas/Fixtures.h"
#include "tests/fallas/Programa.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using barrido::OperacionArchivo;

// The safe write swept once: a file of several buffers written over an old
// one, with each write, sync and rename failing in turn. A failure leaves
// the old file whole and nothing beside it, and says so naming the file; a
// success leaves the new file whole. Only the folder's sync, after the
// rename, may fail without failing the writing.
TEST(BarridoEscrituraSegura, CadaFallaDejaElArchivoAnteriorEnteroYNingunTemporal) {
  namespace fa = prueba::fallas_archivo;
  prueba::CarpetaTemporal dir;
  const QString destino = dir.archivo("SIJP.TXT");
  const QByteArray anterior = "anterior\r\n";
  QByteArray nuevo;
  for (int i = 0; nuevo.size() < (1 << 20); ++i) nuevo += QByteArray::number(i).rightJustified(463, '0') + "\r\n";
  struct Corrida {
    bool exito;
    QString mensaje;
    long llamadas, fallas;
  };
  auto correr = [&](prueba::Falla falla, long n) {
    {
      QFile f(destino);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(anterior);
    }
    Corrida c{};
    fa::Armar(falla, n);
    {
      archivos::EscrituraSegura e(destino);
      try {
        for (qsizetype i = 0; i < nuevo.size(); i += 465) e.Escribir(QByteArrayView(nuevo).sliced(i, 465));
        e.Confirmar();
        c.exito = true;
      } catch (const db::DbError &f) {
        c.mensaje = f.Description;
      }
    }
    c.llamadas = fa::Llamadas();
    c.fallas = fa::Fallas();
    fa::Desarmar();
    return c;
  };
  auto leer = [&] {
    QFile f(destino);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const Corrida limpia = correr(prueba::Falla::Ninguna, 0);
  ASSERT_TRUE(limpia.exito) << limpia.mensaje.toStdString();
  ASSERT_EQ(leer(), nuevo);
  // Its writes, the file's sync, the rename and the folder's sync.
  ASSERT_GE(limpia.llamadas, 6);
  const long sincronizarCarpeta = limpia.llamadas;
  for (prueba::Falla falla : barrido::kFallas) {
    for (long n = 1; n <= limpia.llamadas; ++n) {
      SCOPED_TRACE(std::string(prueba::NombreFalla(falla)) + " en la llamada " + std::to_string(n));
      const Corrida c = correr(falla, n);
      EXPECT_EQ(QDir(dir.ruta()).entryList(QDir::Files | QDir::Hidden), QStringList{"SIJP.TXT"});
      if (c.exito) {
        EXPECT_EQ(leer(), nuevo);
        EXPECT_TRUE(c.fallas == 0 || n == sincronizarCarpeta) << "a failure went unseen";
        continue;
      }
      EXPECT_GT(c.fallas, 0);
      EXPECT_EQ(leer(), anterior);
      EXPECT_TRUE(c.mensaje.startsWith("No se pudo escribir el archivo \"" + destino + "\": ")) << c.mensaje.toStdString();
      EXPECT_TRUE(barrido::EsCastellano(c.mensaje.mid(c.mensaje.indexOf(':')))) << c.mensaje.toStdString();
    }
  }
}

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
  if (const qint32 rc = prueba::CodigoDe([&] { gZip().ZipExtract(); })) return "el archivo no se extrae: " + QString::number(rc);
  return db::PasaControlRapido(destino.archivo(entrada)) ? QString() : "la base extraída no está íntegra";
}

// Writing the declaration's exchange file into the folder "intercambio".
std::function<std::function<Resultado()>(const Programa &)> Intercambio(bool comprimir) {
  return [comprimir](const Programa &p) {
    return std::function<Resultado()>([p, comprimir] {
      const declaraciones::PedidoArchivoDJ pedido{p.base, p.archivo("DBExport.MDB"), barrido::kCuit,
                                                  barrido::kPeriodo, 0, p.archivo("intercambio"), comprimir};
      try {
        declaraciones::GenerarArchivoDJ(pedido);
      } catch (const db::DbError &e) {
        return Resultado{false, e.Description};
      }
      return Resultado{true, {}};
    });
  };
}

std::vector<OperacionArchivo> Tabla() {
  std::vector<OperacionArchivo> t;
  t.push_back({"Resguardo", [](const Programa &p) { Nomina(p); }, "copias", "copias/nuevo.Zip",
               [](const Programa &p) {
                 return std::function<Resultado()>([p] {
                   const qint32 rc = prueba::CodigoDe([&] { mantenimiento::GenerarResguardo(p.carpeta, p.archivo("copias"), "nuevo.Zip"); });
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
                   try {
                     archivo_afip::ExportarArchivoAFIP(gSvrDatos(), barrido::kCuit, barrido::kPeriodo, 0, ruta);
                     return Resultado{true, {}};
                   } catch (const db::DbError &e) {
                     return Resultado{false, e.Description};
                   }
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

std::vector<std::string> NombresArchivos() {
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
        ASSERT_EQ(prueba::CodigoDe([&] { mantenimiento::GenerarResguardo(p.carpeta, p.archivo("copias"), "copia.Zip"); }), 0);
        barrido::Sql(p, "DELETE FROM Empleados; UPDATE Empresa SET Nombre = 'CAMBIADA';");
      },
      ".",
      mantenimiento::kCopiaSeguridad,
      [](const Programa &p) {
        return std::function<Resultado()>([p] {
          const qint32 rc = prueba::CodigoDe([&] { mantenimiento::RecuperarResguardo(p.archivo("copias/copia.Zip"), p.carpeta); });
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

INSTANTIATE_TEST_SUITE_P(Archivos, BarridoArchivos, ::testing::ValuesIn(NombresArchivos()),
                         [](const ::testing::TestParamInfo<std::string> &i) { return i.param; });

}  // namespace
