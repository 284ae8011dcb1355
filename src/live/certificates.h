// The hub's per-session test CA and server certificate, and the user's PEM files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "net/tls.h"

namespace ohmbrook::live {

struct TestAuthority {
  std::string caPem;        // the CA certificate, one PEM block
  net::Identity server;     // the server certificate alone and its key
};

// A fresh CA and a server certificate for `ip`, valid from 5 minutes ago for 2 hours.
std::optional<TestAuthority> certificate(const std::string& ip);

// A regular file (no link) of at most 1 MiB.
std::optional<std::string> readPEM(const std::string& path);

// A client identity: its certificates in order and the key of the first.
std::optional<net::Identity> loadIdentity(const std::string& path);

// 1 to 32 CA certificates, each valid now; anything else in the text refuses it.
std::optional<net::TrustPool> parseCA(std::string_view pem);

// Asks for a file with the title "Ohmbrook · CA · PEM": the chosen path, or nothing.
using PickFile = std::function<std::optional<std::string>(const std::string& title)>;
std::optional<net::TrustPool> selectCA(const PickFile& pick);

inline constexpr std::size_t maxPemBytes = 1'048'576;
inline constexpr std::size_t maxCACertificates = 32;

}  // namespace ohmbrook::live
