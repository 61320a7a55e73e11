#include "tests/fallas/Programa.h"

#include "core/Entorno.h"
#include "core/SvrDatos.h"
#include "core/VerificaCR.h"
#include "platform/db/Conexion.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"

#include <QDir>
#include <QFileInfo>
#include <malloc.h>

namespace barrido {

QString CarpetaRapida() {
  return QFileInfo("/dev/shm").isWritable() ? QStringLiteral("/dev/shm") : QDir::tempPath();
}

void ProgramaEnMarcha::SetUp() {
  // The sweep runs an operation hundreds of times: the heap keeps what the
  // engine frees (its page caches, statement journals and sorters) instead
  // of giving it back to the system after every statement, which costs the
  // whole process a flush of its memory maps each time.
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  db::FijarEsperaBloqueo(200);
  RegistroConfig::FijarCarpeta(config.ruta());
  OlvidarFormatoFechaCorta();
  VerificaCR().EnsureShortDate("dd/MM/yyyy");
  gEntorno().Version = "001900000000";
  gEntorno().idSistema = "DJK001";
  // The work folders of the exchange file, the compaction and the backup.
  ASSERT_TRUE(temporal.isValid());
  temporalAntes_ = qgetenv("temp");
  qputenv("temp", temporal.path().toUtf8());
  ui::prueba::Limpiar();
}

void ProgramaEnMarcha::TearDown() {
  qputenv("temp", temporalAntes_);
  gSvrDatos().Desconectar();
  RegistroConfig::FijarCarpeta(QString());
  OlvidarFormatoFechaCorta();
  db::FijarEsperaBloqueo(5000);
  ui::prueba::Limpiar();
}

}  // namespace barrido
