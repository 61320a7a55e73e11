// The roster form's print button, driven as a user drives it: the listing
// chosen previews its file, rows and title modally over the form, in every
// state of the form; the form's row and the field being edited are left as
// they were; the empty roster, even while a row is being added, gives the
// message.
#include "Empleados.h"
#include "Listados.h"

#include "core/SvrDatos.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"

#include <QTest>

using namespace prueba;

namespace {
const QString kTituloAcme =
    QString("Empresa: %1 ACME SA   Periodo: 2024/05  Secuencia: 0").arg(kAcme);
}  // namespace

TEST_F(EmpleadosTest, ImprimirCadaListadoSinTocarLaFilaNiLaEdicion) {
  // PEREZ JUAN came from an import with incomplete data.
  gSvrDatos().Ejecutar("UPDATE Empleados SET ControlImportacionAFIP = -1 WHERE CUIL = '20-22222222-2'",
                       db::adCmdText);
  gSvrDatos().Desconectar();
  ASSERT_TRUE(Abrir({}, [&] {
    QPushButton *imprimir = Boton("CmImprimir");
    ASSERT_TRUE(imprimir);
    EXPECT_EQ(imprimir->text(), "&Imprimir");
    EXPECT_EQ(imprimir->toolTip(), "Informe");
    Clic("Siguiente");
    ASSERT_EQ(Campo(2)->Text(), "PEREZ JUAN");

    struct Caso {
      int opcion;
      const char *archivo;
      int filas;
      QString formula;
    };
    for (const Caso &c : {Caso{0, "RpNomiApo.rpt", 2, kTituloAcme},
                          Caso{1, "RpNomiPersonal.rpt", 2, kTituloAcme},
                          Caso{2, "RpNomiPersonal.rpt", 1, kTituloAcme + " (Datos incompletos)"},
                          Caso{-1, "", -1, ""}}) {
      const auto v = ResponderListado(c.opcion);
      Clic("CmImprimir");
      EXPECT_EQ(v->vista, c.opcion >= 0) << c.opcion;
      EXPECT_EQ(v->archivo, c.archivo) << c.opcion;
      EXPECT_EQ(v->filas, c.filas) << c.opcion;
      EXPECT_EQ(v->formula, c.formula) << c.opcion;
      if (v->vista) { EXPECT_EQ(v->duenio, f); }
      ui::prueba::Limpiar();
    }
    EXPECT_EQ(Campo(2)->Text(), "PEREZ JUAN");
    EXPECT_EQ(f->Lista().Value("CUIL").toString(), "20-22222222-2");

    // While modifying: the typed name stays in its field, the form keeps
    // modifying, the stored rows print.
    Clic("Modificar");
    Escribir(Campo(2), "PEREZ JUAN CARLOS");
    EXPECT_TRUE(Boton("CmImprimir")->isEnabled());
    const auto v = ResponderListado(1);
    Clic("CmImprimir");
    EXPECT_EQ(v->filas, 2);
    EXPECT_EQ(f->modo(), FormularioRegistro::Modificando);
    EXPECT_EQ(Campo(2)->Text(), "PEREZ JUAN CARLOS");
    EXPECT_EQ(f->Lista().Value("CUIL").toString(), "20-22222222-2");
    EXPECT_NE(f->cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(Textos(), QStringList{});
  }));
}

TEST_F(EmpleadosTest, ImprimirLaNominaVaciaDaElMensaje) {
  Declaracion d;
  d.cuit = kSinNomina;
  d.nombre = "SIN NOMINA";
  ASSERT_TRUE(Abrir(d, [&] {
    auto mensaje = [&] {
      ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
      const ui::MensajeMostrado m = ui::prueba::Mensajes()[0];
      EXPECT_EQ(m.Texto, "No Existe Informacion Para La Consulta");
      EXPECT_EQ(m.Titulo, "Aviso !! ");
      EXPECT_EQ(m.Icono(), ui::vbCritical);
      ui::prueba::Limpiar();  // the preview's answer was not used
    };
    EXPECT_TRUE(Boton("CmImprimir")->isEnabled());
    ResponderListado(0);
    Clic("CmImprimir");
    mensaje();
    // Adding the first row: it is not in the roster until saved.
    Clic("Nuevo");
    EXPECT_TRUE(Boton("CmImprimir")->isEnabled());
    ResponderListado(1);
    Clic("CmImprimir");
    EXPECT_EQ(f->modo(), FormularioRegistro::Agregando);
    mensaje();
    ui::prueba::Limpiar();
  }));
}
