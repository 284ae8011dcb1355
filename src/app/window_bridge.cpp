/*
 * Carries a script message from the page to Desk and the reply back. The interface thread packs
 * the request into a PendingReply, a worker answers it, and the interface thread delivers the
 * reply and frees the object. One thread at a time holds it, so it needs no lock.
 */
#include "app/window_bridge.h"

#include <cstring>
#include <memory>

#include "base/wipe.h"
#include "desktop/bridge_protocol.h"

namespace ohmbrook::app {

BridgeExchange::BridgeExchange(char* request) : request_(request) {}

BridgeExchange::~BridgeExchange() {
  dropRequest();
  base::wipe(answer_);
}

void BridgeExchange::answer(const desktop::Desk& desk, const base::Context& ctx) {
  answer_ = desktop::answerBridge(desk, ctx, request_ ? request_ : "").json;
  dropRequest();
}

// Runs after the answer and again in the destructor; the null pointer makes the second call do
// nothing. The wipe must come before g_free, while the memory is still ours.
void BridgeExchange::dropRequest() {
  if (!request_) return;
  base::wipeBytes(request_, std::strlen(request_));
  g_free(request_);
  request_ = nullptr;
}

namespace {

struct PendingReply {
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  BridgeExchange exchange;
};

// Back on the interface thread: hands the answer to the page and lets go of everything.
gboolean returnReply(gpointer data) {
  // Deletes the object on return, and the exchange's destructor then wipes the answer.
  std::unique_ptr<PendingReply> done(static_cast<PendingReply*>(data));
  JSCValue* result = jsc_value_new_string(done->context, done->exchange.answerText().c_str());
  webkit_script_message_reply_return_value(done->reply, result);
  g_object_unref(result);
  webkit_script_message_reply_unref(done->reply);
  g_object_unref(done->context);
  return G_SOURCE_REMOVE;
}

gboolean onBridgeMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer data) {
  auto* services = static_cast<Services*>(data);
  // The handler returns before the answer is ready, so the reply and the context each need a
  // reference of their own, released in returnReply.
  auto* pending = new PendingReply{webkit_script_message_reply_ref(reply),
                                   JSC_CONTEXT(g_object_ref(jsc_value_get_context(value))),
                                   BridgeExchange(jsc_value_to_string(value))};
  services->pool->post([services, pending] {
    pending->exchange.answer(*services->desk, services->root);
    // A null context means the default one, which the GTK loop runs, so the WebKit objects are
    // touched on that thread only.
    g_main_context_invoke(nullptr, returnReply, pending);
  });
  return TRUE;
}

}  // namespace

void connectWindowBridge(WebKitUserContentManager* content, Services& services) {
  webkit_user_content_manager_register_script_message_handler_with_reply(content, "ohmbrook", nullptr);
  g_signal_connect(content, "script-message-with-reply-received::ohmbrook", G_CALLBACK(onBridgeMessage), &services);
}

}  // namespace ohmbrook::app
