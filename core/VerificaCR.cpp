/*
 * Keeps the program's short-date pattern, in Qt's letters, in one shared Regional record.
 * PatronEnVigor loads it on first use from the value stored under the user's international key,
 * through gRegistroConfig, when that value converts to a valid pattern; otherwise it takes the
 * system locale's short format. FijarPatronLocale and AvisarCambio replace the pattern,
 * OlvidarFormatoFechaCorta forces a reload, and AvisarCambio also calls the callback set by
 * InstalarAvisoCambioRegional. VerificaCR builds on these: EnsureShortDate compares patterns after
 * NormalizePattern and writes only on a mismatch, while LocalePush and LocalePop save the pattern
 * in force and restore it around a period that needs another.
 */
#include "VerificaCR.h"

#include "platform/settings/RegistroConfig.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace {

struct Regional {
  bool cargado = false;
  QString patron;
  std::function<void()> aviso;
};

Regional &Reg() {
  static Regional r;
  return r;
}

QString LeerGuardado() {
  QString v;
  if (!gRegistroConfig().LeerValorRegistro(HKEY_CURRENT_USER, kClaveInternacional,
                                           kValorFechaCorta, v))
    return {};
  // Keeps only the text before the first NUL character, so a stored "dd/MM/yyyy\0" reads as
  // "dd/MM/yyyy"; a failed read gives an empty text.
  return v.section(QChar('\0'), 0, 0);
}

// The pattern in force: loaded once from the store, else from the system.
QString &PatronEnVigor() {
  Regional &r = Reg();
  if (!r.cargado) {
    r.cargado = true;
    const QString guardado = PatronParaQt(LeerGuardado());
    r.patron = PatronFechaValido(guardado) ? guardado
                                           : QLocale::system().dateFormat(QLocale::ShortFormat);
  }
  return r.patron;
}

}  // namespace

// Letters map regardless of case, and a or A counts as year: "dd/mm/aaaa" becomes "dd/MM/yyyy".
// Other characters pass unchanged.
QString PatronParaQt(const QString &pattern) {
  QString r;
  r.reserve(pattern.size());
  for (const QChar c : pattern) {
    switch (c.unicode()) {
      case 'd': case 'D': r += QChar('d'); break;
      case 'm': case 'M': r += QChar('M'); break;
      case 'y': case 'Y': case 'a': case 'A': r += QChar('y'); break;
      default: r += c;
    }
  }
  return r;
}

bool PatronFechaValido(const QString &pattern) {
  if (pattern.isEmpty()) return false;
  // Accepts only runs of d, M and y plus separators that are neither letters nor apostrophes; the
  // next check then requires all three letters to be present.
  static const QRegularExpression forma("^(d{1,2}|M{1,2}|y{2}|y{4}|[^A-Za-z'])+$");
  if (!forma.match(pattern).hasMatch()) return false;
  if (!pattern.contains('d') || !pattern.contains('M') || !pattern.contains('y')) return false;
  const QDate prueba(2004, 9, 21);
  // A round trip through the same pattern: "dd/MM/yyyy" writes "21/09/2004" and reads back day 21.
  // A pattern that does not read back gives an invalid date, whose day is 0.
  return QDate::fromString(prueba.toString(pattern), pattern).day() == 21;
}

QString FormatoFechaCorta() { return PatronEnVigor(); }

void OlvidarFormatoFechaCorta() {
  Reg().cargado = false;
  Reg().patron.clear();
}

void InstalarAvisoCambioRegional(std::function<void()> aviso) { Reg().aviso = std::move(aviso); }

// ---------------------------------------------------------------------------
// The platform's side.

QString VerificaCR::LeerPatronLocale() { return PatronEnVigor(); }

bool VerificaCR::FijarPatronLocale(const QString &pattern) {
  const QString qt = PatronParaQt(pattern);
  // The pattern is validated in Qt's letters but stored as given: "dd/mm/aaaa" is stored as is,
  // while "dd/MM/yyyy" is put in force.
  if (!PatronFechaValido(qt)) return false;
  // As the system's locale settings are, the locale's pattern is kept in the
  // store: it holds for this run and the next ones.
  if (!gRegistroConfig().GrabarValorRegistro(HKEY_CURRENT_USER, kClaveInternacional,
                                             kValorFechaCorta, pattern))
    return false;
  PatronEnVigor() = qt;
  return true;
}

