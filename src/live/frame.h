// OCPP-J frames as the live code reads, checks and writes them.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "base/context.h"
#include "base/expected.h"
#include "base/json.h"
#include "live/limits.h"
#include "net/websocket.h"

namespace ohmbrook::live {

using Frame = base::Json;  // an array

// One message under the context and `timeout`, or the reason there is none: "Timeout",
// "Disconnected" or "Invalid frame". With `dropped`, a read that failed before the timeout tells
// whether the peer ended the connection itself (going away, restarting, or just gone).
base::Expected<Frame> readFrame(const base::Context& context, net::WebSocket& socket,
                                std::chrono::steady_clock::duration timeout, bool* dropped = nullptr);

// The message text as a frame: numbers as doubles, duplicate names keep the last, invalid
// UTF-8 replaced; nothing when it is not a frame.
std::optional<Frame> decodeFrame(std::string_view text);

// The standard encoding: object members sorted by name, every number a double, HTML-sensitive
// characters escaped.
std::string encodeFrame(const Frame& frame);
// The same text appended to `out`, written straight from the frame without a sorted copy of it.
void appendFrame(std::string& out, const Frame& frame);

// The same value with sorted members and every number a double.
base::Json canonical(const base::Json& value);

// Reads element `index` as a number, when it is one.
std::optional<double> numberAt(const Frame& frame, std::size_t index);
bool isMessageType(const Frame& frame, double type);

}  // namespace ohmbrook::live
