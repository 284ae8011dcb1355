#include "net/websocket_server.h"

#include <atomic>
#include <list>
#include <mutex>
#include <thread>

#include "base/ascii.h"
#include "base/encoding.h"
#include "base/wipe.h"
#include "net/detail/asio.h"
#include "net/detail/bounded_operation.h"
#include "net/detail/errors.h"
#include "net/detail/listen_socket.h"
#include "net/detail/tls_context.h"
#include "net/detail/upgrade_backend.h"
#include "net/detail/websocket_stream.h"

namespace ohmbrook::net {
namespace {

std::string endpointText(const tcp::endpoint& endpoint) {
  return endpoint.address().to_string() + ":" + std::to_string(endpoint.port());
}

// A request that arrived but does not parse, as opposed to a connection that went away.
bool malformedRequest(const Completion& completion) {
  const ErrorCode& error = completion.error;
  return !completion.timedOut && !completion.cancelled && error.category() == make_error_code(http::error::bad_target).category() &&
         error != http::error::end_of_stream && error != http::error::partial_message;
}

// One connection from TLS handshake to the end of its handler, on its own thread.
template <class Stream>
class Connection final : public UpgradeRequest::Backend {
 public:
  Connection(std::shared_ptr<asio::io_context> io, std::unique_ptr<Stream> stream,
             const WebSocketServerOptions& options, const base::Context& stopping)
      : io_(std::move(io)), stream_(std::move(stream)), options_(options), stopping_(stopping) {}

  ~Connection() {
    if (stream_) finish();
    forgetCredentials();
  }

  void run(const UpgradeHandler& handler, const std::string& remote) {
    Clock::time_point headDeadline = Clock::now() + options_.headerTimeout;
    PeerCertificate peer;
    if constexpr (isTls<Stream>) {
      Completion completion = bounded(headDeadline, [&](auto done) {
        stream_->async_handshake(asio::ssl::stream_base::server, done);
      });
      if (completion.failed()) {
        if (options_.errorLog)
          options_.errorLog("TLS handshake error from " + remote + ": " +
                            classify(completion, stopping_, stream_->native_handle()).text);
        return;
      }
      peer = peerCertificate(stream_->native_handle());
    }
    if (!readHead(headDeadline)) return;
    UpgradeRequest request(*this, std::move(peer));
    handler(request);
  }

  void respond(int status, std::string_view body, const Headers& extra) override {
    if (!stream_ || answered_) return;
    answered_ = true;
    http::response<http::string_body> response{static_cast<http::status>(status), 11};
    response.set(http::field::content_type, "text/plain; charset=utf-8");
    response.set("X-Content-Type-Options", "nosniff");
    response.set(http::field::connection, "close");
    for (const auto& [name, value] : extra) response.set(name, value);
    response.body() = std::string(body);
    response.prepare_payload();
    bounded(Clock::now() + options_.writeTimeout, [&](auto done) { http::async_write(*stream_, response, done); });
    forgetCredentials();
  }

  base::Expected<std::unique_ptr<WebSocket>, Error> upgrade(const base::Context& context,
                                                            std::string_view subprotocol) override {
    if (!stream_ || answered_) return base::unexpected(Error{ErrorKind::handshake, "request already answered"});
    answered_ = true;
    using Lenient = LenientTextStream<Stream>;
    auto socket = std::make_unique<websocket::stream<Lenient>>(std::move(*stream_));
    stream_.reset();
    socket->next_layer().readFirst(buffer_.data());
    std::string chosen(subprotocol);
    socket->set_option(websocket::stream_base::decorator([chosen](websocket::response_type& response) {
      response.set(http::field::server, "Ohmbrook");
      response.set(http::field::sec_websocket_protocol, chosen);
    }));
    Completion completion = runBounded(*io_, context, Clock::now() + options_.writeTimeout,
                                 [&] { dropConnection(*socket); },
                                 [&](auto done) { socket->async_accept(parser_.get(), done); });
    forgetCredentials();  // an upgraded connection may live for an hour
    if (completion.failed()) {
      Error error = classify(completion, context, sslOf(socket->next_layer()));
      if (error.kind == ErrorKind::other) error.kind = ErrorKind::handshake;
      dropConnection(*socket);
      return base::unexpected(error);
    }
    return std::make_unique<WebSocket>(std::make_shared<WebSocketStream<Lenient>>(io_, std::move(socket), chosen));
  }

