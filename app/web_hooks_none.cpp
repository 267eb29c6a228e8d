// The player's page has no test hooks: its program links this in place of web_hooks.cpp, so that
// none of the tests' functions is in it.
#include "app/web_hooks.h"

namespace app::WebHooks {

void Begin() {}
void AfterBoot() {}
void BeforeFrame() {}
void AfterFrame(double) {}

}  // namespace app::WebHooks
