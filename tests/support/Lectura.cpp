/*
 * Runs external tools and reads their standard output, waiting up to 30 seconds for each; a tool
 * that does not finish gives an empty answer, or -1 for the page count.
 */
#include "Lectura.h"

#include <QProcess>
#include <QRegularExpression>

namespace prueba {

QStringList LeerCodigos(const QString &imagen) {
  QProcess p;
  // All symbologies are disabled and only Code 128 enabled; --raw prints each code's data alone,
  // one per line.
  p.start("zbarimg", {"--raw", "-q", "-Sdisable", "-Scode128.enable", imagen});
  if (!p.waitForFinished(30000)) return {};
  const QString salida = QString::fromUtf8(p.readAllStandardOutput());
  QStringList r = salida.split('\n');
  while (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
  return r;
}

QString TextoPdf(const QString &pdf) {
  QProcess p;
  p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString TextoPdfCrudo(const QString &pdf) {
  QProcess p;
  p.start("pdftotext", {"-raw", "-enc", "UTF-8", pdf, "-"});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

int PaginasPdf(const QString &pdf) {
  QProcess p;
  p.start("pdfinfo", {pdf});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return -1;
  // pdfinfo's "Pages:" line gives the count.
  const auto m = QRegularExpression(R"(Pages:\s+(\d+))").match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace prueba
