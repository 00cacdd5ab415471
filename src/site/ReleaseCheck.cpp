/*
 * Checks a downloaded release in three separate steps. CheckDetachedSignature runs gpgv on a
 * detached signature and maps how the child ended to a SignatureCheck. SumsLineFor picks the
 * expected SHA-256 for one file name out of a sums text, and FileSha256 hashes a file's bytes with
 * Qt in the same lower-case hex form. Good requires both an exit status of 0 and a VALIDSIG status
 * line.
 */
#include "site/ReleaseCheck.h"

#include <QCryptographicHash>
#include <QFile>

#include <cctype>

#include "support/ChildProcess.h"

namespace {

constexpr std::size_t Sha256HexLength = 64;
constexpr char VerifierProgram[] = "gpgv";
constexpr char GoodSignatureStatus[] = "[GNUPG:] VALIDSIG ";

bool IsHex(std::string_view text) {
    for (const char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

} // namespace

SignatureCheck CheckDetachedSignature(const std::string& keyring, const std::string& signature,
                                      const std::string& signedFile, const std::string& workFolder,
                                      const std::atomic<std::uint8_t>* cancel) {
    // An absent gpgv is reported as NoVerifier before any run; NotStarted below leads to the same
    // result.
    if (FindProgram(VerifierProgram).empty()) return SignatureCheck::NoVerifier;
    // gpgv's exit status alone says "good"; its status line is asked for as well, so that a
    // verifier that exits 0 without checking anything is never taken for one that did.
    bool validSignature = false;
    ChildOptions options;
    options.cancel = cancel;
    options.timeLimit = std::chrono::milliseconds(SignatureCheckTimeLimitMs);
    options.maxLineBytes = 4096;
    options.outputLine = [&validSignature](std::string_view line) {
        // sizeof counts the terminating zero, hence the -1; the prefix has to start the line.
        if (line.substr(0, sizeof GoodSignatureStatus - 1) == GoodSignatureStatus)
            validSignature = true;
        return true;
    };
    const ChildResult run =
        RunChildProcess({VerifierProgram, "--homedir", workFolder, "--keyring", keyring,
                         "--status-fd", "1", "--", signature, signedFile},
                        options);
    switch (run.end) {
    case ChildEnd::NotStarted:
        return SignatureCheck::NoVerifier;
    case ChildEnd::Cancelled:
        return SignatureCheck::Cancelled;
    case ChildEnd::Exited:
        return run.exitCode == 0 && validSignature ? SignatureCheck::Good : SignatureCheck::Bad;
    // A timeout, refused output or an overlong line is never counted as good.
    case ChildEnd::TimedOut:
    case ChildEnd::OutputRefused:
    case ChildEnd::LineTooLong:
        break;
    }
    return SignatureCheck::Bad;
}

std::string SumsLineFor(std::string_view sums, std::string_view fileName) {
    while (!sums.empty()) {
        const auto end = sums.find('\n');
        std::string_view line = sums.substr(0, end);
        // A last line without a newline is still handled; a trailing carriage return is dropped
        // next.
        sums = end == std::string_view::npos ? std::string_view{} : sums.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // A line needs 64 hex digits, a space and at least one more character, so the name checked
        // below is never empty.
        if (line.size() < Sha256HexLength + 2) continue;
        const std::string_view hash = line.substr(0, Sha256HexLength);
        if (!IsHex(hash) || line[Sha256HexLength] != ' ') continue;
        std::string_view name = line.substr(Sha256HexLength + 1);
        // "<hash>  name" (text mode) or "<hash> *name" (binary mode), as sha256sum writes them.
        if (name.front() == ' ' || name.front() == '*') name.remove_prefix(1);
        // Upper-case digits pass IsHex; the hash is returned lowered so it matches FileSha256's
        // output.
        if (name == fileName) return Lowered(hash);
    }
    return {};
}

std::string FileSha256(const std::string& path) {
    QFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read failure gives an empty result rather than the hash of a partial read.
    if (!hash.addData(&file)) return {};
    return hash.result().toHex().toStdString();
}
