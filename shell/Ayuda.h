// The help commands of the main window's menu and its about box, plugged
// into the program's hooks: the help file's contents, search and topics,
// shown in the main window's help window.
#pragma once

class SvrDatos;

// Registers the about box, which works through `svr`.
void RegistrarFormulariosAyuda(SvrDatos &svr);
// Sets the hooks AyudaContenido, AyudaBusqueda and AyudaTema.
void ConectarGanchosAyuda();
