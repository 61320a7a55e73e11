// The shell's part of start-up: its own windows in the registry, and the
// last two steps of start-up (the splash, then the main window).
#pragma once


class FrmMain;
class QWidget;

// Registers the shell's windows: the preferences and the calendar.
void RegistrarFormulariosPrincipal();

// Shows the splash modally and then the main window (maximised); answers the
// main window, which deletes itself when closed.
FrmMain *MostrarVentanasInicio();

// Tells the open windows that the regional settings changed.
void AvisarCambioRegionalVentanas();
