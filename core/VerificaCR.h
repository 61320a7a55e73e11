// The program's short-date format.
//
// Dates are typed and shown in the program's short-date pattern,
// FormatoFechaCorta(). Start-up asks VerificaCR for "dd/MM/yyyy" before
// anything touches a date. The program keeps its own regional settings: the
// pattern in force in the running program (the "locale", read once from the
// settings store or, when it holds none, taken from the system's locale) and
// the stored value sShortDate under "Control Panel\International" of the
// settings store (the "registry"). Setting the locale's pattern also stores
// it, so the pattern outlasts the program, and start-up never puts it back.
#pragma once

#include <QString>
#include <functional>

class VerificaCR {
 public:
  virtual ~VerificaCR() = default;

  // The locale's short-date pattern, or an empty text.
  QString ReadShortDateFromAPI();
  // The stored sShortDate, or an empty text.
  QString ReadShortDateFromReg();
  // Sets the pattern: in the locale, else in the store, else in the store
  // with the other year token; announces the change. True when set.
  bool TrySetShortDate(const QString &requiredPattern);
  // True when the pattern is in force afterwards (already, or once set).
  bool EnsureShortDate(const QString &requiredPattern);
  // Saves the locale's pattern and ensures the required one; a second call
  // answers true at once.
  bool LocalePush(const QString &requiredPattern);
  // Puts the saved pattern back (start-up never calls it).
  void LocalePop();

 protected:
  // "aaaa" (the Spanish year token, any case) becomes "yyyy"; otherwise
  // "yyyy" becomes "aaaa"; otherwise the pattern is returned unchanged.
  static QString SwapYearToken(const QString &pattern);
  // Lower case with "aaaa" read as "yyyy": the form in which patterns compare.
  static QString NormalizePattern(const QString &pattern);

  // The platform's side: read and set the locale's pattern, read and write
  // the stored value, announce the change to the program's windows.
  virtual QString LeerPatronLocale();
  virtual bool FijarPatronLocale(const QString &pattern);
  virtual QString LeerPatronRegistro();
  virtual bool GrabarPatronRegistro(const QString &pattern);
  virtual void AvisarCambio();

 private:
  void BroadcastIntlChange();
  bool WriteShortDateToReg(const QString &pattern);
  bool WriteShortDateToAPI(const QString &pattern);

  QString guardado_;
  bool empujado_ = false;
};

// The short-date pattern in force in the program ("dd/MM/yyyy" once start-up
// has forced it).
QString FormatoFechaCorta();
// Forgets the pattern in force, so that the next use reads it again from the
// store (as a new run of the program would).
void OlvidarFormatoFechaCorta();
// A pattern in the platform's notation (d, M, y, or a for the year; any case)
// in Qt's: "DD/MM/AAAA" gives "dd/MM/yyyy".
QString PatronParaQt(const QString &pattern);
// True when Qt can show and read dates with the pattern (d, M and y fields
// and separators, and a date survives the round trip).
bool PatronFechaValido(const QString &pattern);
// The function told when the pattern changes (the shell installs one that
// tells the open windows); none by default.
void InstalarAvisoCambioRegional(std::function<void()> aviso);

// Where the stored value lives.
inline constexpr const char *kClaveInternacional = "Control Panel\\International";
inline constexpr const char *kValorFechaCorta = "sShortDate";
