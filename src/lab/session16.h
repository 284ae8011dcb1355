// The OCPP 1.6 central system of one lab connection.
#pragma once

#include "lab/server_rules.h"

namespace ohmbrook::lab {

inline constexpr int labTransactionId = 391;

class Session16 : public ServerRules {
 public:
  Session16(std::string scenario, const Settings& settings) : scenario_(std::move(scenario)), settings_(settings) {}
  bool booted() const override { return booted_; }
  Answer handle(const std::string& action, const base::Json& payload) override;

 private:
  Answer meterValues(const base::Json& payload);

  std::string scenario_;
  Settings settings_;
  bool booted_ = false;
  bool authorized_ = false;
  bool transactionOpen_ = false;
  int meterCount_ = 0;
};

}  // namespace ohmbrook::lab
