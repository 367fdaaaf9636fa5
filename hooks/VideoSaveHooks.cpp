// Installs nothing yet: this group's replacements have not been written.

#include "StartupSteps.h"

void VideoSaveHooks::install() {}
