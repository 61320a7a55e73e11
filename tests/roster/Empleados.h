// The roster form's test fixture: a program folder with a few declarations,
// the main window with the declarations form (still a placeholder) opened
// from its menu item, and the roster form opened from it through the
// declarations form's way in, driven as a user drives it.
#pragma once

#include "platform/db/Recordset.h"
#include "roster/ui/FrmEmpleados.h"
#include "shell/FrmMain.h"
#include "tests/support/Prueba.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class DrakmorText;

namespace prueba {

// The companies of the fixture.
inline constexpr const char *kAcme = "30-71234567-1";       // exports to the tax agency
inline constexpr const char *kEspecial = "30-70418263-1";   // the special employer
inline constexpr const char *kSinNomina = "30-50000000-3";  // no roster rows

// One declaration to open.
struct Declaracion {
  QString cuit = kAcme;
  QString periodo = "2024/05";
  quint8 secuencia = 0;
  bool exportaAFIP = true;
  bool sistemaUnico = false;
  QString nombre = "ACME SA";
};

class EmpleadosTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the roster of `d` from the declarations form and runs `prueba`
  // with it shown; the form is closed with "&Salir" afterwards (unless the
  // test closed it). Answers whether the callback ran after the close.
  [[nodiscard]] bool Abrir(const Declaracion &d, const std::function<void()> &prueba);

  // Controls of the open form.
  DrakmorText *Campo(int i);
  QCheckBox *Check(int i);
  QComboBox *Combo(int i);
  QComboBox *ComboAF(int i);
  QLabel *Etiqueta(const char *nombre);
  QPushButton *Boton(const char *n);
  QTabWidget *Solapas();
  void Clic(const char *boton);
  void Solapa(int i);  // a click on the tab
  // Types into a field as the user does: a click into it, then the keys.
  void Escribir(DrakmorText *t, const QString &texto);
  // Fills and checks the personal data of tab 0 (the CUIL too when given),
  // as the user types them; the entry date only when empty.
  void CargarDatosPersonales(const QString &cuil, const QString &nombre);
  // Fills and checks the codes of tab 1 that have no default.
  void CargarCodigos();
  // Leaves the field with the focus by a Tab.
  void Tab();
  void ElegirEnCombo(QComboBox *c, int posicion);  // with the keyboard
  // A value stored in the database, read on a fresh connection.
  QVariant EnBase(const QString &sql);
  int Filas(const QString &donde);
  QStringList Textos();

  CarpetaPrograma carpeta;
  CarpetaTemporal config;
  QString base;
  std::unique_ptr<FrmMain> principal;
  FrmEmpleados *f = nullptr;
};

}  // namespace prueba
