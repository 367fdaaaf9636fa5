// Does nothing yet: the dark-mode rewrite has not been written.

#include "StartupSteps.h"

void DarkModeOverride::run() {}
