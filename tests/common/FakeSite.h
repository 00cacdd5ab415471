// The fake video site (tests/fakesite) for one test: started on a free loopback port when the
// object is made, stopped and reaped when it goes. Reach it as an HTTP proxy (see ScopedProxy).
#pragma once

#include "common/Sandbox.h"
#include "support/FixedTexts.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#ifndef VIDFERRY_FAKESITE_DIR
#error "FakeSite.h needs VIDFERRY_FAKESITE_DIR (link vidferry_test_common)"
#endif

extern char** environ;

class FakeSite {
public:
    FakeSite() {
        int input[2];
        int output[2];
        if (::pipe2(input, O_CLOEXEC) != 0) throw std::runtime_error("fake site: pipe failed");
        if (::pipe2(output, O_CLOEXEC) != 0) {
            ::close(input[0]);
            ::close(input[1]);
            throw std::runtime_error("fake site: pipe failed");
        }
        const std::string script = std::string(VIDFERRY_FAKESITE_DIR) + "/fakesite.py";
        const std::string state = folder_.root().string();
        const std::string errors = folder_.path("server.err");
        std::vector<std::string> arguments = {
            "python3",       script,     "--state-dir",      state,
            "--version-url", VersionUrl, "--exit-with-stdin"};
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], 0);
        posix_spawn_file_actions_adddup2(&actions, output[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        const int spawned =
            ::posix_spawnp(&pid_, "python3", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(input[0]);
        ::close(output[1]);
        stdin_ = input[1];
        if (spawned != 0) {
            pid_ = 0;
            ::close(output[0]);
            ::close(stdin_);
            throw std::runtime_error("fake site: python3 could not be started");
        }
        port_ = ReadPort(output[0]);
        ::close(output[0]);
        if (port_ <= 0 || !WaitUntilAnswering()) {
            stop();
            throw std::runtime_error("fake site did not start: " + Sandbox::read(errors));
        }
    }
    ~FakeSite() { stop(); }
    FakeSite(const FakeSite&) = delete;
    FakeSite& operator=(const FakeSite&) = delete;

    int port() const { return port_; }
    // The value for http_proxy.
    std::string proxy() const { return "http://127.0.0.1:" + std::to_string(port_); }
    // The server's own folder: its FLV files, requests.log and version.txt.
    const std::filesystem::path& folder() const { return folder_.root(); }

    // A watch page; the key's part before the first "-" chooses its behaviour (README.md).
    static std::string watchUrl(const std::string& key, bool www = true) {
        return std::string("http://") + (www ? "www." : "") + SiteHost + "/watch?v=" + key;
    }
    // The stream address that the watch page of key leads to.
    static std::string streamUrl(const std::string& key) {
        return std::string("http://") + SiteHost + "/get_video.php?video_id=" + key +
               "&t=" + streamToken(key);
    }
    static std::string streamToken(const std::string& key) { return "tk" + key; }
    // The title that the watch page of key carries ("Fake Clip One 7" for "clip-7").
    static std::string pageTitle(const std::string& key);
    // A /fake/ address through the proxy, e.g. url("/fake/bytes?n=100").
    static std::string url(const std::string& pathAndQuery) {
        return std::string("http://www.") + SiteHost + pathAndQuery;
    }
    // An address of the fake site of today's kind (HTML5 pages, media files), e.g.
    // todayUrl("/page/clip").
    static std::string todayUrl(const std::string& path) { return "http://videos.example" + path; }
    // The stand-in extractor (hang, damaged JSON, failure; README.md).
    static std::string standInExtractor() {
        return std::string(VIDFERRY_FAKESITE_DIR) + "/fake-extractor.py";
    }
    // The same address without the proxy: straight to the server's port.
    std::string directUrl(const std::string& pathAndQuery) const {
        return "http://127.0.0.1:" + std::to_string(port_) + pathAndQuery;
    }
    // The bytes of /fake/bytes from offset on.
    static std::string patternBytes(std::size_t length, std::size_t offset = 0) {
        std::string bytes(length, '\0');
        for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((offset + i) % 251);
        return bytes;
    }

    // The text served at VersionUrl; without one that address answers 404.
    void setVersionText(const std::string& text) const {
        const std::string final = folder_.path("version.txt");
        folder_.write("version.txt.part", text);
        std::filesystem::rename(final + ".part", final);
    }
    // While held, a request for VersionUrl waits for its answer (at most 60 s).
    void holdVersion(bool held) const {
        if (held)
            folder_.write("version.hold", "");
        else
            std::filesystem::remove(folder_.path("version.hold"));
    }
    // Writes (or with nullptr removes) a file of the state folder that changes how the site
    // answers (see README.md, "ranged").
    void setStateFile(const std::string& name, const char* text) const {
        if (text != nullptr)
            folder_.write(name, text);
        else
            std::filesystem::remove(folder_.path(name));
    }
    // One line per request so far: "GET <address as asked> <User-Agent>" and the Range asked.
    std::vector<std::string> requests() const {
        std::vector<std::string> lines;
        std::string all = Sandbox::read(folder_.path("requests.log"));
        std::size_t start = 0;
        for (std::size_t end; (end = all.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(all.substr(start, end - start));
        return lines;
    }

private:
    static int ReadPort(int fd) {
        std::string line;
        char c;
        while (line.size() < 64) {
            pollfd wait{fd, POLLIN, 0};
            if (::poll(&wait, 1, 30000) <= 0) return -1;
            const ssize_t n = ::read(fd, &c, 1);
            if (n <= 0) return -1;
            if (c == '\n') break;
            line.push_back(c);
        }
        if (line.rfind("PORT ", 0) != 0) return -1;
        return std::atoi(line.c_str() + 5);
    }

    bool answers() const {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = false;
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
            const char request[] = "GET /fake/ping HTTP/1.0\r\n\r\n";
            if (::send(fd, request, sizeof request - 1, MSG_NOSIGNAL) ==
                static_cast<ssize_t>(sizeof request - 1)) {
                std::string answer;
                char buffer[512];
                ssize_t n;
                while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, n);
                ok = answer.find("pong") != std::string::npos;
            }
        }
        ::close(fd);
        return ok;
    }

    bool WaitUntilAnswering() const {
        for (int attempt = 0; attempt < 300; ++attempt) {
            if (answers()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    void stop() {
        if (stdin_ >= 0) ::close(stdin_);
        stdin_ = -1;
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            pid_ = 0;
        }
    }

    Sandbox folder_;
    pid_t pid_ = 0;
    int stdin_ = -1;
    int port_ = 0;
};

inline std::string FakeSite::pageTitle(const std::string& key) {
    static const std::pair<const char*, const char*> titles[] = {
        {"clip", "Fake Clip One"},
        {"clip2", "Second Fake Clip"},
        {"nolength", "Clip Without Length"},
        {"slow", "Slow Clip"},
        {"stall", "Stalled Clip"},
        {"reset", "Broken Clip"},
        {"gone", "Gone Clip"},
        {"player", "Player Only Clip"},
        {"slowpage", "Slow Page Clip"},
        {"novideo", "No Video Here"},
    };
    const std::size_t dash = key.find('-');
    const std::string kind = key.substr(0, dash);
    for (const auto& [name, title] : titles) {
        if (kind == name)
            return dash == std::string::npos ? title
                                             : std::string(title) + " " + key.substr(dash + 1);
    }
    return {};
}

// Points the process's http_proxy at a proxy (and clears no_proxy) for its lifetime; put back
// afterwards. An empty proxy means no proxy at all. Set it before any thread that makes requests
// starts: the environment is not thread-safe.
class ScopedProxy {
public:
    explicit ScopedProxy(const std::string& proxy) {
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value != nullptr, value != nullptr ? value : ""});
            ::unsetenv(name);
        }
        if (!proxy.empty()) ::setenv("http_proxy", proxy.c_str(), 1);
    }
    ~ScopedProxy() {
        for (const auto& variable : saved_) {
            if (variable.present)
                ::setenv(variable.name, variable.value.c_str(), 1);
            else
                ::unsetenv(variable.name);
        }
    }
    ScopedProxy(const ScopedProxy&) = delete;
    ScopedProxy& operator=(const ScopedProxy&) = delete;

private:
    static constexpr const char* Names[] = {"http_proxy", "no_proxy", "NO_PROXY", "all_proxy",
                                            "ALL_PROXY"};
    struct Saved {
        const char* name;
        bool present;
        std::string value;
    };
    std::vector<Saved> saved_;
};
