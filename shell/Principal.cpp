/*
 * Registers the preferences and calendar windows, and hands start-up three steps: show the splash,
 * open the main window once the splash is done, and close the splash.
 */
#include "Principal.h"

#include "shell/FrmCalendario.h"
#include "shell/FrmMain.h"
#include "shell/FrmPreferencias.h"
#include "shell/Formularios.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QEvent>

void RegistrarFormulariosPrincipal() {
  RegistrarFormulario(ventanas::FrmPreferencias, [](QWidget *owner) { return new FrmPreferencias(owner); });
  RegistrarFormulario(ventanas::FrmCalendario, [](QWidget *owner) { return new FrmCalendario(owner); });
}

VentanasInicio VentanasDeInicio() {
  VentanasInicio v;
  v.MostrarSplash = [] { MostrarSplash(); };
  v.MostrarPrincipal = [] {
    // The main window is built only after EsperarSplash returns.
    EsperarSplash();
    MostrarPrincipal();
  };
  v.CerrarSplash = [] { CerrarSplash(); };
  return v;
}

FrmMain *MostrarPrincipal() {
  auto *principal = new FrmMain;
  principal->setAttribute(Qt::WA_DeleteOnClose);
  principal->showMaximized();
  return principal;
}

void AvisarCambioRegionalVentanas() {
  const auto ventanas = QApplication::topLevelWidgets();
  // The events are posted, not sent, so each window handles LocaleChange from the event loop after
  // this returns.
  for (QWidget *w : ventanas) QApplication::postEvent(w, new QEvent(QEvent::LocaleChange));
}
