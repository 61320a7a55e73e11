// The purge window driven as a user drives it: what goes and what stays on
// two companies, the periods it refuses, and a delete that fails midway.
#include "maintenance/Depuracion.h"
#include "platform/ui/DrakmorText.h"
#include "platform/ui/Mensajes.h"
#include "maintenance/ui/FrmDepurar.h"
#include "tests/maintenance/Comun.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// After the DELETE, company 30-71234567-1 holds declarations 2019/12 and 2020/01 and company
// 30-50000000-3 holds 2019/11. The roster rows for 2019/06 and 2021/05 have no declaration.
// HUERFANO's titular has no roster row at all.
const char *const kFilas = R"(
INSERT INTO Empresa (idEmpresa, Nombre) VALUES ('30-71234567-1', 'ACME SA'), ('30-50000000-3', 'ZETA HNOS');
INSERT INTO DeclaracionesJuradas (CUIT, Periodo, Secuencia) VALUES
  ('30-71234567-1', '2019/12', 0), ('30-71234567-1', '2020/01', 0), ('30-50000000-3', '2019/11', 0),
  ('30-71234567-1', '2019/06', 0), ('30-50000000-3', '2021/05', 0);
INSERT INTO Empleados (CUIT, Periodo, Secuencia, CUIL) VALUES
  ('30-71234567-1', '2019/12', 0, '20-00000001-1'),
  ('30-71234567-1', '2020/01', 0, '20-00000001-1'),
  ('30-50000000-3', '2019/11', 0, '20-00000002-2'),
  ('30-71234567-1', '2019/06', 0, '20-00000003-3'),
  ('30-50000000-3', '2021/05', 0, '20-00000003-3');
-- Two roster rows an older program left without their declaration.
DELETE FROM DeclaracionesJuradas WHERE Periodo IN ('2019/06', '2021/05');
INSERT INTO Familiares (CUILTitular, Nombre) VALUES
  ('20-00000001-1', 'HIJO DE UNO'), ('20-00000002-2', 'HIJO DE DOS'),
  ('20-00000003-3', 'HIJO DE TRES'), ('20-00000009-9', 'HUERFANO');
)";

// f is a QPointer because WA_DeleteOnClose may delete the window when it closes. The pointer then
// reads null and the delete in TearDown does nothing.
class DepurarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prueba::Ejecutar(p.base(), kFilas);
    f = new FrmDepurar;
    f->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(prueba::Activar(f));
  }
  void TearDown() override { delete f; }

  QStringList Filas(const char *sql) { return prueba::Columna(p.base(), sql); }
  // A snapshot of all three tables, compared before and after to prove that nothing changed.
  QStringList Todo() {
    return Filas("SELECT Periodo || ' ' || CUIL FROM Empleados") +
           Filas("SELECT 'DJ ' || CUIT || ' ' || Periodo FROM DeclaracionesJuradas") +
           Filas("SELECT Nombre FROM Familiares");
  }
  // The box formats as it is typed: "202001" shows as "2020/01" and "20201" as "2020/1".
  void Escribir(const QString &texto) {
    QTest::mouseClick(f->TxtPeriodo, Qt::LeftButton);
    QTest::keyClicks(f->TxtPeriodo, texto);
  }
  QStringList Etiquetas() {
    return {f->lbDDJJ->text(), f->LbTitulares->text(), f->LbFamiliares->text()};
  }
  // Answers the warning and the question, and presses "Aceptar".
  void Aceptar() {
    // The first queued answer is for the backup warning and the second for the question.
    ui::prueba::SiguienteRespuesta(ui::vbOK);
    ui::prueba::SiguienteRespuesta(ui::vbOK);
    ui::prueba::Limpiar();
    QTest::mouseClick(f->Aceptar, Qt::LeftButton);
  }

  prueba::ProgramaEnUso p;
  QPointer<FrmDepurar> f;
};

// Purging before 2020/01 removes 2019/12, 2019/11 and the orphan 2019/06 from both companies, and
// keeps 2020/01 and the orphan 2021/05. HIJO DE UNO and HIJO DE TRES stay because their titulars
// still have roster rows. HIJO DE DOS and HUERFANO go.
TEST_F(DepurarTest, PurgeBeforePeriodGoesAcrossCompaniesAndKeepsMembersByTitularAlone) {
  Escribir("202001");
  EXPECT_EQ(f->TxtPeriodo->Text(), "2020/01");
  Aceptar();
  const auto &m = ui::prueba::Mensajes();
  ASSERT_EQ(m.size(), 3);
  EXPECT_EQ(m[0].Texto, "Realice un resguardo de la información antes de Depurar el Sistema");
  EXPECT_EQ(m[0].Titulo, "Atención!!!");
  EXPECT_EQ(m[1].Texto, "Desea Depurar el Sistema");
  EXPECT_EQ(m[1].Botones, ui::vbQuestion | ui::vbOKCancel);
  EXPECT_EQ(m[2].Texto, "Proceso Finalizado !!! Realice un mantenimiento");
  EXPECT_EQ(Filas("SELECT Periodo || ' ' || CUIL FROM Empleados ORDER BY Periodo"),
            (QStringList{"2020/01 20-00000001-1", "2021/05 20-00000003-3"}));
  EXPECT_EQ(Filas("SELECT Periodo FROM DeclaracionesJuradas"), QStringList{"2020/01"});
  EXPECT_EQ(Filas("SELECT Nombre FROM Familiares ORDER BY Nombre"),
            (QStringList{"HIJO DE TRES", "HIJO DE UNO"}));
  EXPECT_EQ(Etiquetas(), (QStringList{"Ok", "Ok", "Ok"}));
  EXPECT_TRUE(f->isVisible());
}

