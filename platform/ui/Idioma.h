// The program speaks Spanish: Argentine locale and Qt's Spanish standard
// texts ("Sí", "No", "Aceptar", "Cancelar"), the help window's included
// ("Buscar").
#pragma once

class QApplication;

// Sets the default locale and installs Qt's Spanish translation (once).
void CargarIdiomaEspanol(QApplication &app);
