/*
 * Calls methods by name with JSON argument lists and checks the replies as text, first on a small
 * table built here and then on a real desk. sampleTable adds three lambdas by bare name, and a
 * call reaches them under the "Desk." prefix. A Point argument comes in through decodeValue, and a
 * returned Point goes out through encodeValue. The last test shares one desk between the tasks of
 * a worker pool, each with its own context.
 */
#include "desktop/desk.h"
#include "desktop/method_table.h"

#include "answer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/worker_pool.h"

namespace ohmbrook::desktop {
namespace {

using base::Json;
using base::parseJson;

struct Point {
  std::int64_t x = 0;
  std::string label;
};

// Asking for an object first makes a list fail with "expected an object". A missing member is no
// error, so {} leaves x at 0 and the label empty; "X" fills x as well, and an unknown member is
// passed over.
void decodeValue(const Json& json, Point& out) {
  base::requireObject(json);
  base::readMember(json, "x", out.x);
  base::readMember(json, "label", out.label);
}

Json encodeValue(const Point& p) {
  Json out = Json::object();
  out["x"] = p.x;
  out["label"] = p.label;
  return out;
}

MethodTable sampleTable() {
  MethodTable t;
  t.add("Echo", [](Point p, std::vector<double> scale, bool flag) -> base::Expected<Point> {
    if (flag) return base::unexpected("flagged");
    // An empty scale counts as 1, and the cast back drops any fraction: 4 with scale [2.5] gives
    // 10.
    p.x = static_cast<std::int64_t>(static_cast<double>(p.x) * (scale.empty() ? 1.0 : scale[0]));
    return p;
  });
  t.add("Cancelled", [](const base::Context& ctx, std::string name) -> base::Expected<std::string> {
    return name + (ctx.done() ? ":done" : ":live");
  });
  // The caller sees "Desk.Throws failed", without the exception's own text.
  t.add("Throws", []() -> base::Expected<Done> { throw std::runtime_error("boom"); });
  return t;
}

TEST(MethodTable, ConvertsPositionalArgumentsAndEncodesResults) {
  MethodTable t = sampleTable();
  base::Context ctx;
  EXPECT_EQ(answerText(t.call(ctx, "Desk.Echo", parseJson(R"([{"X": 4, "label": "a", "other": 1}, [2.5], false])"))),
            R"({"result":{"x":10,"label":"a"}})");
  EXPECT_EQ(answerText(t.call(ctx, "Desk.Echo", parseJson(R"([{}, [], true])"))), R"({"error":"flagged"})");
}

TEST(MethodTable, SuppliesTheContextWithoutCountingItAsArgument) {
  MethodTable t = sampleTable();
  base::Context ctx;
  EXPECT_EQ(t.call(ctx, "Desk.Cancelled", parseJson(R"(["run"])")).value(), "run:live");
  ctx.cancel();
  EXPECT_EQ(t.call(ctx, "Desk.Cancelled", parseJson(R"(["run"])")).value(), "run:done");
}

TEST(MethodTable, BadCallsGetClearErrors) {
  MethodTable t = sampleTable();
  base::Context ctx;
  struct Case {
    const char* method;
    const char* args;
    const char* error;
  };
  const Case cases[] = {
      {"Desk.Nope", "[]", "unknown method Desk.Nope"},
      {"Echo", "[]", "unknown method Echo"},
      {"Other.Echo", "[]", "unknown method Other.Echo"},
      {"Desk.Echo", "[{}, []]", "Desk.Echo: expected 3 arguments, got 2"},
      {"Desk.Echo", "{}", "Desk.Echo: arguments must be a list"},
      {"Desk.Echo", R"([{"x": "1"}, [], false])", "Desk.Echo: argument 1: x: expected an integer"},
      {"Desk.Echo", R"([{}, ["a"], false])", "Desk.Echo: argument 2: expected a number"},
      {"Desk.Echo", R"([{}, [], 0])", "Desk.Echo: argument 3: expected a boolean"},
      {"Desk.Echo", R"([[], [], false])", "Desk.Echo: argument 1: expected an object"},
      {"Desk.Cancelled", "[1]", "Desk.Cancelled: argument 1: expected a string"},
      {"Desk.Throws", "[]", "Desk.Throws failed"},
  };
  for (const auto& c : cases) EXPECT_EQ(seen(t.call(ctx, c.method, parseJson(c.args))).error, c.error) << c.method;
}

TEST(Desk, ServesItsMethodsConcurrently) {
  auto desk = newDesk({});
  EXPECT_TRUE(desk->methods().has("EnergyAudit"));
  EXPECT_TRUE(desk->methods().has("FirmwareStats"));
  std::atomic<int> good{0};
  {
    // Leaving this block has to wait for the posted tasks: they use desk and good by reference,
    // and the count is read right after it.
    base::WorkerPool pool(8);
    for (int i = 0; i < 200; ++i)
      pool.post([&, i] {
        base::Context ctx;
        // i comes back at index 4 of the reply, so an answer that reached the wrong task would not
        // be counted.
        Reply r = desk->call(ctx, "Desk.FirmwareStats", Json::array({Json::array({i, -1, -2}), 0}));
        if (r.ok() && r.value()[0] == 3 && r.value()[4] == i) ++good;
      });
  }
  EXPECT_EQ(good, 200);
  base::Context ctx;
  // The inputs differ by 0.005, and the result is a thousand times that, 5.
  EXPECT_EQ(answerText(desk->call(ctx, "Desk.EnergyAudit", parseJson("[12.345, 12.35]"))), R"({"result":5})");
  // A value the method itself refuses gives its bare error, while a failed conversion names the
  // method and the argument.
  EXPECT_EQ(desk->call(ctx, "Desk.EnergyAudit", parseJson("[-1, 2]")).error(), "invalid analysis data");
  EXPECT_EQ(desk->call(ctx, "Desk.EnergyAudit", parseJson(R"(["1", 2])")).error(),
            "Desk.EnergyAudit: argument 1: expected a number");
}

}  // namespace
}  // namespace ohmbrook::desktop
