/*
 * Lets tests exercise an HTTP client without leaving the machine. A background thread takes one
 * connection at a time, reads until the headers end, records the request line, sends the fixed
 * answer and closes the connection. A mutex guards the recorded requests and the stop flag, which
 * the test thread and the server thread share. The second class provides an address where
 * connecting fails.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace siege::hub::testing {

// A one-thread HTTP server on 127.0.0.1 at a port the system picks. Each
// request gets the set answer; a held answer is sent only when the server
// stops, so a client waiting for it must give up first.
class LoopbackHttpServer {
 public:
  struct Answer {
    int status = 200;
    std::string body;
    bool hold = false;
  };

  explicit LoopbackHttpServer(Answer answer) : answer_(std::move(answer)) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose. getsockname then writes the chosen port back into addr, in
    // network byte order.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0 || ::listen(fd_, 4) != 0)
      throw std::runtime_error("bind/listen");
    port_ = ntohs(addr.sin_port);
    // Started last, when the socket already listens: a client that connects before accept is
    // reached waits in the backlog.
    thread_ = std::thread([this] { Serve(); });
  }

  ~LoopbackHttpServer() {
    {
      // The flag changes under the mutex so that a held answer cannot test it, miss the
      // notification and then sleep for good.
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    released_.notify_all();
    ::shutdown(fd_, SHUT_RDWR);
    // Joined before the close, so the thread cannot call accept on a descriptor number that has
    // been freed or reused.
    thread_.join();
    ::close(fd_);
  }

  std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // The request lines seen so far ("GET /path?query HTTP/1.1").
  std::vector<std::string> Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
  }

 private:
  void Serve() {
    for (;;) {
      const int client = ::accept(fd_, nullptr, nullptr);
      if (client < 0) return;  // shut down
      std::string request;
      char buf[1024];
      // The blank line may arrive split over two reads, so the search covers everything received
      // so far. A client that hangs up early ends the loop with a partial request, and a request
      // body is not waited for.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::recv(client, buf, sizeof buf, 0);
        if (n <= 0) break;
        request.append(buf, size_t(n));
      }
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // Recorded before any holding, so a test can see a request whose answer never came in
        // time. Without a line end, the whole text is taken.
        requests_.push_back(request.substr(0, request.find("\r\n")));
        // The wait gives up the mutex, so Requests still works meanwhile; the predicate covers a
        // stop that came first.
        if (answer_.hold) released_.wait(lock, [this] { return stopping_; });
      }
      const std::string reply = "HTTP/1.1 " + std::to_string(answer_.status) +
                                " Answer\r\nContent-Type: application/json\r\nContent-Length: " +
                                std::to_string(answer_.body.size()) + "\r\nConnection: close\r\n\r\n" +
                                answer_.body;
      ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      ::close(client);
    }
  }

  Answer answer_;
  int fd_ = -1;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable released_;
  bool stopping_ = false;
  std::vector<std::string> requests_;
};

// A port on 127.0.0.1 that refuses connections: bound, never listening.
class RefusingPort {
 public:
  // Staying bound keeps the port from being given to another process that might listen on it.
  RefusingPort() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
      throw std::runtime_error("bind");
    port_ = ntohs(addr.sin_port);
  }
  ~RefusingPort() { ::close(fd_); }
  std::string Endpoint() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace siege::hub::testing
