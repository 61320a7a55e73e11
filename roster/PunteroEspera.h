// The hourglass pointer lives with the other shared window helpers.
#pragma once

#include "platform/ui/PunteroEspera.h"
