#include "python/EnvironmentLocale.h"

#include <langinfo.h>
#include <locale.h>

namespace vellmar::python {

char EnvironmentDecimalSeparator() {
    // A locale object of our own rather than setlocale: the process's locale belongs to its
    // host (an interpreter, a notebook), and changing it would race with its other threads.
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(nullptr));
    if (numeric == static_cast<locale_t>(nullptr)) {
        return '.';
    }
    const char* point = nl_langinfo_l(RADIXCHAR, numeric);
    char separator = '.';
    // Numbers are single-byte text throughout, as for vellmar-run.
    if (point != nullptr && point[0] != '\0' && point[1] == '\0') {
        separator = point[0];
    }
    freelocale(numeric);
    return separator;
}

}  // namespace vellmar::python
