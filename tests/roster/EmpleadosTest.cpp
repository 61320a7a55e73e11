// The roster form driven as a user drives it, opened from the declarations
// form: opening, the empty roster, adding, saving, deleting, the tabs that
// depend on the company, the tax agency's drop-down lists, the special
// employer and the rows imported with incomplete data. Every change is read
// back from the database on a fresh connection.
#include "Empleados.h"

#include "core/SvrDatos.h"
#include "roster/CamposEmpleados.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "shell/Formularios.h"

#include <QApplication>
#include <QDate>
#include <QLayout>
#include <QTest>

using namespace prueba;

namespace {
const QString kAcmeMayo = QString("CUIT = '%1' AND Periodo = '2024/05' AND Secuencia = 0").arg(kAcme);
}  // namespace

TEST_F(EmpleadosTest, AbreDesdeLasDeclaracionesYElAvisoCorreAlCerrar) {
  const bool despues = Abrir({}, [&] {
    EXPECT_EQ(f->windowTitle(), "Actualizar Nómina de Empleados");
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->parentWidget(), FormularioAbierto("FrmDeclaracionJurada"));
    EXPECT_EQ(Etiqueta("LbEmpresa")->text(), QString(kAcme) + " ACME SA");
    EXPECT_EQ(Etiqueta("lbPeriodo")->text(), "2024/05");
    EXPECT_EQ(Etiqueta("lbSecuencia")->text(), "0");
    // The first row by CUIL, browsing, on tab 0.
    EXPECT_EQ(Campo(12)->Text(), "20-11111111-1");
    EXPECT_EQ(Campo(2)->Text(), "ALVAREZ ANA");
    EXPECT_EQ(Etiqueta("lbSexo")->text(), "FEMENINO");
    EXPECT_EQ(Solapas()->currentIndex(), 0);
    EXPECT_EQ(Solapas()->count(), 4);
    EXPECT_EQ(Solapas()->tabText(2), "Familares");
    EXPECT_TRUE(Solapas()->isTabVisible(2));
    EXPECT_TRUE(Solapas()->isTabVisible(3));
    EXPECT_TRUE(Boton("Modificar")->isEnabled());
    EXPECT_TRUE(Campo(12)->Locked());
    Clic("Siguiente");
    EXPECT_EQ(Campo(2)->Text(), "PEREZ JUAN");
    EXPECT_EQ(Etiqueta("lbSexo")->text(), "MASCULINO");
    // Tab 1 shows the same CUIL, and the lookups' descriptions.
    EXPECT_EQ(Etiqueta("lblCampos(0)")->text(), "20-22222222-2");
    EXPECT_EQ(Etiqueta("lblDescrip(26)")->text(), "OBRA SOCIAL KOLT");
    EXPECT_EQ(Etiqueta("lblDescrip(30)")->text(), "Activo");

    // A new employee, saved.
    Clic("Nuevo");
    EXPECT_TRUE(f->lAlta);
    EXPECT_FALSE(Solapas()->isTabEnabled(2));
    CargarDatosPersonales("20555555556", "nuevo empleado");
    CargarCodigos();
    Escribir(Campo(28), "2000");
    Escribir(Campo(27), "2100");
    Tab();
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(f->modo(), FormularioRegistro::Consultando);
    EXPECT_TRUE(Solapas()->isTabEnabled(2));
  });
  EXPECT_TRUE(despues);
  EXPECT_EQ(Filas(kAcmeMayo), 3);
  const QString w = kAcmeMayo + " AND CUIL = '20-55555555-6'";
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empleados WHERE " + w).toString(), "NUEVO EMPLEADO");
  EXPECT_EQ(EnBase("SELECT CodigodeActividad FROM Empleados WHERE " + w).toInt(), 49);
  EXPECT_EQ(EnBase("SELECT CodigodeObraSocial FROM Empleados WHERE " + w).toString(), "104356");
  EXPECT_EQ(EnBase("SELECT CantidadHoras FROM Empleados WHERE " + w).toInt(), 0);
  EXPECT_DOUBLE_EQ(EnBase("SELECT RemuneracionImponible4 FROM Empleados WHERE " + w).toDouble(), 2000);
  EXPECT_DOUBLE_EQ(EnBase("SELECT RemuneracionTotal FROM Empleados WHERE " + w).toDouble(), 2100);
  EXPECT_GT(EnBase("SELECT ImpCOS FROM Empleados WHERE " + w).toDouble(), 0);
  EXPECT_EQ(EnBase("SELECT AF_Situacion1 FROM Empleados WHERE " + w).toInt(), 1);
  EXPECT_EQ(EnBase("SELECT AF_TipoEmpresa FROM Empleados WHERE " + w).toInt(), 1);
  EXPECT_EQ(EnBase("SELECT AF_Regimen FROM Empleados WHERE " + w).toInt(), 1);
  EXPECT_EQ(EnBase("SELECT AF_CodigodeSiniestrado FROM Empleados WHERE " + w).toInt(), 0);
  // A new row keeps locality 0 ("Sin especificar", the list's first item),
  // which names no zone.
  EXPECT_EQ(EnBase("SELECT AF_ProvinciaLocalidad FROM Empleados WHERE " + w).toInt(), 0);
  EXPECT_TRUE(EnBase("SELECT AF_CodigodeZona IS NULL FROM Empleados WHERE " + w).toBool());
  EXPECT_EQ(EnBase("SELECT AF_Situacion2 FROM Empleados WHERE " + w).toInt(), -1);
  EXPECT_EQ(EnBase("SELECT date(FechaAlta) FROM Empleados WHERE " + w).toString(),
            QDate::currentDate().toString("yyyy-MM-dd"));
}

