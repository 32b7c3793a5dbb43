#include "system/platform/socket_connection.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

void ReportFailure(const char* context, const char* step) { std::perror((std::string(context) + step).c_str()); }

}  // namespace

bool SocketConnection::Connect(const char* host, std::uint16_t port, const char* context) {
  Close();
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  const int status = getaddrinfo(host != nullptr ? host : "127.0.0.1", service.c_str(), &hints, &found);
  if (status != 0) {
    std::fprintf(stderr, "%s  gethostbyname: %s\n", context, gai_strerror(status));
    return false;
  }
  socket_ = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
  if (socket_ < 0) {
    ReportFailure(context, " socket");
  } else if (connect(socket_, found->ai_addr, found->ai_addrlen) != 0) {
    ReportFailure(context, " connect");
    Close();
  }
  freeaddrinfo(found);
  return socket_ >= 0;
}

bool SocketConnection::Send(const char* bytes, std::size_t count) {
  while (count > 0 && socket_ >= 0) {
    const ssize_t sent = send(socket_, bytes, count, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) {
      Close();
      return false;
    }
    bytes += sent;
    count -= static_cast<std::size_t>(sent);
  }
  return socket_ >= 0;
}

void SocketConnection::Close() {
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
}
