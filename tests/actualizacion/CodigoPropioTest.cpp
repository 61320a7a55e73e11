// A database of an older step carries some of the shipped schema's
// triggers, views and indexes and no other: the check that refuses a
// restored file with code of its own, and removes such code at start,
// leaves it alone all the way through the chain.
#include "BasesViejas.h"
#include "ConCadena.h"
#include "core/Actualizacion.h"
#include "core/BaseDelPrograma.h"
#include "core/Inicio.h"
#include "maintenance/Mantenimiento.h"
#include "platform/db/Conexion.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Falla.h"
#include "tests/support/Prueba.h"

#include <gtest/gtest.h>

namespace {

class CodigoPropioTest : public prueba::ConCadena {};

QList<basedatos::ObjetoEsquema> Ajenos(const QString &base) {
  db::Conexion cx;
  cx.Open(prueba::CadenaPara(base));
  return basedatos::ObjetosAjenos(cx);
}

// Each kind of older file: laid at the oldest step, at steps past the
// reload, at the last numbered step before the program's own steps, and at
// the count before the roster's guard. Its backup restores, and every start
// that carries it to the shipped schema shows no notice of foreign code.
TEST_F(CodigoPropioTest, UnaBaseDeUnPasoAnteriorNoTieneCodigoAjeno) {
  const struct {
    const char *version;
    int cuentaPropia;  // PRAGMA user_version of the file, -1: as laid
  } casos[] = {{"010001", -1}, {"010003", -1}, {"010008", -1}, {"010010", -1}, {"010010", 1}};
  for (const auto &c : casos) {
    SCOPED_TRACE(std::string(c.version) + " " + std::to_string(c.cuentaPropia));
    prueba::CarpetaPrograma vieja;
    const QString base = vieja.archivo("DBTarvine.mdb");
    prueba::LlevarAVersion(base, c.version);
    if (c.cuentaPropia >= 0) prueba::Ejecutar(base, QString("PRAGMA user_version = %1").arg(c.cuentaPropia));
    EXPECT_TRUE(Ajenos(base).isEmpty());

    prueba::CarpetaTemporal destino;
    ASSERT_EQ(prueba::MensajeDe([&] { mantenimiento::GenerarResguardo(vieja.ruta(), destino.ruta(), "vieja.zip"); }),
              "");
    EXPECT_EQ(prueba::MensajeDe([&] { mantenimiento::RecuperarResguardo(destino.archivo("vieja.zip"), vieja.ruta()); }),
              "");

    for (int i = 0; i < 6 && (prueba::Valor(base, "SELECT Version FROM Parametros").toString() !=
                                  actualizacion::kUltimaVersion ||
                              prueba::Valor(base, "PRAGMA user_version").toInt() < basedatos::kPasosPropiosEntregados);
         ++i) {
      ui::prueba::Limpiar();
      ASSERT_EQ(Main(vieja.ruta()), FinInicio::Listo) << ui::prueba::UltimoMensaje().toStdString();
      gSvrDatos().Desconectar();
      for (const ui::MensajeMostrado &m : ui::prueba::Mensajes())
        EXPECT_FALSE(m.Texto.contains("no es de este programa")) << m.Texto.toStdString();
    }
    EXPECT_EQ(prueba::Valor(base, "PRAGMA user_version").toInt(), basedatos::kPasosPropiosEntregados);
    EXPECT_TRUE(Ajenos(base).isEmpty());
    EXPECT_EQ(prueba::Valor(base, "SELECT COUNT(*) FROM sqlite_master WHERE type <> 'table' AND sql IS NOT NULL")
                  .toInt(),
              basedatos::ObjetosEntregados().size())
        << "every shipped object is there";
  }
}

}  // namespace