 private:
  template <class Start>
  Completion bounded(Clock::time_point deadline, Start start) {
    return runBounded(*io_, stopping_, deadline, [this] { dropConnection(*stream_); }, start);
  }

  bool readHead(Clock::time_point deadline) {
    parser_.header_limit(static_cast<std::uint32_t>(options_.maxHeaderBytes));
    parser_.body_limit(options_.maxHeaderBytes);
    Completion completion = bounded(deadline, [&](auto done) { http::async_read(*stream_, buffer_, parser_, done); });
    if (completion.error == http::error::header_limit) {
      respond(431, "Request Header Fields Too Large", {});
      return false;
    }
    if (completion.failed()) {
      if (malformedRequest(completion)) respond(400, "Bad Request", {});
      return false;
    }
    const auto& request = parser_.get();
    method = std::string(request.method_string());
    target = std::string(request.target());
    for (const auto& field : request) headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    return true;
  }

  // Once the request is answered its credentials are of no use: every copy of them is zeroed,
  // in the header list, in the parsed request and in the raw bytes read.
  void forgetCredentials() {
    for (auto& [name, value] : headers)
      if (base::asciiEqualFold(name, "Authorization")) base::wipe(value);
    for (const auto& field : parser_.get()) {
      if (field.name() != http::field::authorization) continue;
      beast::string_view value = field.value();
      base::wipeBytes(const_cast<char*>(value.data()), value.size());  // the parser's own storage
    }
    buffer_.consume(buffer_.size());
    auto raw = buffer_.prepare(buffer_.capacity());
    base::wipeBytes(raw.data(), raw.size());
  }

  // Lets the peer read the answer before the connection goes.
  void finish() {
    ErrorCode ignored;
    lowestSocket(*stream_).shutdown(tcp::socket::shutdown_send, ignored);
    dropConnection(*stream_);
  }

  std::shared_ptr<asio::io_context> io_;
  std::unique_ptr<Stream> stream_;
  const WebSocketServerOptions& options_;
  base::Context stopping_;
  beast::flat_buffer buffer_;
  http::request_parser<http::string_body> parser_;
  bool answered_ = false;
};

}  // namespace

struct WebSocketServer::Impl {
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
  };

  WebSocketServerOptions options;
  UpgradeHandler handler;
  TlsContext tls;
  asio::io_context io{1};
  tcp::acceptor acceptor{io};
  asio::steady_timer retry{io};
  base::Context stopping = base::Context::background().withCancel();
  std::atomic<bool> closed{false};
  std::atomic<std::size_t> open{0};
  std::mutex mu;  // guards workers
  std::list<Worker> workers;
  Error failure;

  void acceptNext() {
    acceptor.async_accept([this](ErrorCode error, tcp::socket socket) { onAccept(error, std::move(socket)); });
  }

  void onAccept(ErrorCode error, tcp::socket socket) {
    if (closed) return;
    if (error == asio::error::operation_aborted) return;
    if (error && temporaryAcceptError(error)) {
      retry.expires_after(acceptRetryDelay);
      retry.async_wait([this](ErrorCode waitError) {
        if (!waitError && !closed) acceptNext();
      });
      return;
    }
    if (error) {
      failure = {ErrorKind::other, "accept: " + error.message()};
      return;
    }
    reapWorkers();
    if (options.maxConnections != 0 && open.load() >= options.maxConnections) {
      ErrorCode ignored;
      socket.close(ignored);
    } else {
      spawn(std::move(socket));
    }
    acceptNext();
  }

