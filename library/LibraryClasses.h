#pragma once

// The library's own classes and the methods it attaches to platform classes.
// The load-time entry defines them all, in the order of LibraryClasses.cpp,
// before the first start-up step, so no step depends on the order of static
// initialisers.

namespace vorl {

// TweakInfo, TopVC, VorlMediaHelper, the attachments, then the classes of the
// tour, the catalogue, the app lock and the settings page. A class that cannot
// be defined (its superclass is missing) is reported on the console.
void defineLibraryClasses();

}  // namespace vorl
