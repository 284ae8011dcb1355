// The OCPP 2.0.1 central system of one lab connection.
#pragma once

#include "lab/server_rules.h"

namespace ohmbrook::lab {

class Session201 : public ServerRules {
 public:
  Session201(std::string scenario, const Settings& settings) : scenario_(std::move(scenario)), settings_(settings) {}
  bool booted() const override { return booted_; }
  Answer handle(const std::string& action, const base::Json& payload) override;

 private:
  Answer transactionEvent(const base::Json& payload);
  bool acceptsEvent(const base::Json& payload);

  std::string scenario_;
  Settings settings_;
  bool booted_ = false;
  bool authorized_ = false;
  bool ended_ = false;
  std::string transactionId_;
  int count_ = 0;
};

}  // namespace ohmbrook::lab