// Another program deletes the declaration and its roster while the form
// shows it: the next save is refused with a message and leaves no roster row
// without its declaration.
TEST_F(EmpleadosTest, GrabarTrasBorrarseLaDeclaracionNoDejaFilasHuerfanas) {
  ASSERT_TRUE(Abrir({}, [&] {
    CrearBase(base, QString("DELETE FROM Empleados WHERE %1; DELETE FROM DeclaracionesJuradas WHERE "
                            "CUIT = '%2' AND Periodo = '2024/05' AND Secuencia = 0;")
                        .arg(kAcmeMayo, kAcme));
    Clic("Nuevo");
    CargarDatosPersonales("20555555556", "nuevo empleado");
    CargarCodigos();
    Escribir(Campo(28), "2000");
    Tab();
    ui::prueba::Limpiar();
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{kMsgDeclaracionEliminada});
    EXPECT_EQ(f->modo(), FormularioRegistro::Agregando);
  }));
  EXPECT_EQ(Filas("1 = 1 AND " + kAcmeMayo), 0);
  EXPECT_EQ(Filas("CUIL = '20-55555555-6'"), 0);
  EXPECT_EQ(EnBase("SELECT COUNT(*) FROM Empleados e WHERE NOT EXISTS (SELECT 1 FROM "
                   "DeclaracionesJuradas d WHERE d.CUIT = e.CUIT AND d.Periodo = e.Periodo AND "
                   "d.Secuencia = e.Secuencia) AND e.CUIT = '" + QString(kAcme) + "' AND e.Secuencia = 0")
                .toInt(),
            0);
}

// Another program deletes only the declaration: its roster rows stay, and
// the database refuses neither a change nor a deletion of them. The form
// writes its rows through the roster model, which checks the declaration
// inside the transaction: the change and the deletion are both refused with
// the message, nothing is written and the form keeps what was typed.
TEST_F(EmpleadosTest, SinLaDeclaracionNoSeGrabaNiSeBorraUnaFilaGuardada) {
  ASSERT_TRUE(Abrir({}, [&] {
    CrearBase(base, QString("DELETE FROM DeclaracionesJuradas WHERE CUIT = '%1' AND Periodo = "
                            "'2024/05' AND Secuencia = 0;")
                        .arg(kAcme));
    Clic("Modificar");
    Escribir(Campo(2), "otro nombre");
    ui::prueba::Limpiar();
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{kMsgDeclaracionEliminada});
    EXPECT_EQ(f->modo(), FormularioRegistro::Modificando);
    EXPECT_EQ(Campo(2)->Text(), "OTRO NOMBRE");
    Clic("Deshacer");
    EXPECT_EQ(Campo(2)->Text(), "ALVAREZ ANA");

    ui::prueba::Limpiar();
    ui::prueba::SiguienteRespuesta(ui::vbOK);
    Clic("Borrar");
    EXPECT_EQ(Textos(), (QStringList{"Realmente Desea Eliminar el Registro ?", kMsgDeclaracionEliminada}));
    // The refused deletion is not left pending: the row is shown again.
    EXPECT_EQ(Campo(12)->Text(), "20-11111111-1");
  }));
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empleados WHERE " + kAcmeMayo +
                   " AND CUIL = '20-11111111-1'")
                .toString(),
            "ALVAREZ ANA");
  EXPECT_EQ(Filas(kAcmeMayo), 2);
}

