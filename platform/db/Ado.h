// Constants, value helpers and the error type of the data-access layer.
//
// The program's forms and routines were designed around an ADO-style data
// access: connections opened from connection strings, commands with
// positional parameters, disconnected client-side recordsets written back in
// one batch. This layer gives that model over SQLite; the constant names and
// values below are the ones the rest of the program uses.
#pragma once

#include <QString>
#include <QVariant>

#include "platform/db/DbError.h"

namespace db {

// Command types.
enum CommandTypeEnum { adCmdUnknown = 8, adCmdText = 1, adCmdTable = 2, adCmdStoredProc = 4 };

// Field and parameter types.
enum DataTypeEnum {
  adEmpty = 0,
  adSmallInt = 2,
  adInteger = 3,
  adSingle = 4,
  adDouble = 5,
  adCurrency = 6,
  adDate = 7,
  adBoolean = 11,
  adVariant = 12,
  adTinyInt = 16,
  adUnsignedTinyInt = 17,
  adBigInt = 20,
  adVarChar = 200,
  adLongVarChar = 201,
  adVarWChar = 202,
  adLongVarWChar = 203,
  adLongVarBinary = 205,
};

enum ParameterDirectionEnum { adParamInput = 1, adParamOutput = 2, adParamInputOutput = 3 };
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum CursorLocationEnum { adUseServer = 2, adUseClient = 3 };
enum AffectEnum { adAffectCurrent = 1, adAffectGroup = 2, adAffectAll = 3 };
enum EditModeEnum { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2, adEditDelete = 4 };
enum SearchDirectionEnum { adSearchForward = 1, adSearchBackward = -1 };
enum FilterGroupEnum {
  adFilterNone = 0,
  adFilterPendingRecords = 1,
  adFilterAffectedRecords = 2,
  adFilterFetchedRecords = 3,
  adFilterConflictingRecords = 5,
};
enum RecordStatusEnum {
  adRecOK = 0,
  adRecNew = 1,
  adRecModified = 2,
  adRecDeleted = 4,
  adRecUnmodified = 8,
};
enum BookmarkEnum { adBookmarkCurrent = 0, adBookmarkFirst = 1, adBookmarkLast = 2 };
enum ExecuteOptionEnum { adExecuteNoRecords = 128 };
enum SchemaEnum { adSchemaTables = 20 };

// Null and Empty. A database null is Null: a QVariant holding std::nullptr_t.
// An invalid QVariant() is Empty (a value never set). Both read as "null" in
// QVariant::isNull(); use these helpers where the two must be told apart.
inline QVariant Null() { return QVariant::fromValue(nullptr); }
inline bool IsNull(const QVariant &v) { return v.metaType().id() == QMetaType::Nullptr; }
// Null or Empty: no value at all.
inline bool SinValor(const QVariant &v) { return !v.isValid() || IsNull(v); }
// No value, or a text of blanks only: what a required field or an outside
// file's optional column counts as not given.
inline bool SinValorOBlanco(const QVariant &v) { return SinValor(v) || v.toString().trimmed().isEmpty(); }

}  // namespace db
