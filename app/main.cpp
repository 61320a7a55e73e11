// The program's entry point.
#include <QApplication>
#include <QMainWindow>
#include <sys/stat.h>

int main(int argc, char **argv) {
  umask(077);  // the program's files are the user's alone
  QApplication app(argc, argv);
  QMainWindow w;
  w.setWindowTitle("Tarvine");
  w.show();
  return app.exec();
}
