// The desktop window: a GLFW window with an OpenGL ES 3.0 context, whose mouse (and touches, which
// the window system delivers as the primary pointer) feed the engine's pointer and whose
// framebuffer size is the engine's screen size. One window per run, owned by the app; main thread.
// Events are read by PollEvents(), once per frame before the frame runs.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/input/press_gate.h"
#include "engine/input/window_mapping.h"

struct GLFWwindow;

namespace engine {

// The keys besides Escape that the window passes on, for developer tools over the game.
enum class WindowKey { F1, F2, PageUp, PageDown };

struct WindowOptions {
    std::string title;
    int width = 540;  // window units; portrait like a phone
    int height = 960;
    bool visible = true;  // hidden windows still render (screenshots, checks)
    bool vsync = true;
};

class Window {
public:
    // Null, with the reason logged, when there is no display or no OpenGL ES 3.0 context.
    static std::unique_ptr<Window> Open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Queues pointer events and screen size changes for the engine; Escape goes to the escape
    // handler, and asks to close when there is none or it leaves the key alone.
    void PollEvents();
    // Answers true when it took the key (the game paused its battle, say).
    void SetEscapeHandler(std::function<bool()> handler);
    // Presses of the keys in WindowKey (page keys also as they repeat while held).
    void SetKeyHandler(std::function<void(WindowKey)> handler);
    // The mouse wheel, in notches: positive away from the user (up a list).
    void SetScrollHandler(std::function<void(float notches)> handler);
    // A press where `holds` answers true (screen pixels, as the pointer's) is kept from the
    // engine's pointer, and so is its release, wherever that happens: a panel over the game that
    // must not click through. Moves always pass.
    void SetPressFilter(std::function<bool(Vec2 screenPixels)> holds);
    void SwapBuffers();
    bool CloseRequested() const;
    void RequestClose();

    // Resizes the window (window units) and waits, a little, for the window system to report
    // the new framebuffer, so that the engine's screen has the new size on return. False when it
    // did not arrive (the window system refused or capped the size).
    bool Resize(int width, int height);

    WindowMetrics Metrics() const;
    // Seconds on the monotonic clock since the window opened.
    double Now() const;

private:
    explicit Window(GLFWwindow* window);
    static Window* from(GLFWwindow* window);
    void onCursor(double x, double y);
    void onButton(int button, int action);
    void onKey(int key, int action);
    void onFramebufferSize(int width, int height);

    GLFWwindow* window_;
    bool buttonHeld_ = false;
    PressGate presses_;
    std::function<bool()> escapeHandler_;
    std::function<void(WindowKey)> keyHandler_;
    std::function<void(float)> scrollHandler_;
};

}  // namespace engine
