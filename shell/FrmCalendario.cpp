/*
 * Builds a small fixed-size calendar dialog that shows today's month in Spanish (Argentina) with
 * weeks starting on Sunday, plus a bold label with the time. The time is read once in the
 * constructor and is not refreshed afterwards. Pixeles turns the twip offsets into the dialog's
 * screen position.
 */
#include "FrmCalendario.h"

#include "platform/ui/Ventanas.h"
#include "platform/valores/Fechas.h"

#include <QCalendarWidget>
#include <QDate>
#include <QLabel>
#include <QLocale>
#include <QTime>
#include <QVBoxLayout>

FrmCalendario::FrmCalendario(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
  setObjectName("FrmCalendario");
  setWindowTitle("Calendario");

  auto *lay = new QVBoxLayout(this);
  MonthView1 = new QCalendarWidget(this);
  MonthView1->setObjectName("MonthView1");
  MonthView1->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
  MonthView1->setFirstDayOfWeek(Qt::Sunday);
  MonthView1->setGridVisible(true);
  MonthView1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  lay->addWidget(MonthView1);

  Label1 = new QLabel(this);
  Label1->setObjectName("Label1");
  QFont f = Label1->font();
  f.setBold(true);
  Label1->setFont(f);
  lay->addWidget(Label1);

  // Load: 300 twips from the top and 1000 from the left of the screen, the
  // time taken once, the month view on today.
  move(Pixeles(1000), Pixeles(300));
  Label1->setText(" Hora : " + fechas::EscribirHora(QTime::currentTime()));
  MonthView1->setSelectedDate(QDate::currentDate());
  MonthView1->setCurrentPage(QDate::currentDate().year(), QDate::currentDate().month());
  adjustSize();
  // The size comes from the laid-out hint, so the dialog cannot be resized.
  setFixedSize(sizeHint());
}
