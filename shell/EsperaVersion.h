// The main window while the update check asked from its menu waits: the
// item "mnuayudaVersion" off, the waiting pointer over its window, and the
// check aborted when that window closes. Installed as the web service's
// wait of the menu (servicioweb::FijarEsperaDelMenu).
#pragma once

#include <functional>
#include <memory>

// Null when no window holds the item (the service asks again on the next
// call from the menu).
std::shared_ptr<void> EsperaVersionDelMenu(std::function<void()> cancelar);
