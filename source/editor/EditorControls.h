#pragma once

// Every control class the window places.
#include "SingleFaders.h"
#include "PitchFaders.h"
#include "EnvelopeEditors.h"
#include "LfoPanel.h"
