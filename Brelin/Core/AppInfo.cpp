/*
 * Formats the raw application facts for display: absent facts stay absent, an empty name becomes
 * "Brelin", and a build number without a version is dropped.
 */
#include "Brelin/Core/AppInfo.h"

namespace brelin {

AppInfo AppInfo::from(const ApplicationFacts& facts) {
    AppInfo info;
    info.name = facts.name.empty() ? "Brelin" : facts.name;
    if (facts.version)
        info.version = facts.build ? *facts.version + " (" + *facts.build + ")" : *facts.version;
    info.author = facts.author;
    info.copyright = facts.copyright;
    if (facts.requirement)
        info.requirement = *facts.requirement + " trở lên";
    return info;
}

} // namespace brelin
