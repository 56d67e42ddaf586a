// A relay on loopback that makes a broker connection look far away: every byte, both ways, on
// the connection a client opens and on the one the server calls back on, arrives a fixed time
// after it was sent. It reads the client's announcement and names its own port in it, so that
// the server's call back comes through the relay too. It counts the replies that come back (the
// announcement's and every call's), each ended by its 0x04.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zepa::bench {

class DelayRelay {
 public:
  // Relays to the server on 127.0.0.1:`server_port`, each byte delayed by `one_way`.
  DelayRelay(unsigned short server_port, std::chrono::milliseconds one_way);
  ~DelayRelay();
  DelayRelay(const DelayRelay&) = delete;
  DelayRelay& operator=(const DelayRelay&) = delete;

  unsigned short port() const { return port_; }
  // Replies relayed so far.
  long replies() const { return replies_; }

 private:
  // Bytes read from `from` go to `to` after the delay; those of the server's side are counted
  // as replies when `count` is set, and the first frame of a client's first connection is
  // its announcement when `announcing` is set.
  void Pump(int from, int to, bool count, bool announcing);
  // Takes the server's call back on `listener` and joins it to the client's port.
  void CallBack(int listener, unsigned short client_port);
  void Accept();
  void Spawn(std::function<void()> work);
  void Keep(int fd);

  unsigned short server_port_;
  std::chrono::milliseconds delay_;
  int listener_ = -1;
  unsigned short port_ = 0;
  std::atomic<long> replies_ = 0;
  std::atomic<bool> stopping_ = false;
  std::mutex mutex_;
  std::vector<int> fds_;
  std::vector<std::thread> threads_;
};

}  // namespace zepa::bench
