// The entry point fcitx5 looks up in the addon's library.
#include "Brelin/Fcitx5/FcitxAddon.h"
#include "BrelinShared/BrelinIdentity.h"

#include <fcitx/addonfactory.h>
#include <fcitx/addonmanager.h>

#include <dlfcn.h>

namespace brelin {

namespace {

// The brelin program installed with this library, found from where the library itself was loaded.
std::filesystem::path installedProgram() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&installedProgram), &info) == 0 || info.dli_fname == nullptr)
        return "brelin";
    return (std::filesystem::path(info.dli_fname).parent_path() / BRELIN_PROGRAM_FROM_ADDON)
        .lexically_normal();
}

class FcitxAddonFactory final : public fcitx::AddonFactory {
public:
    fcitx::AddonInstance* create(fcitx::AddonManager* manager) override {
        return new FcitxAddon(*manager->instance(),
                              *DefaultsDatabase::suiteFile(BrelinIdentity::preferencesSuite),
                              installedProgram());
    }
};

} // namespace

} // namespace brelin

FCITX_ADDON_FACTORY(brelin::FcitxAddonFactory)
