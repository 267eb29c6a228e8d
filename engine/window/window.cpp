#include "engine/window/window.h"

#include <GLFW/glfw3.h>

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/pointer.h"

namespace engine {

namespace {

// While a context kind is being tried its failure is kept, not logged: another kind may work.
bool gTryingContext = false;
std::string gContextFailure;

void onGlfwError(int code, const char* description) {
    if (gTryingContext) {
        gContextFailure += Str(gContextFailure.empty() ? "" : "; ", description);
        return;
    }
    Log::Error(Str("window: GLFW error ", code, ": ", description));
}

// The context must be OpenGL ES 3.0 so that the shaders are the ones WebGL2 runs. EGL is tried
// first, then the window system's own context API: under X with Mesa an EGL context is made in
// about half the time of a GLX one (some 40 ms against 75 ms under Xvfb), and the window opens
// while the player waits.
GLFWwindow* createWindow(const WindowOptions& options, int contextApi) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, contextApi);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    gTryingContext = true;
    GLFWwindow* window =
        glfwCreateWindow(options.width, options.height, options.title.c_str(), nullptr, nullptr);
    gTryingContext = false;
    return window;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    glfwSetErrorCallback(onGlfwError);
    gContextFailure.clear();
    gTryingContext = true;
    bool initialised = glfwInit() == GLFW_TRUE;
    gTryingContext = false;
    if (!initialised) {
        Log::Error(Str("window: no display to open a window on: ", gContextFailure));
        return nullptr;
    }
    GLFWwindow* window = createWindow(options, GLFW_EGL_CONTEXT_API);
    if (window == nullptr) {
        window = createWindow(options, GLFW_NATIVE_CONTEXT_API);
    }
    if (window == nullptr) {
        Log::Error(Str("window: no OpenGL ES 3.0 context could be made: ", gContextFailure));
        glfwTerminate();
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(options.vsync ? 1 : 0);
    std::unique_ptr<Window> result(new Window(window));
    glfwSetWindowUserPointer(window, result.get());
    glfwSetCursorPosCallback(window,
                             [](GLFWwindow* w, double x, double y) { from(w)->onCursor(x, y); });
    glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
        from(w)->onButton(button, action);
    });
    glfwSetFramebufferSizeCallback(window, [](GLFWwindow* w, int width, int height) {
        from(w)->onFramebufferSize(width, height);
    });
    glfwSetKeyCallback(
        window, [](GLFWwindow* w, int key, int, int action, int) { from(w)->onKey(key, action); });
    glfwSetScrollCallback(window, [](GLFWwindow* w, double, double y) {
        Window* window = from(w);
        if (window->scrollHandler_) {
            window->scrollHandler_(static_cast<float>(y));
        }
    });
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    result->onFramebufferSize(width, height);
    return result;
}

Window::Window(GLFWwindow* window) : window_(window) {}

Window::~Window() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}

Window* Window::from(GLFWwindow* window) {
    return static_cast<Window*>(glfwGetWindowUserPointer(window));
}

void Window::PollEvents() {
    glfwPollEvents();
}

void Window::SetKeyHandler(std::function<void(WindowKey)> handler) {
    keyHandler_ = std::move(handler);
}

void Window::SetScrollHandler(std::function<void(float)> handler) {
    scrollHandler_ = std::move(handler);
}

void Window::SetPressFilter(std::function<bool(Vec2)> holds) {
    presses_.SetHolds(std::move(holds));
}

void Window::SwapBuffers() {
    glfwSwapBuffers(window_);
}

void Window::SetEscapeHandler(std::function<bool()> handler) {
    escapeHandler_ = std::move(handler);
}

bool Window::CloseRequested() const {
    return glfwWindowShouldClose(window_) == GLFW_TRUE;
}

void Window::RequestClose() {
    glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

bool Window::Resize(int width, int height) {
    glfwSetWindowSize(window_, width, height);
    // The size comes back through the event queue; a virtual display answers within a few polls.
    constexpr int kPolls = 200;
    for (int poll = 0; poll < kPolls; ++poll) {
        glfwPollEvents();
        WindowMetrics metrics = Metrics();
        if (metrics.windowSize.x == static_cast<float>(width) &&
            metrics.windowSize.y == static_cast<float>(height)) {
            onFramebufferSize(static_cast<int>(metrics.framebufferSize.x),
                              static_cast<int>(metrics.framebufferSize.y));
            // The context's drawing surface takes the new size at a swap; without one a hidden
            // window would go on drawing into its old buffer.
            glfwSwapBuffers(window_);
            return true;
        }
        glfwWaitEventsTimeout(0.005);
    }
    Log::Error(Str("window: could not resize to ", width, " x ", height));
    return false;
}

WindowMetrics Window::Metrics() const {
    int windowWidth = 0;
    int windowHeight = 0;
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    glfwGetWindowSize(window_, &windowWidth, &windowHeight);
    glfwGetFramebufferSize(window_, &framebufferWidth, &framebufferHeight);
    return {{static_cast<float>(windowWidth), static_cast<float>(windowHeight)},
            {static_cast<float>(framebufferWidth), static_cast<float>(framebufferHeight)}};
}

double Window::Now() const {
    return glfwGetTime();
}

void Window::onCursor(double x, double y) {
    // Hovering matters to the UI too, so moves are passed on whether or not a button is held.
    Pointer::QueueMove(
        WindowToScreenPixels({static_cast<float>(x), static_cast<float>(y)}, Metrics()));
}

void Window::onButton(int button, int action) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) {
        return;
    }
    double x = 0;
    double y = 0;
    glfwGetCursorPos(window_, &x, &y);
    Vec2 at = WindowToScreenPixels({static_cast<float>(x), static_cast<float>(y)}, Metrics());
    if (action == GLFW_PRESS && !buttonHeld_) {
        buttonHeld_ = true;
        presses_.Press(at);
    } else if (action == GLFW_RELEASE && buttonHeld_) {
        buttonHeld_ = false;
        presses_.Release(at);
    }
}

void Window::onKey(int key, int action) {
    if (key == GLFW_KEY_ESCAPE) {
        if (action == GLFW_PRESS && (!escapeHandler_ || !escapeHandler_())) {
            glfwSetWindowShouldClose(window_, GLFW_TRUE);
        }
        return;
    }
    if (!keyHandler_ || action == GLFW_RELEASE) {
        return;
    }
    const bool repeat = action == GLFW_REPEAT;
    switch (key) {
        case GLFW_KEY_F1:
            if (!repeat) {
                keyHandler_(WindowKey::F1);
            }
            break;
        case GLFW_KEY_F2:
            if (!repeat) {
                keyHandler_(WindowKey::F2);
            }
            break;
        case GLFW_KEY_PAGE_UP:
            keyHandler_(WindowKey::PageUp);
            break;
        case GLFW_KEY_PAGE_DOWN:
            keyHandler_(WindowKey::PageDown);
            break;
        default:
            break;
    }
}

void Window::onFramebufferSize(int width, int height) {
    // A minimised window reports 0 x 0; the game keeps its last real size.
    if (width > 0 && height > 0) {
        Screen::SetSize(width, height);
    }
}

}  // namespace engine
