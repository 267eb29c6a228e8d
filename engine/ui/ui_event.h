// UiEvent: the listeners of one UI notification (a click, a value change), called in the order
// they were added. Owned by the control that raises it; copies of a control start with none.
// Main thread only; listeners may add or remove listeners while being called.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }

    // Calls a copy of the list taken now: listeners added during the call wait for the next one.
    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            if (e.listener) {
                e.listener(args...);
            }
        }
    }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
