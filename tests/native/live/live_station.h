// A station for hub tests: dials the hub over TLS, trusting only the session's test CA.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "base/encoding.h"
#include "base/json.h"
#include "live/certificates.h"
#include "live/hub.h"
#include "net/dial.h"

namespace ohmbrook::testing {

using namespace std::chrono_literals;

inline const std::string passwordA = "correct-horse-battery";
inline const std::string passwordB = "another-long-secret!";

// Starts a password session on a free port of 127.0.0.1 and returns that port.
inline int startOnFreePort(live::Hub& hub, const std::vector<std::string>& ids, const std::vector<std::string>& passwords) {
  // Shared by all calls in the process, so successive hubs draw different ports from one sequence.
  static std::mt19937 random(std::random_device{}());
  for (int attempt = 0; attempt < 50; ++attempt) {
    int port = std::uniform_int_distribution<int>(20000, 60000)(random);
    // The start itself is the probe, so no other process can take the port between a test and its
    // use. A refusal for another reason, such as a bad ID, also uses up the 50 attempts and is
    // reported as no free port.
    if (hub.start("127.0.0.1", port, ids, passwords)) return port;
  }
  ADD_FAILURE() << "no free port";
  return 0;
}

// What a test can change about the dial. Designated initializers have to follow the order of these
// fields.
struct StationOptions {
  std::string path{};  // default "/ocpp/" + id
  // A comma-separated list in the station's order of preference.
  std::string protocols = "ocpp1.6";
  net::Headers headers{};
  std::optional<net::Identity> identity{};
  // Adds the Authorization header. A certificate login has to turn it off, because the hub refuses
  // a station that sends both.
  bool basic = true;
};

inline base::Expected<std::unique_ptr<net::WebSocket>, net::Error> connectStation(live::Hub& hub, int port, const std::string& id, const std::string& password,
                                                                          StationOptions options = {}) {
  net::DialOptions dial;
  // The path may name a station other than the one in the Basic header, which the admission tests
  // use.
  dial.url = "wss://127.0.0.1:" + std::to_string(port) + (options.path.empty() ? "/ocpp/" + id : options.path);
  dial.deadline = net::Clock::now() + 30s;
  dial.subprotocol = options.protocols;
  dial.headers = options.headers;
  if (options.basic) dial.headers.emplace_back("Authorization", "Basic " + base::base64Encode(id + ":" + password));
  // The CA is read from the hub at each call, so the session has to be running. A text that does
  // not parse leaves the roots at their default.
  if (auto roots = live::parseCA(hub.ca())) dial.tls.roots = std::move(*roots);
  dial.tls.identity = options.identity;
  return net::dial(base::Context::background(), dial);
}

// Sends one frame and returns the reply, or null when the connection ended.
inline base::Json roundTrip(net::WebSocket& socket, const std::string& frame) {
  auto context = base::Context::background();
  // A write gives back an error, so a true result here means failure.
  if (socket.write(context, net::Clock::now() + 30s, frame)) return nullptr;
  // Takes the next frame as the reply without comparing message IDs, so no other reply may be
  // outstanding on the socket.
  auto reply = socket.read(context, net::Clock::now() + 30s);
  if (!reply) return nullptr;
  return base::parseJson(reply->payload);
}

// Waits (bounded) until the hub's status satisfies `ready`.
template <class Ready>
live::Status waitForStatus(const live::Hub& hub, Ready ready) {
  // Polls every 5 ms for at most 30 s. When time runs out it returns the last status although
  // `ready` is still false, so callers have to check the result themselves.
  auto until = std::chrono::steady_clock::now() + 30s;
  live::Status status = hub.diagnostics();
  while (!ready(status) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(5ms);
    status = hub.diagnostics();
  }
  return status;
}

inline bool lastRunIs(const live::Status& status, const std::string& state) {
  // The size test comes first because a session without runs has no last element.
  return !status.runs.empty() && status.runs.back().state == state;
}

}  // namespace ohmbrook::testing

#include <openssl/ssl.h>

namespace ohmbrook::testing {

// A plain HTTPS request (no upgrade headers) with Basic credentials; returns the raw answer.
inline std::string httpsGet(int port, const std::string& caPem, const std::string& path, const std::string& userPass,
                            const std::string& method = "GET") {
  SSL_CTX* context = SSL_CTX_new(TLS_client_method());
  X509_STORE* store = SSL_CTX_get_cert_store(context);
  auto pool = live::parseCA(caPem);
  // The store keeps its own reference to each certificate, so it does not depend on the pool.
  for (const auto& certificate : pool->certificates) X509_STORE_add_cert(store, certificate.get());
  SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
  BIO* bio = BIO_new_ssl_connect(context);
  BIO_set_conn_hostname(bio, ("127.0.0.1:" + std::to_string(port)).c_str());
  // Stays empty when the connection or handshake fails; callers that compare the start of the
  // answer then fail as they should.
  std::string reply;
  if (BIO_do_connect(bio) == 1 && BIO_do_handshake(bio) == 1) {
    std::string request = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nSec-WebSocket-Protocol: ocpp1.6\r\n" +
                          "Authorization: Basic " + base::base64Encode(userPass) + "\r\n\r\n";
    BIO_write(bio, request.data(), static_cast<int>(request.size()));
    char buffer[4096];
    // Reads until the server closes the connection or an error occurs, so the result holds head
    // and body together.
    for (int n; (n = BIO_read(bio, buffer, sizeof buffer)) > 0;) reply.append(buffer, static_cast<std::size_t>(n));
  }
  BIO_free_all(bio);
  SSL_CTX_free(context);
  return reply;
}

}  // namespace ohmbrook::testing
