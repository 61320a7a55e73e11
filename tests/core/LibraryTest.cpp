// The shared routines: check digits, number texts, copies, dates, keys.
#include "core/Library.h"
#include "platform/ui/Teclas.h"
#include "tests/support/Prueba.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDate>
#include <QDateTime>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

using namespace db;

// Only strings shaped NN-NNNNNNNN-N with the right last digit pass; empty, null and invalid
// QVariants are refused.
TEST(Library, VerificarDigitoCuit) {
  const QList<QPair<QVariant, bool>> casos = {
      {QString("30-10000001-2"), true},
      {QString("30-10000001-3"), false},
      {QString("09-10000001-2"), false},   // below 10
      {QString("30-10000002-0"), true},    // remainder 0: check digit 0
      {QString("30-10000008-0"), false},   // remainder 1: never valid
      {QString("30-10000008-1"), false},
      {QString("30-70418263-1"), true},
      {QString("20-12345678-6"), true},
      {QString("30-10000001-2 "), false},  // twelve... or more characters
      {QString("3010000001-2"), false},
      {QString("30-1000000A-2"), false},   // letters are not digits
      {QString("3A-10000001-2"), false},
      {QString("30 10000001 2"), false},
      {QString(""), false},
      {Null(), false},
      {QVariant(), false},
  };
  for (const auto &[v, ok] : casos) EXPECT_EQ(VerificarDigitoCuit(v), ok) << v.toString().toStdString();
}

// Valid numbers of every usual prefix, and the same numbers with another
// check digit, with a character out of place or with look-alike digits.
TEST(Library, VerificarDigitoCuitTabla) {
  // Eighteen valid numbers spread over seven prefixes.
  const QStringList validos = {
      "20-52601815-0", "20-90830166-9", "23-39099603-9", "23-08246281-3", "24-51819093-4",
      "24-78657975-5", "24-43231948-9", "27-62527601-8", "27-89555979-8", "30-71147104-5",
      "30-97465075-0", "30-29170342-5", "33-36671276-9", "33-84268465-5", "33-63212233-6",
      "34-07924402-5", "34-68599528-1", "34-90786666-3"};
  for (const QString &c : validos) {
    EXPECT_TRUE(VerificarDigitoCuit(c)) << c.toStdString();
    const int digito = c.right(1).toInt();
    // Every other last digit must fail. "20-52601815-0".left(12) is "20-52601815-", and appending
    // 1 through 9 gives nine texts that must all be refused, so exactly one check digit fits each
    // body.
    for (int otro = 0; otro <= 9; ++otro) {
      if (otro == digito) continue;
      EXPECT_FALSE(VerificarDigitoCuit(QString(c.left(12) + QString::number(otro)))) << c.toStdString();
    }
    // The shapes the check must refuse even with right digits.
    QString sinGuiones = c;
    sinGuiones.remove('-');
    // Removing the dashes, adding a leading space or a trailing newline, or putting a slash at
    // index 2 in place of the first dash each breaks the shape while the digits stay right.
    EXPECT_FALSE(VerificarDigitoCuit(sinGuiones)) << c.toStdString();
    EXPECT_FALSE(VerificarDigitoCuit(QString(" " + c))) << c.toStdString();
    EXPECT_FALSE(VerificarDigitoCuit(QString(c + "\n"))) << c.toStdString();
    EXPECT_FALSE(VerificarDigitoCuit(QString(c).replace(2, 1, '/'))) << c.toStdString();
  }
  // Digits of other scripts (Arabic-Indic, full width) are not digits here.
  EXPECT_FALSE(VerificarDigitoCuit(QString::fromUtf8("\u0663\u0660-10000001-2")));
  EXPECT_FALSE(VerificarDigitoCuit(QString::fromUtf8("30-1000000\uff11-2")));
  // A number held as a number is no CUIT text.
  EXPECT_FALSE(VerificarDigitoCuit(30100000012LL));
}

