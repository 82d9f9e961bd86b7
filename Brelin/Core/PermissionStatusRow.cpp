/*
 * Opens the input source settings unless an inactive row can add Brelin.
 */
#include "Brelin/Core/PermissionStatusRow.h"

namespace brelin {

void PermissionStatusRow::pressButton(InputSources& inputSources) const {
    if (isActive || !inputSources.addBrelin())
        inputSources.openSettings();
}

} // namespace brelin
