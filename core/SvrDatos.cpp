/*
 * Wraps one database connection for the program. Conectar opens it and remembers the string.
 * Ejecutar and ObtenerRecordset each build a command on that connection, bind `args` through
 * ArmarParametros and run it. ReconectarRs and DesconectarRs attach a recordset for a write-back
 * and detach it after. Each run opens the connection first if it is closed, and closes it
 * afterwards only when Desconectarse is true. Recordsets come back detached, so they outlive a
 * Desconectar. Engine errors pass straight through; the only DbErrors raised here are for an args
 * collection that is not a QVariantList and for an "_A" result that is not a whole number.
 */
#include "SvrDatos.h"

#include "platform/valores/Numeros.h"

#include <cmath>
#include <cstdint>

using namespace db;

SvrDatos::SvrDatos() : conexion_(std::make_unique<db::Conexion>()) {
  conexion_->CursorLocation = adUseClient;
}

SvrDatos::~SvrDatos() = default;

void SvrDatos::Conectar(const QString &cConnectionString) {
  // An open connection is kept as it is: a different string passed now is neither used nor
  // remembered.
  if (conexion_->State() == adStateOpen) return;
  if (!cConnectionString.isEmpty()) {
    conexion_->Open(cConnectionString);
    // Stored only after Open returns, so a string whose open throws does not replace the
    // remembered one.
    cConexion = cConnectionString;
  } else {
    conexion_->Open(cConexion);
  }
}

void SvrDatos::Desconectar() {
  if (conexion_->State() != adStateClosed) conexion_->Close();
}

static Parametro ParametroCreado(const QString &nombre, int tipo, int tam, const QVariant &valor) {
  Parametro p;
  p.Name = nombre;
  p.Type = tipo;
  p.Direction = adParamInput;
  p.Size = tam;
  p.Value = valor;
  return p;
}

static QVariant ValorDe(const QVariant &v) {
  // A db::Campo inside a list stands for its Value; any other value passes unchanged.
  if (v.metaType() == QMetaType::fromType<Campo>()) return v.value<Campo>().Value;
  return v;
}

void SvrDatos::ArmarParametros(Comando &cmd, const QVariant &args) {
  const int tipo = args.metaType().id();
  if (tipo == QMetaType::QVariantList) {
    const QVariantList lista = args.toList();
    for (qint16 i = 0; i < lista.size(); ++i) {
      const QVariant &e = lista[i];
      const QString nombre = "Param" + QString::number(i);
      switch (e.metaType().id()) {
        case QMetaType::UChar:
          cmd.AppendParameter(ParametroCreado(nombre, adTinyInt, 0, e));
          break;
        case QMetaType::QString:
          // The size is the text's length in UTF-16 units: "abc" gives 3, an empty text gives 0.
          cmd.AppendParameter(ParametroCreado(nombre, adVarChar, int(e.toString().size()), e));
          break;
        case QMetaType::Short:
          cmd.AppendParameter(ParametroCreado(nombre, adInteger, 0, e));
          break;
        // Other element types create nothing here; the assignment below then fills the query's own
        // parameter i by position.
        default:
          break;
      }
      // An element given without a value stands for Null: it was given.
      const QVariant v = ValorDe(e);
      cmd.Parameter(i).Value = v.isValid() ? v : db::Null();
    }
  } else if (args.metaType() == QMetaType::fromType<Campo>()) {
    const Campo c = args.value<Campo>();
    cmd.AppendParameter(ParametroCreado(c.Name, c.Type, c.DefinedSize, c.Value));
  } else if (tipo == QMetaType::QString) {
    cmd.AppendParameter(ParametroCreado("id", adVarChar, int(args.toString().size()), args));
  } else if (tipo == QMetaType::Short) {
    cmd.AppendParameter(ParametroCreado("Param0", adInteger, 0, args));
  } else if (args.metaType() == QMetaType::fromType<Recordset>()) {
    // a recordset binds nothing
  } else if (tipo == QMetaType::QStringList || tipo == QMetaType::QVariantMap ||
             tipo == QMetaType::QVariantHash || tipo == QMetaType::QByteArrayList ||
             (args.canConvert<QVariantList>() && tipo != QMetaType::QByteArray &&
              tipo != QMetaType::QString)) {
    // Only a list of values (QVariantList) fills several parameters; any
    // other collection would bind as one meaningless value.
    throw DbError("Los valores para '" + cmd.CommandText +
                  "' deben darse como una lista de valores (QVariantList).");
  } else {
    // A lone int, double, date or QByteArray falls here and fills the query's first declared
    // parameter.
    cmd.Parameter(0).Value = args;
  }
}

