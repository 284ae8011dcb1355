// The hub's per-session test CA and server certificate, and the user's PEM files.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "live/limits.h"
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

// 1 to 32 CA certificates, each valid now, with nothing but white space around them; anything
// else in the text refuses it, and the error names what.
base::Expected<net::TrustPool> parseCA(std::string_view pem);

// Asks for a file with the title "Ohmbrook · CA · PEM" and reads it as a CA bundle.
using PickFile = std::function<std::optional<std::string>(const std::string& title)>;
base::Expected<net::TrustPool> selectCA(const PickFile& pick);

}  // namespace ohmbrook::live