TEST(Library, ValidarFecha) {
  // Dates outside the accepted range or not real (31 February), texts that are not dates, and null
  // all answer the fixed date 01/01/1901; both 1900 and 3000 fall outside the range.
  EXPECT_EQ(ValidarFecha(QString("31/12/2020")), "31/12/2020");
  EXPECT_EQ(ValidarFecha(QString("15/06/1900")), "01/01/1901");
  EXPECT_EQ(ValidarFecha(QString("01/01/3000")), "01/01/1901");
  EXPECT_EQ(ValidarFecha(QString("31/02/2020")), "01/01/1901");
  EXPECT_EQ(ValidarFecha(QString("no es fecha")), "01/01/1901");
  EXPECT_EQ(ValidarFecha(Null()), "01/01/1901");
  // Date values read as themselves and answer as the program writes dates.
  EXPECT_EQ(ValidarFecha(QDate(2020, 12, 31)), "31/12/2020");
  // The time part of a date-time is dropped.
  EXPECT_EQ(ValidarFecha(QDateTime(QDate(2001, 2, 3), QTime(10, 0))), "03/02/2001");
  EXPECT_EQ(ValidarFecha(QDate(1900, 6, 15)), "01/01/1901");
  EXPECT_EQ(ValidarFecha(QDate()), "01/01/1901");
}

TEST(Library, CopiasDeRecordsets) {
  Recordset origen;
  // Twenty-four fields: C1 is text 40 wide, and every other field is an integer.
  for (int i = 0; i < 24; ++i) origen.AppendField(QString("C%1").arg(i), i == 1 ? adVarWChar : adInteger, i == 1 ? 40 : 0);
  origen.Open();
  // Copying two fields from an empty source gives an empty result rather than failing.
  EXPECT_EQ(CopiarDosCampos(origen.Clone(), "C0", "C1").RecordCount(), 0);
  for (int r = 0; r < 3; ++r) {
    origen.AddNew();
    // Each cell except C1 holds r * 100 + i, so field C2 of row r = 1 holds 102.
    for (int i = 0; i < 24; ++i) origen.SetValue(i, i == 1 ? QVariant(QString("Nombre %1").arg(r)) : QVariant(r * 100 + i));
    origen.Update();
  }
  Recordset dos = CopiarDosCampos(origen.Clone(), "C0", "C1");
  EXPECT_EQ(dos.FieldCount(), 2);
  EXPECT_EQ(dos.RecordCount(), 3);
  // The copy keeps the text field's width and has no pending changes.
  EXPECT_EQ(dos.FieldDef(1).DefinedSize, 40);
  EXPECT_EQ(dos.PendingCount(), 0);
  dos.MoveLast();
  EXPECT_EQ(dos["C1"].toString(), "Nombre 2");
  EXPECT_THROW(CopiarDosCampos(origen.Clone(), "C0", "NoEsta"), DbError);

  // Position 2 is the second row (r = 1), as the copy's C2 of 102 shows, so positions count from
  // 1.
  origen.SetAbsolutePosition(2);
  // The second argument is the number of leading fields copied: 3 gives C0 to C2, 0 gives all 24,
  // and 25 is more than exist and throws.
  Recordset uno = CopiarRegistro(origen, 3);
  EXPECT_EQ(uno.FieldCount(), 3);
  EXPECT_EQ(uno.RecordCount(), 1);
  EXPECT_EQ(uno["C2"].toInt(), 102);
  EXPECT_EQ(CopiarRegistro(origen, 0).FieldCount(), 24);
  EXPECT_THROW(CopiarRegistro(origen, 25), DbError);
  origen.MoveLast();
  // Moving past the last row leaves no current row, and copying then throws.
  origen.MoveNext();
  EXPECT_THROW(CopiarRegistro(origen, 3), DbError);  // past the last row
}