  void spawn(tcp::socket accepted) {
    ErrorCode error;
    tcp::endpoint remote = accepted.remote_endpoint(error);
    auto connectionIo = std::make_shared<asio::io_context>(1);
    tcp::socket socket(*connectionIo);
    socket.assign(tcp::v4(), accepted.release(error), error);
    if (error) return;
    // A message longer than one TLS record must not wait on Nagle and the peer's delayed ACK.
    ErrorCode ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    ++open;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, connectionIo, finished, remoteText = endpointText(remote),
                        s = std::make_shared<tcp::socket>(std::move(socket))]() mutable {
      serveConnection(connectionIo, std::move(*s), remoteText);
      --open;
      *finished = true;
    });
    std::lock_guard lock(mu);
    workers.push_back({std::move(thread), finished});
  }

  void serveConnection(std::shared_ptr<asio::io_context> connectionIo, tcp::socket socket, const std::string& remote) {
    if (tls) {
      Connection<TlsStream> connection(connectionIo, std::make_unique<TlsStream>(std::move(socket), *tls), options,
                                       stopping);
      connection.run(handler, remote);
    } else {
      Connection<PlainStream> connection(connectionIo, std::make_unique<PlainStream>(std::move(socket)), options,
                                         stopping);
      connection.run(handler, remote);
    }
  }

  void reapWorkers() {
    std::lock_guard lock(mu);
    for (auto it = workers.begin(); it != workers.end();) {
      if (*it->finished) {
        it->thread.join();
        it = workers.erase(it);
      } else {
        ++it;
      }
    }
  }
};

base::Expected<std::unique_ptr<WebSocketServer>, Error> WebSocketServer::listen(WebSocketServerOptions options,
                                                                                UpgradeHandler handler) {
  auto impl = std::make_unique<Impl>();
  if (options.tls) {
    auto made = serverTlsContext(*options.tls);
    if (!made) return base::unexpected(made.error());
    impl->tls = std::move(*made);
  }
  ErrorCode error;
  auto address = asio::ip::make_address_v4(options.address, error);
  if (error) return base::unexpected(Error{ErrorKind::other, "listen: invalid address"});
  tcp::endpoint endpoint(address, options.port);
  auto listening = listenOn(impl->acceptor, endpoint);
  if (!listening)
    return base::unexpected(
        Error{ErrorKind::other, "listen tcp4 " + endpointText(endpoint) + ": " + listening.error().message()});
  impl->options = std::move(options);
  impl->handler = std::move(handler);
  return std::unique_ptr<WebSocketServer>(new WebSocketServer(std::move(impl)));
}

WebSocketServer::WebSocketServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WebSocketServer::~WebSocketServer() {
  close();
  std::list<Impl::Worker> workers;
  {
    std::lock_guard lock(impl_->mu);
    workers.swap(impl_->workers);
  }
  for (auto& worker : workers) worker.thread.join();
}

std::string WebSocketServer::localAddress() const {
  ErrorCode error;
  return endpointText(impl_->acceptor.local_endpoint(error));
}

std::uint16_t WebSocketServer::port() const {
  ErrorCode error;
  return impl_->acceptor.local_endpoint(error).port();
}

Error WebSocketServer::serve() {
  if (impl_->closed) return {};
  impl_->acceptNext();
  impl_->io.run();
  return impl_->closed ? Error{} : impl_->failure;
}

void WebSocketServer::close() {
  if (impl_->closed.exchange(true)) return;
  impl_->stopping.cancel();
  asio::post(impl_->io, [impl = impl_.get()] {
    ErrorCode ignored;
    impl->acceptor.close(ignored);
    impl->retry.cancel();
  });
}

}  // namespace ohmbrook::net
