// Registers every window of the program by name, and the program's hooks.
#pragma once

void RegistrarFormularios();
void ConectarGanchos();
