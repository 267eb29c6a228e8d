// One visitor out of several lambdas, for std::visit over the script's step kinds.
#pragma once

namespace app {

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace app