TEST_F(EmpleadosTest, LaSecuenciaSeMuestraComoNumero) {
  Declaracion d;
  d.secuencia = 3;
  ASSERT_TRUE(Abrir(d, [&] {
    EXPECT_EQ(Etiqueta("lbSecuencia")->text(), "3");
    EXPECT_EQ(Campo(2)->Text(), "GOMEZ LUIS");
  }));
}

TEST_F(EmpleadosTest, NominaVaciaNuncaGrabaUnaFilaEnBlanco) {
  Declaracion d;
  d.cuit = kSinNomina;
  d.exportaAFIP = false;
  ASSERT_TRUE(Abrir(d, [&] {
    EXPECT_TRUE(Campo(12)->Text().isEmpty());
    EXPECT_FALSE(Boton("Modificar")->isEnabled());
    EXPECT_FALSE(Boton("Borrar")->isEnabled());
    EXPECT_TRUE(Boton("Nuevo")->isEnabled());
    // A cancelled add comes back to the empty state.
    Clic("Nuevo");
    Clic("Deshacer");
    EXPECT_FALSE(Boton("Modificar")->isEnabled());
    EXPECT_FALSE(Boton("Borrar")->isEnabled());
    EXPECT_TRUE(Campo(12)->Text().isEmpty());
    // The new row's empty CUIL, left for Grabar, is refused by its own check
    // and the save does not run. With a CUIL and no other data the save stops
    // at the required check, which walks tab 1 before tab 0 (the health fund,
    // situation and activity have defaults).
    Clic("Nuevo");
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{"El CUIT ingresado es Incorrecto"});
    EXPECT_EQ(f->modo(), FormularioRegistro::Agregando);
    ui::prueba::Limpiar();
    Escribir(Campo(12), "20555555556");
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{"El Dato ingresado en : Condición es incorrecto"});
    Clic("Deshacer");
  }));
  EXPECT_EQ(Filas(QString("CUIT = '%1'").arg(kSinNomina)), 0);
  EXPECT_EQ(Filas("CUIL IS NULL OR CUIL = ''"), 0);
}

TEST_F(EmpleadosTest, BorrarDejaLosFamiliaresYVuelveAlEstadoVacio) {
  Declaracion d;
  d.secuencia = 3;
  ASSERT_TRUE(Abrir(d, [&] {
    ui::prueba::SiguienteRespuesta(ui::vbOK);
    Clic("Borrar");
    EXPECT_FALSE(Boton("Modificar")->isEnabled());
    EXPECT_FALSE(Boton("Borrar")->isEnabled());
    EXPECT_TRUE(Campo(12)->Text().isEmpty());
  }));
  EXPECT_EQ(Filas(QString("CUIT = '%1' AND Secuencia = 3").arg(kAcme)), 0);
  EXPECT_EQ(Filas("1 = 1"), 4);
  ASSERT_TRUE(Abrir({}, [&] {
    Clic("Siguiente");
    ui::prueba::SiguienteRespuesta(ui::vbOK);
    Clic("Borrar");
  }));
  EXPECT_EQ(Filas("CUIL = '20-22222222-2'"), 0);
  EXPECT_EQ(EnBase("SELECT COUNT(*) FROM Familiares WHERE CUILTitular = '20-22222222-2'").toInt(), 1);
}

