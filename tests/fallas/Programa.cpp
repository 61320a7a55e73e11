#include "tests/fallas/Programa.h"

#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "core/VerificaCR.h"
#include "platform/db/Conexion.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"

namespace barrido {

void ProgramaEnMarcha::SetUp() {
  db::FijarEsperaBloqueo(200);
  RegistroConfig::FijarCarpeta(config.ruta());
  OlvidarFormatoFechaCorta();
  VerificaCR().EnsureShortDate("dd/MM/yyyy");
  gEntorno().Version = "001900000000";
  gEntorno().idSistema = "DJK001";
  ui::prueba::Limpiar();
}

void ProgramaEnMarcha::TearDown() {
  gSvrDatos().Desconectar();
  RegistroConfig::FijarCarpeta(QString());
  OlvidarFormatoFechaCorta();
  db::FijarEsperaBloqueo(5000);
  ui::prueba::Limpiar();
}

}  // namespace barrido
