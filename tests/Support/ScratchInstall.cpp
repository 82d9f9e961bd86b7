/*
 * Runs the install to its end in the constructor, keeping the exit status and both output streams
 * for the caller to check.
 */
#include "tests/Support/ScratchInstall.h"

#include "tests/Support/Process.h"

namespace brelin::testing {

ScratchInstall::ScratchInstall(const std::filesystem::path& cmake, const std::filesystem::path& buildFolder)
    : prefix_("brelin-install") {
    std::filesystem::path manifest = buildFolder / "install_manifest.txt";
    std::filesystem::path kept = prefix() / "kept-manifest";
    std::error_code ignored;
    // False when the build was never installed; the manifest this install writes is then deleted
    // instead of being left behind.
    bool hadManifest = std::filesystem::copy_file(manifest, kept, ignored);
    ProcessResult installed =
        runProcess({cmake.string(), "--install", buildFolder.string(), "--prefix", prefix().string()},
                   Environment::current());
    status_ = installed.status;
    output_ = installed.out + installed.err;
    if (hadManifest)
        std::filesystem::rename(kept, manifest, ignored);
    else
        std::filesystem::remove(manifest, ignored);
}

} // namespace brelin::testing
