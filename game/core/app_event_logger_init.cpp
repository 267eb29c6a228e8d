/*
 * Starts the app-event logger once, or only activates the app when the logger is already running,
 * and freezes or resumes game time as the logger reports.
 */
#include "game/core/app_event_logger_init.h"

#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/host/services.h"
#include "engine/time/clock.h"

namespace inkhold {

void AppEventLoggerInit::Created() {
    Owner().SetPersistent();
    engine::AppEventLogger& logger = engine::Services::AppEvents();
    if (logger.IsInitialized()) {
        logger.ActivateApp();
        return;
    }
    // The logger may answer after this component is gone; the callbacks check for that.
    engine::Ref<AppEventLoggerInit> self = this;
    logger.Initialize(
        [self] {
            // The reference is tested at call time, since the object may have been destroyed
            // between the request and the answer.
            if (self) {
                self->InitCallback();
            }
        },
        [self](bool isGameShown) {
            if (self) {
                self->OnHideGame(isGameShown);
            }
        });
}

void AppEventLoggerInit::InitCallback() {
    engine::AppEventLogger& logger = engine::Services::AppEvents();
    if (logger.IsInitialized()) {
        logger.ActivateApp();
    } else {
        engine::Log::Info("Failed to Initialize the app event logger");
    }
}

void AppEventLoggerInit::OnHideGame(bool isGameShown) {
    // Resuming sets the scale to 1, whatever it was before the game was hidden.
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace inkhold
