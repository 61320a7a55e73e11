// Work that may hang or exhaust memory on hostile input, run in a forked
// child with a time limit and a memory limit, so that a fault shows as a
// failed assertion instead of a stuck or killed test run.
#pragma once

#include <functional>
#include <string>

namespace prueba {

// Runs `trabajo` in a child process whose address space may grow by at most
// `memoria` bytes over the test process's, and which is killed after
// `segundos`. The answer is what `trabajo` returned when it ended, or one of
// "[tiempo agotado]", "[sin memoria]", "[excepción]", "[señal N]",
// "[salida N]".
std::string EnHijoAcotado(const std::function<std::string()> &trabajo, int segundos,
                          size_t memoria = size_t(256) << 20);

}  // namespace prueba