// Without the tax agency's export tab 3 is hidden and its drop-down lists
// are neither read nor written, while its text fields still are; with the
// single allowance system the family tab is hidden. Tabs keep their numbers.
TEST_F(EmpleadosTest, SolapasSegunLaEmpresa) {
  Declaracion d;
  d.exportaAFIP = false;
  d.sistemaUnico = true;
  ASSERT_TRUE(Abrir(d, [&] {
    EXPECT_FALSE(Solapas()->isTabVisible(3));
    EXPECT_FALSE(Solapas()->isTabVisible(2));
    EXPECT_EQ(Solapas()->count(), 4);
    EXPECT_EQ(Solapas()->tabText(3), " Exportación AFIP");
    EXPECT_EQ(ComboAF(7)->count(), 0);
    Clic("Siguiente");
    EXPECT_EQ(Campo(40)->Text(), "1500,00");
    Clic("Modificar");
    Campo(40)->setText("1750,25");  // tab 3 is out of reach; the field still stores
    Clic("Grabar");
    EXPECT_EQ(f->modo(), FormularioRegistro::Consultando);
  }));
  const QString w = kAcmeMayo + " AND CUIL = '20-22222222-2'";
  EXPECT_DOUBLE_EQ(EnBase("SELECT AF_SueldoAdic FROM Empleados WHERE " + w).toDouble(), 1750.25);
  EXPECT_EQ(EnBase("SELECT AF_Situacion2 FROM Empleados WHERE " + w).toInt(), -1);
  EXPECT_EQ(EnBase("SELECT AF_Situacion3 FROM Empleados WHERE " + w).toInt(), 5);
  EXPECT_EQ(EnBase("SELECT AF_ProvinciaLocalidad FROM Empleados WHERE " + w).toInt(), 4);
}

// A Null code shows no selection and stays Null; a stored code the list
// lacks is shown as an extra item and written back; -1 is the empty item.
TEST_F(EmpleadosTest, ListasDeLaAFIPConCodigosNulosYAjenos) {
  ASSERT_TRUE(Abrir({}, [&] {
    // ALVAREZ: no codes but a regime (77) the list lacks.
    EXPECT_EQ(ComboAF(7)->currentIndex(), -1);
    EXPECT_EQ(ComboAF(4)->currentIndex(), -1);
    EXPECT_EQ(ComboAF(3)->currentText(), "código 77");
    Clic("Siguiente");  // PEREZ: every code
    EXPECT_EQ(ComboAF(5)->currentIndex(), 0);  // -1: the empty item
    EXPECT_EQ(ComboAF(5)->currentText(), "");
    EXPECT_EQ(ComboAF(6)->currentText(), "Licencia por maternidad");
    EXPECT_EQ(ComboAF(2)->currentText(), "Buenos Aires - Berisso");
    EXPECT_EQ(ComboAF(3)->findText("código 77"), -1);
    Clic("Anterior");  // back to ALVAREZ: PEREZ's positions do not stay
    EXPECT_EQ(ComboAF(7)->currentIndex(), -1);
    EXPECT_EQ(ComboAF(2)->currentIndex(), -1);
    Clic("Modificar");
    Clic("Grabar");
    Clic("Siguiente");
    Clic("Modificar");
    Solapa(3);
    ElegirEnCombo(ComboAF(2), 2);  // Avellaneda, zone 02 (after "Sin especificar" and Almte. Brown)
    ElegirEnCombo(ComboAF(6), 0);  // no third situation
    Clic("Grabar");
  }));
  const QString alvarez = kAcmeMayo + " AND CUIL = '20-11111111-1'";
  for (const char *c : {"AF_Situacion1", "AF_Situacion2", "AF_TipoEmpresa", "AF_ProvinciaLocalidad",
                        "AF_CodigodeSiniestrado"})
    EXPECT_TRUE(EnBase(QString("SELECT %1 IS NULL FROM Empleados WHERE ").arg(c) + alvarez).toBool()) << c;
  EXPECT_EQ(EnBase("SELECT AF_Regimen FROM Empleados WHERE " + alvarez).toInt(), 77);
  const QString perez = kAcmeMayo + " AND CUIL = '20-22222222-2'";
  EXPECT_EQ(EnBase("SELECT AF_Situacion2 FROM Empleados WHERE " + perez).toInt(), -1);
  EXPECT_EQ(EnBase("SELECT AF_Situacion3 FROM Empleados WHERE " + perez).toInt(), -1);
  EXPECT_EQ(EnBase("SELECT AF_ProvinciaLocalidad FROM Empleados WHERE " + perez).toInt(), 2);
  EXPECT_EQ(EnBase("SELECT AF_CodigodeZona FROM Empleados WHERE " + perez).toString(), "02");
  EXPECT_EQ(EnBase("SELECT AF_Situacion1 FROM Empleados WHERE " + perez).toInt(), 1);
}

