// The calendar: today's month and the time at which it was opened.
#pragma once

#include <QDialog>

class QCalendarWidget;
class QLabel;

class FrmCalendario : public QDialog {
  Q_OBJECT
 public:
  explicit FrmCalendario(QWidget *owner = nullptr);

  QLabel *Label1 = nullptr;
  QCalendarWidget *MonthView1 = nullptr;
};
