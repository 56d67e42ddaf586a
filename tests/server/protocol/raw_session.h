// A client that speaks the broker protocol byte by byte, for checking the server's side of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/wire.h"
#include "server/net/socket.h"
#include "tests/support/server_process.h"

namespace zepa::test {

struct RawReply {
  std::string security;  // first header segment
  std::string data;      // without the end byte
  std::vector<std::string> lines() const;
};

wire::Param Literal(std::string value);

class RawSession {
 public:
  // Connects from the loopback address `local`, announces `announced` as the client's address
  // and takes the server's call back on `local`, with a receive buffer of `receive_buffer`
  // bytes when that is not 0. Throws std::runtime_error when a step fails.
  explicit RawSession(unsigned short port, const std::string& announced = "127.0.0.1",
                      const std::string& local = "127.0.0.1", int receive_buffer = 0);

  int fd() const { return back_.get(); }
  void Send(std::string_view bytes);
  RawReply ReadReply();
  RawReply Call(std::string_view procedure, std::vector<wire::Param> params = {});
  // Calls and returns the lines; throws when the answer is an error or a refusal.
  std::vector<std::string> Lines(std::string_view procedure, std::vector<wire::Param> params = {});
  // True when the server closes the connection within a few seconds.
  bool ClosedByServer();

  // "XUS AV CODE" with the user's codes enciphered; returns its lines.
  std::vector<std::string> SignOn(std::string_view access, std::string_view verify);
  std::vector<std::string> SignOn(const SeededUser& u) { return SignOn(u.access, u.verify); }

 private:
  net::Fd back_;
};

// A connection to the server from the loopback address `local`, nothing sent yet.
net::Fd ConnectRaw(unsigned short port, const std::string& local = "127.0.0.1");
// The bytes of one reply: chunks are read until one ends with the end byte.
std::string ReadReplyBytes(int fd);
RawReply Decode(std::string_view bytes);
RawReply ReadReply(int fd);
void SendBytes(int fd, std::string_view bytes);
bool ClosedByPeer(int fd);

// What the server has logged so far.
std::string ReadLog(const ServerProcess& server);
// True once the server's log holds `text`, within a few seconds.
bool LogShows(const ServerProcess& server, std::string_view text);

}  // namespace zepa::test
