#include "net/http_server.h"

#include <array>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <thread>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "base/ascii.h"
#include "base/log.h"

namespace ohmbrook::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// The peer went away or the server stopped: nothing to answer and not worth a log line.
bool expectedEnd(beast::error_code ec) {
  return ec == asio::error::operation_aborted || ec == http::error::end_of_stream || ec == beast::error::timeout ||
         ec == asio::error::connection_reset || ec == asio::error::eof;
}

void fail(beast::error_code ec, const char* what) {
  if (!expectedEnd(ec)) base::logError(std::string("http ") + what + ": " + ec.message());
}

class Session : public std::enable_shared_from_this<Session> {
 public:
  // `owner` keeps the io_context alive; an answer that comes after the server is gone is dropped.
  Session(tcp::socket socket, const HttpServerOptions& options, const HttpHandler& handler, std::weak_ptr<void> owner)
      : stream_(std::move(socket)), options_(options), handler_(handler), owner_(std::move(owner)) {}

  void start() { read(); }

 private:
  void read() {
    parser_.emplace();
    parser_->body_limit(options_.maxBody);
    parser_->header_limit(static_cast<std::uint32_t>(options_.maxHeader));
    stream_.expires_after(std::chrono::seconds(options_.readTimeoutSeconds));
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
  }

  void onRead(beast::error_code ec) {
    if (ec == http::error::body_limit) return refuse(413, "request body too large");
    if (ec == http::error::header_limit) return refuse(431, "request header too large");
    if (ec) {
      if (!expectedEnd(ec)) refuse(400, "bad request");
      return;
    }
    auto& msg = parser_->get();
    HttpRequest request;
    request.method = std::string(msg.method_string());
    request.target = std::string(msg.target());
    for (const auto& field : msg) request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    request.body = std::move(msg.body());
    keepAlive_ = msg.keep_alive();
    stream_.expires_never();  // the handler may take long; the peer waits for it
    auto self = shared_from_this();
    auto answered = std::make_shared<std::atomic<bool>>(false);
    handler_(std::move(request), [self, answered](HttpResponse response) {
      if (answered->exchange(true)) return;
      auto owner = self->owner_.lock();
      if (!owner) return;
      asio::post(self->stream_.get_executor(),
                 [self, response = std::move(response)]() mutable { self->write(std::move(response)); });
    });
  }

  void refuse(int status, const char* text) {
    keepAlive_ = false;
    write(HttpResponse{status, {{"Content-Type", "text/plain; charset=utf-8"}}, std::string(text) + "\n"});
  }

  void write(HttpResponse response) {
    auto res = std::make_shared<http::response<http::string_body>>();
    res->result(static_cast<unsigned>(response.status));
    res->version(11);
    res->set(http::field::server, "Ohmbrook");
    for (auto& [name, value] : response.headers) res->set(name, value);
    res->body() = std::move(response.body);
    res->keep_alive(keepAlive_);
    res->prepare_payload();
    stream_.expires_after(std::chrono::seconds(options_.readTimeoutSeconds));
    http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code ec, std::size_t) {
      if (ec) return fail(ec, "write");
      if (!self->keepAlive_) {
        beast::error_code ignored;
        self->stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        self->drain();
        return;
      }
      self->read();
    });
  }

  // Reads what the peer still sends for a moment, so that it sees our answer instead of a reset.
  void drain() {
    if (drainStarted_ == 0) {
      drainStarted_ = 1;
      stream_.expires_after(std::chrono::seconds(2));
    }
    stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](beast::error_code ec, std::size_t) {
      if (!ec) self->drain();
    });
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::array<char, 16384> scratch_{};
  int drainStarted_ = 0;
  std::optional<http::request_parser<http::string_body>> parser_;
  const HttpServerOptions& options_;
  const HttpHandler& handler_;
  std::weak_ptr<void> owner_;
  bool keepAlive_ = false;
};

}  // namespace

struct HttpServer::Impl : std::enable_shared_from_this<HttpServer::Impl> {
  HttpServerOptions options;
  HttpHandler handler;
  asio::io_context ioc;
  tcp::acceptor acceptor{ioc};
  std::vector<std::thread> threads;
  std::atomic<bool> stopped{false};
  std::uint16_t port = 0;

  void accept() {
    // A raw pointer: pending handlers must not keep the server alive after it stopped.
    acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket s) {
      if (ec) {
        if (ec == asio::error::operation_aborted) return;
        fail(ec, "accept");
      } else {
        std::make_shared<Session>(std::move(s), options, handler, weak_from_this())->start();
      }
      if (!stopped) accept();
    });
  }
};

std::string_view HttpRequest::header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (base::asciiEqualFold(key, name)) return value;
  return {};
}

bool HttpRequest::hasHeader(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (base::asciiEqualFold(key, name)) return true;
  return false;
}

HttpServer::HttpServer(HttpServerOptions options, HttpHandler handler) : impl_(std::make_shared<Impl>()) {
  impl_->options = std::move(options);
  impl_->handler = std::move(handler);
  beast::error_code ec;
  auto address = asio::ip::make_address(impl_->options.address, ec);
  if (ec) throw std::runtime_error("invalid listen address " + impl_->options.address);
  tcp::endpoint endpoint(address, impl_->options.port);
  impl_->acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl_->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) impl_->acceptor.bind(endpoint, ec);
  if (!ec) impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec)
    throw std::runtime_error("cannot listen on " + impl_->options.address + ":" +
                             std::to_string(impl_->options.port) + ": " + ec.message());
  impl_->port = impl_->acceptor.local_endpoint().port();
  impl_->accept();
  for (int i = 0; i < std::max(1, impl_->options.threads); ++i)
    impl_->threads.emplace_back([impl = impl_.get()] { impl->ioc.run(); });
}

HttpServer::~HttpServer() { stop(); }

std::uint16_t HttpServer::port() const { return impl_->port; }

void HttpServer::stop() {
  if (impl_->stopped.exchange(true)) return;
  asio::post(impl_->ioc, [impl = impl_.get()] {
    beast::error_code ignored;
    impl->acceptor.close(ignored);
    impl->ioc.stop();
  });
  for (auto& t : impl_->threads)
    if (t.joinable()) t.join();
}

}  // namespace ohmbrook::net
