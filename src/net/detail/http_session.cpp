#include <array>
#include <optional>
#include <string>

#include "base/ascii.h"
#include "base/wipe.h"
#include "net/detail/http_state.h"

namespace ohmbrook::net {
namespace {

// Request bytes may hold secrets (a bridge call's passwords): whatever held them is zeroed.
using WipingBuffer = beast::basic_flat_buffer<base::WipingAllocator<char>>;
using WipingBody = http::basic_string_body<char, std::char_traits<char>, base::WipingAllocator<char>>;

// The peer went away or the server stopped: nothing to answer and not worth a log line.
bool expectedEnd(const ErrorCode& error) {
  return error == asio::error::operation_aborted || error == http::error::end_of_stream ||
         error == http::error::partial_message || error == beast::error::timeout ||
         error == asio::error::connection_reset || error == asio::error::broken_pipe ||
         error == asio::error::not_connected || error == asio::error::eof;
}

bool expectsContinue(const http::request_parser<WipingBody>& parser) {
  const auto& head = parser.get();
  return head.version() >= 11 && base::asciiEqualFold(head[http::field::expect], "100-continue");
}

// Zeroes the bytes already consumed from the buffer and keeps those not read yet (the start of
// a pipelined request).
void wipeConsumed(WipingBuffer& buffer) {
  std::string unread = beast::buffers_to_string(buffer.data());
  buffer.consume(buffer.size());
  auto all = buffer.prepare(buffer.capacity());
  base::wipeBytes(all.data(), all.size());
  auto back = buffer.prepare(unread.size());
  asio::buffer_copy(back, asio::buffer(unread));
  buffer.commit(unread.size());
  base::wipe(unread);
}

class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(HttpServer::State& state, tcp::socket socket) : state_(state), stream_(std::move(socket)) { ++state_.open; }
  ~Session() {
    base::wipeBytes(scratch_.data(), scratch_.size());
    --state_.open;
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void start() { readHead(); }

  // The handler's answer, on this session's strand.
  void answer(HttpResponse response) { write(std::move(response)); }
  auto executor() { return stream_.get_executor(); }

 private:
  void readHead() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(state_.options.maxHeader));
    parser_->body_limit(state_.options.maxBody);
    stream_.expires_after(state_.options.headTimeout);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](ErrorCode error, std::size_t) { self->onHead(error); });
  }

  void onHead(ErrorCode error) {
    if (error) return readFailed(error);
    const auto& head = parser_->get();
    request_ = HttpRequest{std::string(head.method_string()), std::string(head.target()), {}, {}};
    for (const auto& field : head)
      request_.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    keepAlive_ = head.keep_alive();
    // HTTP/1.1 asks for exactly one Host; two could name different sites to different checks.
    if (request_.headerCount("Host") != 1) return refuse(400, "bad request");
    if (state_.routes.admit) {
      if (auto refusal = state_.routes.admit(request_)) {
        keepAlive_ = false;  // the body stays unread
        return write(std::move(*refusal));
      }
    }
    if (parser_->is_done()) return dispatch();
    if (expectsContinue(*parser_)) return sendContinue();
    readBody();
  }

  void sendContinue() {
    auto interim = std::make_shared<http::response<http::empty_body>>(http::status::continue_, 11);
    stream_.expires_after(state_.options.writeTimeout);
    http::async_write(stream_, *interim, [self = shared_from_this(), interim](ErrorCode error, std::size_t) {
      if (error) return self->fail(error, "write");
      self->readBody();
    });
  }

  void readBody() {
    stream_.expires_after(state_.options.bodyTimeout);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](ErrorCode error, std::size_t) { self->onBody(error); });
  }

  void onBody(ErrorCode error) {
    if (error) return readFailed(error);
    dispatch();
  }

  void readFailed(ErrorCode error) {
    if (error == http::error::body_limit) return refuse(413, "request body too large");
    if (error == http::error::header_limit) return refuse(431, "request header too large");
    if (!expectedEnd(error)) refuse(400, "bad request");
  }

  // Hands the request over; from here on its body exists only in the request the handler owns.
  void dispatch() {
    auto& body = parser_->get().body();
    request_.body.reserve(body.size());  // one allocation, so no partial copy is left by growth
    request_.body.assign(body.data(), body.size());
    base::wipeBytes(body.data(), body.size());
    parser_.reset();
    wipeConsumed(buffer_);
    stream_.expires_never();  // the handler may take long; the peer waits for it
    auto state = state_.shared_from_this();
    {
      std::lock_guard lock(state->mu);
      state->waiting[this] = shared_from_this();
    }
    state_.routes.handle(std::move(request_), makeResponder(state, this));
  }

  static HttpResponder makeResponder(const std::shared_ptr<HttpServer::State>& state, const void* key);

  void refuse(int status, const char* text) {
    keepAlive_ = false;
    std::string body = text;
    body += '\n';
    write(HttpResponse{status, {{"Content-Type", "text/plain; charset=utf-8"}}, std::move(body)});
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
    stream_.expires_after(state_.options.writeTimeout);
    http::async_write(stream_, *res, [self = shared_from_this(), res](ErrorCode error, std::size_t) {
      if (error) return self->fail(error, "write");
      if (!self->keepAlive_) return self->finish();
      self->readHead();
    });
  }

  // Reads what the peer still sends for a moment, so that it sees our answer instead of a reset.
  void finish() {
    ErrorCode ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(std::chrono::seconds(2));
    drain();
  }

  void drain() {
    stream_.async_read_some(asio::buffer(scratch_), [self = shared_from_this()](ErrorCode error, std::size_t) {
      if (!error) self->drain();
    });
  }

  void fail(const ErrorCode& error, const char* what) {
    if (expectedEnd(error)) return;
    std::string line = "http ";
    line += what;
    line += ": ";
    line += error.message();
    state_.log.report(line);
  }

  HttpServer::State& state_;
  beast::tcp_stream stream_;
  WipingBuffer buffer_;
  std::optional<http::request_parser<WipingBody>> parser_;
  HttpRequest request_;
  std::array<char, 16384> scratch_{};
  bool keepAlive_ = false;
};

// One answer for one parked session. A responder dropped unanswered answers 500, so that the
// peer is not left waiting and the session not parked for ever.
class Reply {
 public:
  Reply(std::weak_ptr<HttpServer::State> state, const void* key) : state_(std::move(state)), key_(key) {}
  ~Reply() { send({500, {{"Content-Type", "text/plain; charset=utf-8"}}, "no answer\n"}); }
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;

  void send(HttpResponse response) {
    if (answered_.exchange(true)) return;
    auto state = state_.lock();
    if (!state || state->stopped) return;
    std::shared_ptr<Session> session;
    {
      std::lock_guard lock(state->mu);
      auto it = state->waiting.find(key_);
      if (it == state->waiting.end()) return;
      session = std::static_pointer_cast<Session>(std::move(it->second));
      state->waiting.erase(it);
    }
    asio::post(session->executor(), [session, response = std::move(response)]() mutable {
      session->answer(std::move(response));
    });
  }

 private:
  std::weak_ptr<HttpServer::State> state_;
  const void* key_;
  std::atomic<bool> answered_{false};
};

HttpResponder Session::makeResponder(const std::shared_ptr<HttpServer::State>& state, const void* key) {
  auto reply = std::make_shared<Reply>(state, key);
  return [reply](HttpResponse response) { reply->send(std::move(response)); };
}

}  // namespace

void startHttpSession(HttpServer::State& state, tcp::socket socket) {
  std::make_shared<Session>(state, std::move(socket))->start();
}

}  // namespace ohmbrook::net