TEST_F(EmpleadosTest, EmpleadorEspecialHastaJunio2022) {
  Declaracion d;
  d.cuit = kEspecial;
  d.periodo = "2022/06";
  d.exportaAFIP = false;
  const QString w = QString("CUIT = '%1' AND Periodo = '%2'").arg(kEspecial);
  ASSERT_TRUE(Abrir(d, [&] {
    QCheckBox *korvel = f->findChild<QCheckBox *>("chkKorvel");
    EXPECT_TRUE(korvel->isVisible() || !korvel->isHidden());
    EXPECT_FALSE(korvel->isHidden());
    EXPECT_FALSE(Etiqueta("lbkorvel")->isHidden());
    EXPECT_FALSE(korvel->isChecked());  // 5 is not the mark
    EXPECT_FALSE(korvel->isEnabled());
    Clic("Modificar");
    EXPECT_TRUE(korvel->isEnabled());
    Clic("Grabar");
  }));
  EXPECT_EQ(EnBase("SELECT idSituacionRevistaSSS FROM Empleados WHERE " + w.arg("2022/06")).toInt(), 0);
  ASSERT_TRUE(Abrir(d, [&] {
    Clic("Modificar");
    Solapa(1);
    QTest::mouseClick(f->findChild<QCheckBox *>("chkKorvel"), Qt::LeftButton);
    Clic("Grabar");
  }));
  EXPECT_EQ(EnBase("SELECT idSituacionRevistaSSS FROM Empleados WHERE " + w.arg("2022/06")).toInt(), 98);
  ASSERT_TRUE(Abrir(d, [&] { EXPECT_TRUE(f->findChild<QCheckBox *>("chkKorvel")->isChecked()); }));

  d.periodo = "2022/07";
  ASSERT_TRUE(Abrir(d, [&] {
    EXPECT_TRUE(f->findChild<QCheckBox *>("chkKorvel")->isHidden());
    EXPECT_TRUE(Etiqueta("lbkorvel")->isHidden());
    Clic("Modificar");
    Clic("Grabar");
  }));
  EXPECT_EQ(EnBase("SELECT idSituacionRevistaSSS FROM Empleados WHERE " + w.arg("2022/07")).toInt(), 5);
}

// A row imported with incomplete data must pass the required check before
// its mark goes; the marks of an employee added before do not count.
TEST_F(EmpleadosTest, FilaImportadaPideSusDatosYPierdeLaMarca) {
  CrearBase(base, QString("UPDATE Empleados SET ControlImportacionAFIP = 1 WHERE CUIL = '20-22222222-2'"));
  const QString perez = kAcmeMayo + " AND CUIL = '20-22222222-2'";
  const QString alvarez = kAcmeMayo + " AND CUIL = '20-11111111-1'";
  ASSERT_TRUE(Abrir({}, [&] {
    // A row without the mark saves with no check at all.
    Clic("Modificar");
    Escribir(Campo(2), "ALVAREZ ANA MARIA");
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{});
    // An employee added with every field checked.
    Clic("Nuevo");
    CargarDatosPersonales("20666666667", "OTRO");
    CargarCodigos();
    Tab();
    Clic("Grabar");
    ASSERT_EQ(Textos(), QStringList{});
    // The imported row: its own personal data was never checked.
    Clic("Primero");
    Clic("Siguiente");
    ASSERT_EQ(Campo(12)->Text(), "20-22222222-2");
    Clic("Modificar");
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{"El Dato ingresado en : Nombre es incorrecto"});
    EXPECT_EQ(f->modo(), FormularioRegistro::Modificando);
    // The amounts were computed before the check stopped the save.
    EXPECT_FALSE(Etiqueta("lbImpCos")->text().isEmpty());
    Clic("Deshacer");
  }));
  EXPECT_TRUE(EnBase("SELECT ControlImportacionAFIP FROM Empleados WHERE " + perez).toBool());
  EXPECT_EQ(EnBase("SELECT Nombre FROM Empleados WHERE " + alvarez).toString(), "ALVAREZ ANA MARIA");

  ui::prueba::Limpiar();
  ASSERT_TRUE(Abrir({}, [&] {
    Clic("Siguiente");
    Clic("Modificar");
    CargarDatosPersonales("", "PEREZ JUAN");
    Clic("Grabar");
    EXPECT_EQ(Textos(), QStringList{});
    EXPECT_EQ(f->modo(), FormularioRegistro::Consultando);
  }));
  EXPECT_FALSE(EnBase("SELECT ControlImportacionAFIP FROM Empleados WHERE " + perez).toBool());
}

