// The settings store: string values under a key, kept in settings files of
// the user's configuration folder (there is no registry on this platform).
//
// The key "software\Drakmor\DJK001" (the software house's key followed by the
// system identifier) is the file Drakmor/DJK001.ini under the settings folder;
// any other key path (such as "Control Panel\International") is a file under
// the software house's folder, Drakmor/Control Panel/International.ini. Keys
// are compared without regard to case, as registry keys are, so the reads'
// "Software\..." and the writes' "software\..." name the same file.
//
// The settings folder is the user's configuration folder; the environment
// variable TARVINE_CONFIG or FijarCarpeta (tests) put it elsewhere.
#pragma once

#include <QString>

// The predefined roots. Both live in the user's settings folder.
enum RaizRegistro { HKEY_CURRENT_USER = 1, HKEY_LOCAL_MACHINE = 2 };

class RegistroConfig {
 public:
  // Writes the string value; true when it was written to the file.
  bool GrabarValorRegistro(RaizRegistro raiz, const QString &clave, const QString &nombre,
                           const QString &valor);
  // True and the stored text in `valor` when the value exists and could be
  // read; false (and `valor` untouched) otherwise.
  bool LeerValorRegistro(RaizRegistro raiz, const QString &clave, const QString &nombre,
                         QString &valor);

  // The settings folder: FijarCarpeta's, else TARVINE_CONFIG, else the user's
  // configuration folder. An empty text returns to the default.
  static void FijarCarpeta(const QString &carpeta);
  static QString Carpeta();
  // The file that holds a key; empty for a key that cannot name a file.
  static QString ArchivoDeClave(RaizRegistro raiz, const QString &clave);
};

// The one settings component, created on first use, shared by start-up and
// the preferences.
RegistroConfig &gRegistroConfig();
