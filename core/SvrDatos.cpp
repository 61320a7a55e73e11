#include "SvrDatos.h"

using namespace db;

SvrDatos::SvrDatos() : conexion_(std::make_unique<db::Conexion>()) {
  conexion_->CursorLocation = adUseClient;
}

SvrDatos::~SvrDatos() = default;

void SvrDatos::Conectar(const QString &cConnectionString) {
  if (conexion_->State() == adStateOpen) return;
  if (!cConnectionString.isEmpty()) {
    conexion_->Open(cConnectionString);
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
          cmd.AppendParameter(ParametroCreado(nombre, adVarChar, int(e.toString().size()), e));
          break;
        case QMetaType::Short:
          cmd.AppendParameter(ParametroCreado(nombre, adInteger, 0, e));
          break;
        default:
          break;
      }
      cmd.Parameter(i).Value = ValorDe(e);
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
  } else {
    cmd.Parameter(0).Value = args;
  }
}

qint32 SvrDatos::Ejecutar(const QString &Origen, int SvrTipo, const QVariant &args,
                          bool Desconectarse) {
  Comando cmd;
  Conectar();
  cmd.ActiveConnection = conexion_.get();
  cmd.CommandText = Origen;
  cmd.CommandType = SvrTipo;
  if (args.isValid()) ArmarParametros(cmd, args);
  qint32 resultado = qint32(cmd.Execute());
  if (Origen.endsWith("_A") || Origen.contains("_ACT_"))
    resultado = cmd.Parameter(0).Value.toInt();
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
  rs.SetActiveConnection(nullptr);
  if (Desconectarse) Desconectar();
  return rs;
}

void SvrDatos::DesconectarRs(Recordset &rs) { rs.SetActiveConnection(nullptr); }

void SvrDatos::ReconectarRs(Recordset &rs) {
  if (conexion_->State() == adStateClosed) Conectar();
  rs.SetActiveConnection(conexion_.get());
}

SvrDatos &gSvrDatos() {
  static SvrDatos instancia;
  return instancia;
}
