#pragma once

#include <cstdint>

/// A TCP connection over IPv4 that only sends. Closed when it is destroyed.
class SocketConnection {
 public:
  SocketConnection() = default;
  SocketConnection(const SocketConnection&) = delete;
  SocketConnection& operator=(const SocketConnection&) = delete;
  ~SocketConnection() { Close(); }

  /// Connects to `host` (null: the loopback address) on `port`. Writes a system error line naming `context` and the
  /// failed step to standard error on failure: " socket", "  gethostbyname" (two blanks: the look-up of the host) or
  /// " connect".
  bool Connect(const char* host, std::uint16_t port, const char* context);
  /// Sends all of `bytes`, again after an interruption. A reader that has gone away closes the connection and the
  /// answer is false; the process is never stopped by a signal for it.
  bool Send(const char* bytes, std::size_t count);
  bool IsOpen() const { return socket_ >= 0; }
  void Close();

 private:
  int socket_ = -1;
};
