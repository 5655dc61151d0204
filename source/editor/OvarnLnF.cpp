#include "OvarnLnF.h"

OvarnLnF::OvarnLnF() = default;
OvarnLnF::~OvarnLnF() = default;
