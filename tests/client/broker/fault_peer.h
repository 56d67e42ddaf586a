// A fault injector for the broker transport: a peer on loopback that speaks the opening of a
// broker connection (the announcement, its answer and the connection back) and then does
// whatever the test scripts, typically misbehaving on purpose. It is not a server: it answers
// nothing by itself.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class FaultPeer {
 public:
  // The callback connection, as the script sees it.
  class Link {
   public:
    explicit Link(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}
    // The next message the client sends, envelope and all; empty when the client closed.
    std::string ReadFrame();
    void Send(const std::string& bytes);
    // Waits until the client closes the connection or the peer is stopped.
    void Hold();
    // Closes at once with a reset.
    void Reset();
    int fd() const { return fd_; }

   private:
    int fd_;
    const std::atomic<bool>& stop_;
    std::string pending_;
  };
  using Script = std::function<void(Link&)>;

  // answer: the reply to the announcement; "accept" connects back first from `callbackFrom`
  // (a local address), after a connection from `strangerFrom` when that is not empty.
  explicit FaultPeer(Script script, std::string answer = "accept",
                     std::string callbackFrom = "127.0.0.1", std::string strangerFrom = "");
  ~FaultPeer();  // stops the peer: its sockets close

  int port() const { return port_; }
  // The host name the client's announcement carried; empty until it has come.
  std::string announcedHost() const;

 private:
  void Serve();

  Script script_;
  std::string answer_, callbackFrom_, strangerFrom_;
  int listener_ = -1, port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::string announcedHost_;
  std::thread thread_;
};
