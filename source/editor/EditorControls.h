#pragma once

// Every control class the window places.
#include "SingleFaders.h"
#include "PendingControls.h"