QString VerificaCR::LeerPatronRegistro() { return LeerGuardado(); }

bool VerificaCR::GrabarPatronRegistro(const QString &pattern) {
  return gRegistroConfig().GrabarValorRegistro(HKEY_CURRENT_USER, kClaveInternacional,
                                               kValorFechaCorta, pattern);
}

void VerificaCR::AvisarCambio() {
  // The program takes up a stored pattern it can use, as other programs read
  // the settings again when told of the change.
  const QString guardado = PatronParaQt(LeerGuardado());
  // A stored pattern that is not valid leaves the one in force unchanged; the callback runs either
  // way.
  if (PatronFechaValido(guardado)) PatronEnVigor() = guardado;
  if (Reg().aviso) Reg().aviso();
}

// ---------------------------------------------------------------------------

QString VerificaCR::SwapYearToken(const QString &pattern) {
  QString p = pattern;
  // Only one direction is applied, with aaaa checked first and case ignored: "DD/MM/AAAA" becomes
  // "DD/MM/yyyy".
  if (p.contains("aaaa", Qt::CaseInsensitive)) return p.replace("aaaa", "yyyy", Qt::CaseInsensitive);
  if (p.contains("yyyy", Qt::CaseInsensitive)) return p.replace("yyyy", "aaaa", Qt::CaseInsensitive);
  return p;
}

QString VerificaCR::NormalizePattern(const QString &pattern) {
  // Lowercasing makes "dd/MM/AAAA" and "dd/mm/yyyy" compare equal.
  return pattern.toLower().replace("aaaa", "yyyy");
}

QString VerificaCR::ReadShortDateFromAPI() {
  const QString p = LeerPatronLocale();
  return p.section(QChar('\0'), 0, 0);
}

QString VerificaCR::ReadShortDateFromReg() { return LeerPatronRegistro(); }

bool VerificaCR::WriteShortDateToReg(const QString &pattern) { return GrabarPatronRegistro(pattern); }

bool VerificaCR::WriteShortDateToAPI(const QString &pattern) {
  if (FijarPatronLocale(pattern)) return true;
  const QString otro = SwapYearToken(pattern);
  // With no four-letter year to swap there is no second try.
  if (otro == pattern) return false;
  return FijarPatronLocale(otro);
}

void VerificaCR::BroadcastIntlChange() { AvisarCambio(); }

bool VerificaCR::TrySetShortDate(const QString &requiredPattern) {
  // Stops at the first write that succeeds; the two writes to the stored value are not validated
  // here.
  const bool hecho = WriteShortDateToAPI(requiredPattern) || WriteShortDateToReg(requiredPattern) ||
                     WriteShortDateToReg(SwapYearToken(requiredPattern));
  if (!hecho) return false;
  BroadcastIntlChange();
  return true;
}

bool VerificaCR::EnsureShortDate(const QString &requiredPattern) {
  const QString locale = ReadShortDateFromAPI();
  const QString registro = ReadShortDateFromReg();
  const QString requerido = NormalizePattern(requiredPattern);
  // A match in either the pattern in force or the stored value is enough, and then nothing is
  // written.
  if (NormalizePattern(locale) == requerido) return true;
  if (!registro.isEmpty() && NormalizePattern(registro) == requerido) return true;
  return TrySetShortDate(requiredPattern);
}

bool VerificaCR::LocalePush(const QString &requiredPattern) {
  // A second push keeps the first saved pattern, so one LocalePop restores the original.
  if (empujado_) return true;
  guardado_ = ReadShortDateFromAPI();
  empujado_ = EnsureShortDate(requiredPattern);
  return empujado_;
}

void VerificaCR::LocalePop() {
  try {
    // Restores only after a successful push. Errors are swallowed and the state is reset
    // regardless, so the next push saves afresh.
    if (!guardado_.isEmpty() && empujado_) TrySetShortDate(guardado_);
  } catch (...) {
  }
  empujado_ = false;
  guardado_.clear();
}
