// Silences the host's ad machinery: every method of the table answers nil, NO
// or nothing, or refuses to initialise, without running the host's code. No
// switch governs it.

#include <cstring>

#include "AdBlockTable.h"
#include "common/HookInstaller.h"
#include "StartupSteps.h"

namespace AdBlockHooks {

namespace {
// The host's implementations, kept as every hook keeps them; nothing calls them.
objc::GenericImp hostImplementations[kReplacementCount];
}  // namespace

// The table's rows come class by class: each class is looked up once, its
// meta-class once when it has class methods.
void install() {
    std::span<const Replacement> table = replacements();
    const char* currentName = nullptr;
    Class cls = nullptr;
    Class meta = nullptr;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Replacement& row = table[i];
        if (!currentName || std::strcmp(currentName, row.className) != 0) {
            currentName = row.className;
            cls = vorl::hostClass(row.className);
            meta = nullptr;
        }
        if (row.level == Level::Class && !meta) meta = vorl::metaClassOf(cls);
        // The typed hooking call, with the replacement's type given by its signature record.
        objc::hookMessage(row.level == Level::Class ? meta : cls, sel_registerName(row.selector), *row.answer.signature,
                          row.answer.implementation(), &hostImplementations[i]);
    }
}

}  // namespace AdBlockHooks
