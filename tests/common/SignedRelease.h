// Release folders of the extractor as its project publishes them (the copy, a sums file, the
// sums' detached signature), made by a test with a throwaway key, for the real gpgv to check.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/Sandbox.h"
#include "support/ChildProcess.h"

inline std::string Sha256(const std::string& bytes) {
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// Runs a setup command that must succeed; throws otherwise, so the test fails where it began.
inline void RunSetupCommand(const std::vector<std::string>& arguments) {
    int exitCode = -1;
    if (!RunHiddenAndWait(arguments, &exitCode) || exitCode != 0)
        throw std::runtime_error(arguments[0] + " " + arguments[1] + " ... failed");
}

// A signing key made for one test in a gpg home of its own (no passphrase); its agent is ended
// with it.
class ThrowawayKey {
public:
    ThrowawayKey(const Sandbox& sandbox, const std::string& name) : home_(sandbox.path(name)) {
        std::filesystem::create_directories(home_);
        std::filesystem::permissions(home_, std::filesystem::perms::owner_all);
        RunSetupCommand({"gpg", "--batch", "--quiet", "--homedir", home_, "--pinentry-mode",
                         "loopback", "--passphrase", "", "--quick-gen-key",
                         name + " <" + name + "@example.org>", "ed25519", "sign", "never"});
        keyring_ = sandbox.path(name + ".gpg");
        RunSetupCommand(
            {"gpg", "--batch", "--quiet", "--homedir", home_, "--output", keyring_, "--export"});
    }
    ~ThrowawayKey() {
        int ignored = 0;
        RunHiddenAndWait({"gpgconf", "--homedir", home_, "--kill", "gpg-agent"}, &ignored);
    }
    ThrowawayKey(const ThrowawayKey&) = delete;
    ThrowawayKey& operator=(const ThrowawayKey&) = delete;

    // The binary keyring that holds the public key, as gpg --export writes it.
    const std::string& keyring() const { return keyring_; }
    void sign(const std::string& file, const std::string& signature) const {
        RunSetupCommand({"gpg", "--batch", "--quiet", "--homedir", home_, "--pinentry-mode",
                         "loopback", "--passphrase", "", "--yes", "--output", signature,
                         "--detach-sign", file});
    }

private:
    std::string home_;
    std::string keyring_;
};

// The stand-in extractor answering version, padded so that a copy is larger than the file
// size limit of the full-disk case.
inline std::string StandInCopy(const std::string& version) {
    std::string script = Sandbox::read(std::string(VIDFERRY_FAKESITE_DIR) + "/fake-extractor.py");
    const std::string stock = "VERSION = \"2099.01.01-stand-in\"";
    script.replace(script.find(stock), stock.size(), "VERSION = \"" + version + "\"");
    for (int line = 0; line < 2000; ++line) script += "# " + std::string(98, '-') + "\n";
    return script;
}

// A release folder: the copy, a sums file (by default one that lists it beside other files),
// and the sums signed by key unless key is null.
inline void WriteRelease(const std::string& folder, const std::string& copyBytes,
                         const ThrowawayKey* key, std::string sums = {}) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/yt-dlp", std::ios::binary) << copyBytes;
    if (sums.empty())
        sums = Sha256("windows") + "  yt-dlp.exe\n" + Sha256(copyBytes) + "  yt-dlp\n" +
               Sha256("source") + "  yt-dlp.tar.gz\n";
    std::ofstream(folder + "/SHA2-256SUMS", std::ios::binary) << sums;
    if (key != nullptr) key->sign(folder + "/SHA2-256SUMS", folder + "/SHA2-256SUMS.sig");
}

// Where the fake site serves the release folder name (see its README for the modes).
inline std::string ReleasesUrl(const std::string& mode, const std::string& release) {
    return "http://releases.example/" + mode + "/" + release + "/";
}