namespace {

// The value a query ending in "_A" leaves in its first parameter, read
// exactly: a whole number, or an error naming the query.
qint32 ResultadoExacto(const QString &origen, const QVariant &v) {
  auto falla = [&]() -> qint32 {
    throw DbError("La consulta '" + origen + "' no devolvió un número entero válido: '" +
                  v.toString() + "'.");
  };
  // An empty value, as SinValor judges it, reads as 0.
  if (SinValor(v)) return 0;
  bool ok = false;
  qint64 x = 0;
  switch (v.metaType().id()) {
    // True reads as -1, false as 0.
    case QMetaType::Bool: return v.toBool() ? -1 : 0;
    case QMetaType::Double: case QMetaType::Float: {
      const double d = v.toDouble();
      // 2.0 gives 2; 2.5 is refused rather than rounded.
      if (d != std::trunc(d)) return falla();
      x = qint64(d);
      // Keeps the cast above inside qint64's range; a larger magnitude fails.
      ok = std::abs(d) < 9.2e18;
      break;
    }
    case QMetaType::QString:
      ok = numeros::LeerEntero(v.toString(), &x);
      break;
    default:
      x = v.toLongLong(&ok);
  }
  // The value is then narrowed: 3000000000 passes the steps above but fails here.
  if (!ok || x < INT32_MIN || x > INT32_MAX) return falla();
  return qint32(x);
}

}  // namespace

qint32 SvrDatos::Ejecutar(const QString &Origen, int SvrTipo, const QVariant &args,
                          bool Desconectarse) {
  Comando cmd;
  Conectar();
  cmd.ActiveConnection = conexion_.get();
  cmd.CommandText = Origen;
  cmd.CommandType = SvrTipo;
  if (args.isValid()) ArmarParametros(cmd, args);
  qint32 resultado = qint32(cmd.Execute());
  // For these names the count from Execute is replaced by the first parameter's exact value.
  if (Origen.endsWith("_A") || Origen.contains("_ACT_"))
    resultado = ResultadoExacto(Origen, cmd.Parameter(0).Value);
  if (Desconectarse) Desconectar();
  return resultado;
}

Recordset SvrDatos::ObtenerRecordset(const QString &Origen, bool Desconectarse, int SvrTipo,
                                     const QVariant &args) {
  Conectar();
  Comando cmd;
  cmd.ActiveConnection = conexion_.get();
  cmd.CommandText = Origen;
  cmd.CommandType = SvrTipo;
  if (args.isValid()) ArmarParametros(cmd, args);
  Recordset rs = cmd.Open();
  // Detached before any Desconectar, so the rows stay readable after the connection closes.
  rs.SetActiveConnection(nullptr);
  if (Desconectarse) Desconectar();
  return rs;
}

void SvrDatos::DesconectarRs(Recordset &rs) { rs.SetActiveConnection(nullptr); }

void SvrDatos::ReconectarRs(Recordset &rs) {
  // Conectar with no string reopens with cConexion.
  if (conexion_->State() == adStateClosed) Conectar();
  rs.SetActiveConnection(conexion_.get());
}

SvrDatos &gSvrDatos() {
  // Built on the first call and shared by every caller until the program exits.
  static SvrDatos instancia;
  return instancia;
}
