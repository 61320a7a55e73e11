#include "RegistroConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace {

QString &CarpetaFijada() {
  static QString c;
  return c;
}

// The key's parts; empty when a part is empty or could leave the folder.
QStringList Partes(const QString &clave) {
  QStringList partes = clave.split(QChar('\\'), Qt::SkipEmptyParts);
  for (QString &p : partes) {
    p = p.trimmed();
    if (p.isEmpty() || p == "." || p == ".." || p.contains('/')) return {};
  }
  return partes;
}

// A value name is one entry of the file, never a group path.
bool NombreValido(const QString &nombre) {
  return !nombre.trimmed().isEmpty() && !nombre.contains('/') && !nombre.contains('\\');
}

// Value names ignore letter case, as key names do: the entry already in the
// file under the same name in other letters is the same value.
QString NombreEnArchivo(const QSettings &s, const QString &nombre) {
  const QStringList hay = s.childKeys();
  if (hay.contains(nombre)) return nombre;
  for (const QString &h : hay)
    if (h.compare(nombre, Qt::CaseInsensitive) == 0) return h;
  return nombre;
}

}  // namespace

void RegistroConfig::FijarCarpeta(const QString &carpeta) { CarpetaFijada() = carpeta; }

QString RegistroConfig::Carpeta() {
  if (!CarpetaFijada().isEmpty()) return CarpetaFijada();
  const QString env = qEnvironmentVariable("TARVINE_CONFIG");
  if (!env.trimmed().isEmpty()) return env;
  QString c = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (c.isEmpty()) c = QDir::home().filePath(".config");
  return c;
}

QString RegistroConfig::ArchivoDeClave(RaizRegistro, const QString &clave) {
  QStringList partes = Partes(clave);
  if (partes.isEmpty()) return {};
  if (partes.first().compare("software", Qt::CaseInsensitive) == 0) {
    partes.removeFirst();
    if (partes.size() < 2) return {};
  } else {
    // Keys outside the software branch live in the software house's folder.
    partes.prepend("Drakmor");
  }
  // Registry keys ignore letter case: a folder or file already there under
  // the same name in other letters is the same key.
  auto nombreExistente = [](const QString &carpeta, const QString &nombre) {
    const QStringList hay = QDir(carpeta).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &h : hay)
      if (h == nombre) return h;
    for (const QString &h : hay)
      if (h.compare(nombre, Qt::CaseInsensitive) == 0) return h;
    return nombre;
  };
  QString ruta = Carpeta();
  for (int i = 0; i + 1 < partes.size(); ++i)
    ruta = QDir(ruta).filePath(nombreExistente(ruta, partes[i]));
  return QDir(ruta).filePath(nombreExistente(ruta, partes.last() + ".ini"));
}

bool RegistroConfig::GrabarValorRegistro(RaizRegistro raiz, const QString &clave,
                                         const QString &nombre, const QString &valor) {
  const QString archivo = ArchivoDeClave(raiz, clave);
  if (archivo.isEmpty() || !NombreValido(nombre)) return false;
  if (QFileInfo(archivo).isDir()) return false;
  if (!QDir().mkpath(QFileInfo(archivo).absolutePath())) return false;
  QSettings s(archivo, QSettings::IniFormat);
  if (s.status() != QSettings::NoError || !s.isWritable()) return false;
  s.setValue(NombreEnArchivo(s, nombre), valor);
  s.sync();
  return s.status() == QSettings::NoError;
}

bool RegistroConfig::LeerValorRegistro(RaizRegistro raiz, const QString &clave,
                                       const QString &nombre, QString &valor) {
  const QString archivo = ArchivoDeClave(raiz, clave);
  if (archivo.isEmpty() || !NombreValido(nombre)) return false;
  const QFileInfo fi(archivo);
  if (!fi.isFile() || !fi.isReadable()) return false;
  QSettings s(archivo, QSettings::IniFormat);
  const QString n = NombreEnArchivo(s, nombre);
  if (s.status() != QSettings::NoError || !s.contains(n)) return false;
  const QVariant v = s.value(n);
  // A hand-written value with commas reads as a list: it is one text.
  if (v.metaType().id() == QMetaType::QStringList) valor = v.toStringList().join(',');
  else valor = v.toString();
  return true;
}

RegistroConfig &gRegistroConfig() {
  static RegistroConfig r;
  return r;
}
