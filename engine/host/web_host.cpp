#include "engine/host/web_host.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "engine/core/log.h"
#include "engine/host/event_log.h"
#include "engine/json/json.h"

namespace {

// The log the page's answers are written to: the installed web host's, while there is one.
std::weak_ptr<engine::EventLog> gAnswerLog;

struct FreeText {
    void operator()(char* text) const { std::free(text); }
};
using JsText = std::unique_ptr<char, FreeText>;

// The EM_JS bodies are JavaScript, kept out of clang-format (it would split "!==").

// Null when the page took the call, else why not.
// clang-format off
EM_JS(char*, pageCall, (const char* method, const char* argsJson), {
    try {
        if (!window.inkholdHost) {
            throw new Error("the page has no window.inkholdHost");
        }
        window.inkholdHost.call(UTF8ToString(method), JSON.parse(UTF8ToString(argsJson)));
        return 0;
    } catch (error) {
        var reason = String(error);
        var size = lengthBytesUTF8(reason) + 1;
        var copy = _malloc(size);
        stringToUTF8(reason, copy, size);
        return copy;
    }
});
// clang-format on

// 1 or 0: the page's answer; -1: the page could not answer (logged by the page's console).
// clang-format off
EM_JS(int, pageFlag, (const char* method, const char* argsJson), {
    try {
        if (!window.inkholdHost) {
            throw new Error("the page has no window.inkholdHost");
        }
        var args = JSON.parse(UTF8ToString(argsJson));
        return window.inkholdHost.flag(UTF8ToString(method), args) ? 1 : 0;
    } catch (error) {
        console.error("inkholdHost.flag(" + UTF8ToString(method) + "): " + error);
        return -1;
    }
});
// clang-format on

std::string argsJson(const std::vector<std::string>& args) {
    std::string json = "[";
    for (size_t i = 0; i < args.size(); ++i) {
        json += (i == 0 ? "" : ",") + engine::json::Quote(args[i]);
    }
    return json + "]";
}

}  // namespace

// The page's answer to a host call: `method` with `text` for the scene object `objectName`.
extern "C" EMSCRIPTEN_KEEPALIVE void inkhold_host_message(const char* objectName,
                                                          const char* method, const char* text) {
    if (std::shared_ptr<engine::EventLog> log = gAnswerLog.lock()) {
        log->Write(engine::EventLine("host", "answer")
                       .Text("object", objectName)
                       .Text("method", method)
                       .Text("text", text));
    }
    engine::Host::PostMessage(objectName, method, text);
}

namespace engine {

WebHost::WebHost(std::shared_ptr<EventLog> eventLog) : eventLog_(std::move(eventLog)) {
    gAnswerLog = eventLog_;
}

WebHost::~WebHost() {
    if (gAnswerLog.lock() == eventLog_) {
        gAnswerLog.reset();
    }
}

void WebHost::Call(std::string_view method, const std::vector<std::string>& args) {
    if (eventLog_) {
        eventLog_->Write(EventLine("host", "call").Text("method", method).TextList("args", args));
    }
    std::string name(method);
    if (JsText failure{pageCall(name.c_str(), argsJson(args).c_str())}) {
        Log::Error(Str("host: the page did not take \"", name, "\": ", failure.get()));
    }
}

bool WebHost::CallFlag(std::string_view method, const std::vector<std::string>& args) {
    std::string name(method);
    int answer = pageFlag(name.c_str(), argsJson(args).c_str());
    if (answer < 0) {
        Log::Error(Str("host: the page could not answer the flag \"", name, "\"; taken as false"));
    }
    if (eventLog_) {
        eventLog_->Write(EventLine("host", "flag")
                             .Text("method", method)
                             .TextList("args", args)
                             .Flag("answer", answer == 1));
    }
    return answer == 1;
}

}  // namespace engine
