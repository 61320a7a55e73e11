# Writes the header with the stored query CalcularDJ exactly as consultas.sql
# declares it (parameters and SQL text), so the upgrade chain creates the same
# query the shipped database carries.
#   cmake -DENTRADA=consultas.sql -DSALIDA=ConsultaCalcularDJ.h -P GenerarCalcularDJ.cmake
file(READ ${ENTRADA} texto)
set(marca "VALUES ('CalcularDJ',")
string(FIND "${texto}" "${marca}" inicio)
if(inicio EQUAL -1)
  message(FATAL_ERROR "${ENTRADA}: CalcularDJ is missing")
endif()
string(LENGTH "${marca}" largo)
math(EXPR inicio "${inicio} + ${largo}")
string(SUBSTRING "${texto}" ${inicio} -1 resto)
# The parameters: the first quoted literal.
string(FIND "${resto}" "'" a)
math(EXPR a "${a} + 1")
string(SUBSTRING "${resto}" ${a} -1 resto)
string(FIND "${resto}" "'" b)
string(SUBSTRING "${resto}" 0 ${b} parametros)
math(EXPR b "${b} + 1")
string(SUBSTRING "${resto}" ${b} -1 resto)
# The SQL: the next literal, which ends at the statement's closing "');".
string(FIND "${resto}" "'" a)
math(EXPR a "${a} + 1")
string(SUBSTRING "${resto}" ${a} -1 resto)
string(FIND "${resto}" "');" b)
if(b EQUAL -1)
  message(FATAL_ERROR "${ENTRADA}: the text of CalcularDJ does not end")
endif()
string(SUBSTRING "${resto}" 0 ${b} sql)
string(REPLACE "''" "'" sql "${sql}")
string(FIND "${sql}" ")SQL\"" choque)
if(NOT choque EQUAL -1)
  message(FATAL_ERROR "${ENTRADA}: CalcularDJ cannot be quoted")
endif()
file(WRITE ${SALIDA}.tmp
"// Generated from db/consultas.sql at build time; do not edit.
#pragma once
inline constexpr const char *kParametrosCalcularDJ = R\"SQL(${parametros})SQL\";
inline constexpr const char *kSqlCalcularDJ = R\"SQL(${sql})SQL\";
")
file(COPY_FILE ${SALIDA}.tmp ${SALIDA} ONLY_IF_DIFFERENT)
file(REMOVE ${SALIDA}.tmp)
