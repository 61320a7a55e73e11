// A test that starts the program over a database folder with the real
// upgrade chain: its settings in a folder of their own, the chain as the
// start-up's hook, no message left from before; all put back afterwards.
#pragma once

#include "core/Actualizacion.h"
#include "core/Arranque.h"
#include "core/SvrDatos.h"
#include "platform/settings/RegistroConfig.h"
#include "platform/ui/Mensajes.h"
#include "tests/support/Prueba.h"

#include <gtest/gtest.h>

namespace prueba {

class ConCadena : public ::testing::Test {
 protected:
  void SetUp() override {
    RegistroConfig::FijarCarpeta(config.ruta());
    Ganchos() = GanchosPrograma();
    Ganchos().ActualizarBaseDatos = actualizacion::ActualizarBaseDatos;
    ui::prueba::Limpiar();
  }
  void TearDown() override {
    Ganchos() = GanchosPrograma();
    gSvrDatos().Desconectar();
    RegistroConfig::FijarCarpeta(QString());
  }
  CarpetaTemporal config;
};

}  // namespace prueba