TEST_F(EmpleadosTest, ErrorAlAbrirSeMuestraYNoCorreElAviso) {
  principal->mnuDDJJ->trigger();
  gSvrDatos().Desconectar();
  gSvrDatos().cConexion = CadenaPara(config.archivo("no-existe.mdb"));
  bool corrio = false;
  ContextoDJ ctx;
  ctx.ExportaAFIP = true;
  ctx.cCuit = kAcme;
  ctx.cNombre = "ACME SA";
  ctx.cPeriodo = "2024/05";
  MostrarFrmEmpleados(gSvrDatos(), FormularioAbierto("FrmDeclaracionJurada"), ctx, [&] { corrio = true; });
  EXPECT_FALSE(corrio);
  ASSERT_EQ(Textos().size(), 1);
  EXPECT_FALSE(Textos().front().isEmpty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(principal->findChild<FrmEmpleados *>(), nullptr);
}

TEST_F(EmpleadosTest, BuscaPorCuilYPorNombre) {
  ASSERT_TRUE(Abrir({}, [&] {
    auto *busqueda = f->findChild<DrakmorText *>("TxtBusq");
    auto *entrada = f->findChild<QComboBox *>("cboBusq");
    EXPECT_EQ(entrada->itemText(0), "CUIL");
    EXPECT_EQ(entrada->itemText(1), "Nombre");
    Escribir(busqueda, "20222222222");
    EXPECT_EQ(busqueda->Text(), "20-22222222-2");
    Clic("Consulta");
    EXPECT_EQ(Campo(2)->Text(), "PEREZ JUAN");
    Escribir(busqueda, "20999999999");
    Clic("Consulta");
    EXPECT_EQ(Textos(), QStringList{"No existe Información con esta clave"});
    EXPECT_EQ(Campo(2)->Text(), "PEREZ JUAN");
  }));
}

// Descriptions of any length stay inside their places: the form keeps its
// width, within the 1024-pixel main window, whatever the codes shown say.
TEST_F(EmpleadosTest, LasDescripcionesLargasNoEnsanchanElFormulario) {
  ASSERT_TRUE(Abrir({}, [&] {
    QWidget *ventana = Solapas()->window();
    ventana->layout()->activate();
    const int ancho = ventana->width();
    EXPECT_LE(ancho, 1024);
    const QString larga = QString("Trabajador con una descripcion de codigo muy larga ").repeated(3);
    QList<QLabel *> descripciones;
    for (QLabel *l : ventana->findChildren<QLabel *>())
      if (l->objectName().startsWith("lblDescrip")) descripciones << l;
    ASSERT_GT(descripciones.size(), 5);
    for (int solapa : {0, 1, 3, 2}) {
      Solapa(solapa);
      for (QLabel *l : descripciones) l->setText(larga);
      ventana->layout()->activate();
      QApplication::processEvents();
      EXPECT_EQ(ventana->width(), ancho) << "tab " << solapa;
    }
    for (QLabel *l : descripciones) {
      if (!l->isVisible()) continue;
      const QRect lugar(l->mapTo(ventana, QPoint(0, 0)), l->size());
      EXPECT_TRUE(ventana->rect().contains(lugar)) << l->objectName().toStdString();
      EXPECT_EQ(l->text(), larga);  // the whole text stays, shown elided
    }
  }));
}

// The descriptions of the usual codes read whole beside their codes on the
// declaration tab ("SERVICIOS COMUNES Mayor de 18 años").
TEST_F(EmpleadosTest, LasDescripcionesHabitualesSeLeenEnteras) {
  ASSERT_TRUE(Abrir({}, [&] {
    Solapa(1);
    QWidget *ventana = Solapas()->window();
    ventana->layout()->activate();
    QApplication::processEvents();
    using namespace empleados::campos;
    for (int i : {kSituacion, kCondicion, kActividad, kModalidad}) {
      QLabel *l = ventana->findChild<QLabel *>(QString("lblDescrip(%1)").arg(i));
      ASSERT_TRUE(l) << i;
      if (i != kModalidad) {  // the row shown has none
        EXPECT_FALSE(l->text().isEmpty()) << i;
      }
      EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
          << l->text().toStdString();
    }
  }));
}