TEST(Library, ArchivosYCarpetaTemporal) {
  prueba::CarpetaTemporal dir;
  EXPECT_FALSE(ExisteArchivo(""));
  // ExisteArchivo does not count a folder as a file.
  EXPECT_FALSE(ExisteArchivo(dir.ruta()));
  EXPECT_FALSE(ExisteArchivo(dir.archivo("no")));
  QFile f(dir.archivo("si.txt"));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  EXPECT_TRUE(ExisteArchivo(dir.archivo("si.txt")));

  // The temp variable is saved and restored below, because the test changes it for the whole
  // process.
  const QByteArray antes = qgetenv("temp");
  qunsetenv("temp");
  // With the variable unset, or naming a folder that does not exist, the result is still a
  // non-empty folder; when it names an existing one, that folder's canonical path is returned.
  EXPECT_FALSE(DirectorioTemporal().isEmpty());
  qputenv("temp", dir.ruta().toUtf8());
  EXPECT_EQ(DirectorioTemporal(), QDir(dir.ruta()).canonicalPath());
  qputenv("temp", "/no/existe/esta/carpeta");
  EXPECT_FALSE(DirectorioTemporal().isEmpty());
  if (antes.isEmpty()) qunsetenv("temp");
  else qputenv("temp", antes);
}

TEST(Library, MostrarEstadoLlegaAlReceptor) {
  QString recibido;
  // With no receiver installed, the status is dropped without failing.
  MostrarEstado("sin receptor");
  InstalarReceptorEstado([&](const QString &t) { recibido = t; });
  MostrarEstado("Listo...");
  EXPECT_EQ(recibido, "Listo...");
  // The receiver captures a local by reference, so it is removed before the local goes out of
  // scope.
  InstalarReceptorEstado(nullptr);
}

TEST(Library, TeclaComoTabMueveElFoco) {
  QWidget w;
  auto *l = new QVBoxLayout(&w);
  auto *a = new QLineEdit(&w), *b = new QLineEdit(&w), *c = new QLineEdit(&w);
  l->addWidget(a);
  l->addWidget(b);
  l->addWidget(c);
  w.show();
  // The window must be active and pending events processed before the focus change takes effect.
  QApplication::setActiveWindow(&w);
  a->setFocus();
  QApplication::processEvents();
  // 65 is not handled: it comes back unchanged and the focus stays. 13 and 40 return 0, meaning
  // the key was used, and move the focus forward; 38 moves it back.
  EXPECT_EQ(TeclaComoTab(65), 65);
  EXPECT_EQ(QApplication::focusWidget(), a);
  EXPECT_EQ(TeclaComoTab(13), 0);
  EXPECT_EQ(QApplication::focusWidget(), b);
  EXPECT_EQ(TeclaComoTab(40), 0);
  EXPECT_EQ(QApplication::focusWidget(), c);
  EXPECT_EQ(TeclaComoTab(38), 0);
  EXPECT_EQ(QApplication::focusWidget(), b);
}

// A control that takes the Tab itself (a multi-line text) still passes the
// focus on; characters that share the arrows' codes are not arrows.
TEST(Library, TeclaComoTabDesdeUnTextoLargo) {
  QWidget w;
  auto *l = new QVBoxLayout(&w);
  auto *a = new QLineEdit(&w);
  auto *t = new QPlainTextEdit(&w);
  auto *c = new QLineEdit(&w);
  l->addWidget(a);
  l->addWidget(t);
  l->addWidget(c);
  w.show();
  QApplication::setActiveWindow(&w);
  t->setFocus();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), t);
  // From a multi-line text, 13 still moves the focus on and inserts no line break.
  EXPECT_EQ(TeclaComoTab(13), 0);
  EXPECT_EQ(QApplication::focusWidget(), c);
  EXPECT_TRUE(t->toPlainText().isEmpty());

  QKeyEvent parentesis(QEvent::KeyPress, Qt::Key_ParenLeft, Qt::NoModifier, "(");
  // The event form returns whether it took the key; a '(' is not taken, and the focus stays.
  EXPECT_FALSE(TeclaComoTabEvento(&parentesis));
  EXPECT_EQ(QApplication::focusWidget(), c);
  QKeyEvent arriba(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  EXPECT_TRUE(TeclaComoTabEvento(&arriba));
  EXPECT_EQ(QApplication::focusWidget(), t);
  // The keypad's Enter also moves the focus forward.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_TRUE(TeclaComoTabEvento(&enter));
  EXPECT_EQ(QApplication::focusWidget(), c);
}