TEST_F(DepurarTest, AnswerOtherThanOkDeletesNothing) {
  const QStringList antes = Todo();
  Escribir("202001");
  ui::prueba::SiguienteRespuesta(ui::vbOK);
  // Cancel on the question must leave the tables and the result labels untouched.
  ui::prueba::SiguienteRespuesta(ui::vbCancel);
  QTest::mouseClick(f->Aceptar, Qt::LeftButton);
  EXPECT_EQ(Todo(), antes);
  EXPECT_EQ(Etiquetas(), (QStringList{"", "", ""}));
}

TEST_F(DepurarTest, BadPeriodsAreRefusedAndKeepTheFocus) {
  const QStringList antes = Todo();
  struct Caso {
    const char *tecleado, *texto;
  } casos[] = {{"202013", "2020/13"}, {"20a001", "20a0/01"}, {"20201", "2020/1"}, {"", ""}, {"202000", "2020/00"}};
  // Each case empties the box and moves focus to the window first, so focus back on the box proves
  // the refusal put it there. The cases cover month 13, a letter, a one-digit month, nothing, and
  // month 00.
  for (const Caso &c : casos) {
    f->TxtPeriodo->setText("");
    f->setFocus();
    ui::prueba::Limpiar();
    Escribir(c.tecleado);
    EXPECT_EQ(f->TxtPeriodo->Text(), c.texto);
    QTest::mouseClick(f->Aceptar, Qt::LeftButton);
    ASSERT_EQ(ui::prueba::Mensajes().size(), 1) << c.texto;
    EXPECT_EQ(ui::prueba::UltimoMensaje(), "Periodo Incorrecto");
    EXPECT_EQ(ui::prueba::Mensajes()[0].Icono(), ui::vbCritical);
    EXPECT_EQ(QApplication::focusWidget(), f->TxtPeriodo) << c.texto;
  }
  EXPECT_EQ(Todo(), antes);
  // "&Cancelar" closes the window without checking the box.
  ui::prueba::Limpiar();
  // Cancelar closes without validating. The window may already be deleted by WA_DeleteOnClose,
  // hence the null check.
  QTest::mouseClick(f->Cancelar, Qt::LeftButton);
  EXPECT_TRUE(ui::prueba::Mensajes().isEmpty());
  EXPECT_TRUE(f.isNull() || !f->isVisible());
}

TEST_F(DepurarTest, AcceptWithTheBoxNeverEnteredIsRefused) {
  const QStringList antes = Todo();
  ui::prueba::Limpiar();
  QTest::mouseClick(f->Aceptar, Qt::LeftButton);
  ASSERT_EQ(ui::prueba::Mensajes().size(), 1);
  EXPECT_EQ(ui::prueba::UltimoMensaje(), "Periodo Incorrecto");
  EXPECT_EQ(Todo(), antes);
}

TEST_F(DepurarTest, DeleteThatFailsMidwayDeletesNothing) {
  // The trigger makes the engine abort the purge partway. Whatever it deleted before must be
  // undone, since all three tables are compared against the snapshot.
  prueba::Ejecutar(p.base(), "CREATE TRIGGER Falla BEFORE DELETE ON DeclaracionesJuradas "
                             "BEGIN SELECT RAISE(ABORT, 'Falla simulada del motor'); END;");
  const QStringList antes = Todo();
  Escribir("202001");
  Aceptar();
  ASSERT_EQ(ui::prueba::Mensajes().size(), 3);
  EXPECT_TRUE(ui::prueba::UltimoMensaje().contains("Falla simulada del motor")) << ui::prueba::UltimoMensaje().toStdString();
  EXPECT_EQ(ui::prueba::Mensajes().last().Icono(), ui::vbCritical);
  EXPECT_EQ(Todo(), antes);
  EXPECT_EQ(Etiquetas(), (QStringList{"", "", ""}));
}

TEST(PeriodoDepuracion, OnlyYearSlashMonth) {
  // Surrounding spaces are accepted. A dash, a one-digit month and a three-digit month are
  // rejected.
  for (const char *bien : {"2020/01", "1999/12", " 2020/01 "}) EXPECT_TRUE(depuracion::PeriodoValido(bien)) << bien;
  for (const char *mal : {"2020/13", "2020/00", "20a0/01", "2020/1", "", "2020-01", "2020/011"})
    EXPECT_FALSE(depuracion::PeriodoValido(mal)) << mal;
}

}  // namespace
