# Runs one benchmark (-DPROGRAMA=<executable>) and passes when it reaches its
# end: the last line it prints is its "resultado:" line. Its figures and
# whether it meets its targets are not judged here (the tests run it at a
# small size, where they mean nothing); a benchmark that stops early, prints
# something else last or dies of a signal fails.
execute_process(COMMAND ${PROGRAMA} RESULT_VARIABLE rc OUTPUT_VARIABLE salida ERROR_VARIABLE errores)
message("${salida}")
if(errores)
  message("salida de errores:\n${errores}")
endif()
string(STRIP "${salida}" salida)
string(FIND "${salida}" "\n" fin REVERSE)
math(EXPR fin "${fin} + 1")
string(SUBSTRING "${salida}" ${fin} -1 ultima)
if(NOT ultima MATCHES "^resultado: ")
  message(FATAL_ERROR "la medición no llegó a su línea \"resultado:\" (código ${rc}); su última línea: ${ultima}")
endif()
# A benchmark ends with 1 when it misses its targets; a signal or any other
# code is a failure.
if(NOT rc MATCHES "^[01]$")
  message(FATAL_ERROR "la medición terminó con ${rc}")
endif()
