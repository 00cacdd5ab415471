// The site's watch pages and streams served from loopback for the benchmarks, so that a job's
// transfer is measured without a network or a second program in the way.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback HTTP server that answers proxy-style requests for the site's watch pages and
// streams: the key "bench..." streams `streamBytes` bytes, "stall..." sends headers and waits.
class LoopbackVideoSite {
public:
    explicit LoopbackVideoSite(std::int64_t streamBytes) : streamBytes_(streamBytes), block_(1 << 20) {
        for (std::size_t i = 0; i < block_.size(); ++i) block_[i] = static_cast<char>(i % 251);
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int yes = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listen_, 64) != 0) {
            std::perror("loopback video site");
            std::exit(1);
        }
        // getsockname returns the port the kernel chose. It is read before the acceptor starts, so
        // proxy() is valid as soon as the constructor returns.
        socklen_t length = sizeof address;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    // The order matters. stopping_ is set before the shutdown, so accept4 fails and then sees the
    // flag and returns. The acceptor is joined before connections_ is walked, so no thread is
    // added during the joins. Stream threads check stopping_ between blocks and stall threads
    // between 100 ms polls, so each join ends within about one block or one poll.
    ~LoopbackVideoSite() {
        stopping_ = true;
        ::shutdown(listen_, SHUT_RDWR);
        acceptor_.join();
        ::close(listen_);
        std::lock_guard guard(mutex_);
        for (auto& connection : connections_) connection.join();
    }

    LoopbackVideoSite(const LoopbackVideoSite&) = delete;
    LoopbackVideoSite& operator=(const LoopbackVideoSite&) = delete;

    // Clients use this as a proxy address, so their requests carry the full URL in the request
    // line.
    std::string proxy() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    // Each accepted connection gets its own thread, which serves it and then closes the
    // descriptor. These threads are kept in connections_ until the destructor joins them. An
    // accept error while not stopping is simply retried.
    void acceptLoop() {
        while (!stopping_) {
            const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                if (stopping_) return;
                continue;
            }
            std::lock_guard guard(mutex_);
            connections_.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
            });
        }
    }

    // Loops over partial sends until every byte is out. It returns false on an error or a zero
    // return. MSG_NOSIGNAL makes a closed peer give an error instead of SIGPIPE.
    static bool SendAll(int fd, const char* data, std::size_t length) {
        while (length > 0) {
            const ssize_t sent = ::send(fd, data, length, MSG_NOSIGNAL);
            if (sent <= 0) return false;
            data += sent;
            length -= static_cast<std::size_t>(sent);
        }
        return true;
    }

    // Reads until the blank line that ends the headers and ignores any body. The key is taken
    // after "v=", or else after "video_id=", up to the next '&' or space. For example, "GET
    // /watch?v=bench1 HTTP/1.1" gives the key "bench1" and a watch page.
    void serve(int fd) {
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        const std::string line = request.substr(0, request.find("\r\n"));
        const std::size_t keyAt =
            line.find("v=") != std::string::npos ? line.find("v=") + 2 : line.find("video_id=") + 9;
        const std::string key = line.substr(keyAt, line.find_first_of("& ", keyAt) - keyAt);
        if (line.find("/watch?") != std::string::npos) {
            // The key appears twice in the player URL, once as video_id and once after "t=tk", so
            // a client that parses the page finds both.
            const std::string page =
                "<html>\n<head>\n<meta name=\"title\" content=\"Bench Clip\">\n<title>YouTube - "
                "Bench Clip</title>\n"
                "</head>\n<body>\n<script type=\"text/javascript\">\nvar fo = new "
                "SWFObject(\"/player2.swf?video_id=" +
                key + "&l=3&t=tk" + key +
                "&fs=1\", \"movie_player\", \"450\", \"370\", 7);\n</script>\n</body>\n</html>\n";
            const std::string head =
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                std::to_string(page.size()) + "\r\nConnection: close\r\n\r\n";
            SendAll(fd, head.data(), head.size()) && SendAll(fd, page.data(), page.size());
            return;
        }
        // Every request that is not a watch page gets this header with Content-Length
        // streamBytes_, including stall keys, whose body never comes.
        const std::string head =
            "HTTP/1.1 200 OK\r\nContent-Type: video/x-flv\r\nContent-Length: " +
            std::to_string(streamBytes_) + "\r\nConnection: close\r\n\r\n";
        if (!SendAll(fd, head.data(), head.size())) return;
        // rfind at position 0 tests for the "stall" prefix.
        if (key.rfind("stall", 0) == 0) {
            // Silence until the client goes away.
            pollfd wait{fd, POLLIN, 0};
            // poll returns zero on each 100 ms timeout, and stopping_ is checked again. It returns
            // nonzero once the client sends data, hangs up or errors.
            while (!stopping_ && ::poll(&wait, 1, 100) == 0) {
            }
            return;
        }
        // Sends whole 1 MiB blocks, then the remainder. For 2.5 MiB that is 1 MiB, 1 MiB, then 0.5
        // MiB.
        std::int64_t left = streamBytes_;
        while (left > 0 && !stopping_) {
            const std::size_t take = static_cast<std::size_t>(
                std::min<std::int64_t>(left, static_cast<std::int64_t>(block_.size())));
            if (!SendAll(fd, block_.data(), take)) return;
            left -= static_cast<std::int64_t>(take);
        }
    }

    std::int64_t streamBytes_;
    std::vector<char> block_;
    int listen_ = -1;
    int port_ = 0;
    // Atomic because the destructor writes it while the acceptor and connection threads read it.
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    // Guards connections_ between the acceptor's appends and the destructor's joins.
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};
