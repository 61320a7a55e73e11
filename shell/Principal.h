// The shell's part of start-up: its own windows in the registry, and the
// last two steps of start-up (the splash, then the main window).
#pragma once

#include "core/Inicio.h"

class FrmMain;
class QWidget;

// Registers the shell's windows: the preferences and the calendar.
void RegistrarFormulariosPrincipal();

// Start-up's windows: the splash, and the main window (maximised, deleted
// when closed) once the splash has closed.
VentanasInicio VentanasDeInicio();
// Shows the main window (maximised); it deletes itself when closed.
FrmMain *MostrarPrincipal();

// Tells the open windows that the regional settings changed.
void AvisarCambioRegionalVentanas();
