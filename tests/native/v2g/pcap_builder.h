// Small packet captures made in the test: classic pcap, Ethernet, IPv6/TCP, V2GTP.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "v2g/record.h"

namespace ohmbrook::v2g::testing {

inline void putLe32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putBe32(Bytes& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void putBe16(Bytes& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

// Endpoint fe80::<host> port <port>.
inline Endpoint endpoint(std::uint8_t host, std::uint16_t port) {
  Endpoint e{};
  e[0] = 0xfe;
  e[1] = 0x80;
  e[15] = host;
  e[16] = static_cast<std::uint8_t>(port >> 8);
  e[17] = static_cast<std::uint8_t>(port);
  return e;
}

inline const Endpoint kCar = endpoint(1, 50000);
inline const Endpoint kStation = endpoint(2, 15118);

inline Bytes hexBytes(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// The V2GTP message: header with its length, then the EXI bytes.
inline Bytes v2gtp(const Bytes& exi, std::uint32_t header = kHeaderDinIso2) {
  Bytes out;
  putBe32(out, header);
  putBe32(out, static_cast<std::uint32_t>(exi.size()));
  out.insert(out.end(), exi.begin(), exi.end());
  return out;
}

// An Ethernet frame carrying `tcpPayload` over IPv6/TCP; `tcpWords` is the TCP data offset.
inline Bytes ethernetFrame(const Endpoint& src, const Endpoint& dst, std::uint32_t seq, const Bytes& tcpPayload,
                           std::uint8_t tcpWords = 5) {
  Bytes f(12, 0);
  f.push_back(0x86);
  f.push_back(0xDD);
  Bytes ip = {0x60, 0, 0, 0};
  putBe16(ip, 4u * tcpWords + static_cast<std::uint32_t>(tcpPayload.size()));
  ip.push_back(6);
  ip.push_back(64);
  ip.insert(ip.end(), src.begin(), src.begin() + 16);
  ip.insert(ip.end(), dst.begin(), dst.begin() + 16);
  f.insert(f.end(), ip.begin(), ip.end());
  f.push_back(src[16]);
  f.push_back(src[17]);
  f.push_back(dst[16]);
  f.push_back(dst[17]);
  putBe32(f, seq);
  putBe32(f, 0);
  f.push_back(static_cast<std::uint8_t>(tcpWords << 4));
  f.push_back(0x18);
  f.insert(f.end(), 6, 0);
  f.insert(f.end(), 4u * tcpWords - 20, 1);  // options
  f.insert(f.end(), tcpPayload.begin(), tcpPayload.end());
  return f;
}

struct Pcap {
  Bytes bytes;

  explicit Pcap(std::uint32_t linkType = 1, std::uint32_t magic = 0xA1B2C3D4) {
    putLe32(bytes, magic);
    bytes.insert(bytes.end(), {2, 0, 4, 0});
    putLe32(bytes, 0);
    putLe32(bytes, 0);
    putLe32(bytes, 65535);
    putLe32(bytes, linkType);
  }

  Pcap& packet(const Bytes& frame, std::int64_t us) {
    putLe32(bytes, static_cast<std::uint32_t>(us / 1'000'000));
    putLe32(bytes, static_cast<std::uint32_t>(us % 1'000'000));
    putLe32(bytes, static_cast<std::uint32_t>(frame.size()));
    putLe32(bytes, static_cast<std::uint32_t>(frame.size()));
    bytes.insert(bytes.end(), frame.begin(), frame.end());
    return *this;
  }

  Pcap& message(const Endpoint& src, const Endpoint& dst, std::uint32_t seq, const Bytes& exi, std::int64_t us,
                std::uint32_t header = kHeaderDinIso2) {
    return packet(ethernetFrame(src, dst, seq, v2gtp(exi, header)), us);
  }
};

// The DIN negotiation pair of the capture's first exchange.
inline const Bytes kDinNegotiationReq =
    hexBytes("8000dbab9371d3234b71d1b981899189d191818991d26b9b3a232b30020000040040");
inline const Bytes kDinNegotiationRes = hexBytes("80400040");

// A conversation that passes every check: negotiation, then `exchanges` pairs of `exi` messages,
// one V2GTP message per segment, `stepUS` apart.
inline Pcap conversation(int exchanges, const Bytes& exi = Bytes(20, 0x11), std::int64_t startUS = 1'700'000'000'000'000,
                         std::int64_t stepUS = 100'000) {
  Pcap pcap;
  std::uint32_t carSeq = 1000, stationSeq = 9000;
  std::int64_t us = startUS;
  auto send = [&](bool fromCar, const Bytes& payload) {
    std::uint32_t& seq = fromCar ? carSeq : stationSeq;
    pcap.message(fromCar ? kCar : kStation, fromCar ? kStation : kCar, seq, payload, us);
    seq += static_cast<std::uint32_t>(payload.size() + 8);
    us += stepUS;
  };
  send(true, kDinNegotiationReq);
  send(false, kDinNegotiationRes);
  for (int i = 0; i < exchanges; ++i) {
    send(true, exi);
    send(false, exi);
  }
  return pcap;
}

inline Bytes readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

inline std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The capture with a cut-off last packet record dropped: the recorder of one shared session
// stopped in the middle of a record.
inline Bytes wholeRecords(Bytes capture) {
  std::size_t at = 24;
  while (capture.size() - at >= 16) {
    std::size_t included = capture[at + 8] | capture[at + 9] << 8 | capture[at + 10] << 16 | std::size_t{capture[at + 11]} << 24;
    if (included > capture.size() - at - 16) break;
    at += 16 + included;
  }
  capture.resize(at);
  return capture;
}

inline std::string fixture(const std::string& session, const std::string& file) {
  return std::string(OHMBROOK_SOURCE_DIR) + "/tests/fixtures/v2g/" + session + "/" + file;
}

// The capture of a session as the tests read it: whole packet records only.
inline Bytes sessionCapture(const std::string& session) {
  return wholeRecords(readFile(fixture(session, "ethernet-traffic.dump")));
}

inline const char* const kSessions[] = {"bmw-ix-din",          "bmw-ix-din-soc-stop",  "byd-atto3-iso2-dc",
                                        "citroen-ec4-din",     "mercedes-eqe-iso2-dc", "opel-mokka-din-failure"};

}  // namespace ohmbrook::v2g::testing
