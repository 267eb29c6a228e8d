// Castal: the player's castle, the only way to lose a level. A unit of the player's side that
// never moves or strikes; it is set up again at every countdown (new ID, full hit points from the
// unit table) and shows its hit points on a screen bar. Lives in the battle scene.
#pragma once

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "game/battle/base_unit.h"

namespace inkhold {

class Castal : public BaseUnit {
    ENGINE_COMPONENT(Castal)
    static engine::Ref<Castal> Instance;

    engine::Ref<engine::Object> HudInitPoint;
    // A UI image placed on the screen, with a filled child image "Image".
    engine::Ref<engine::Object> Hud;

    void Created() override;
    void FrameTick() override {}
    void OnCreate() override;
    void OnDamage(float attack) override;
    void OnDead() override;
    const engine::MethodTable* Methods() const override;

    int MaxHP() const { return mMaxHP; }

private:
    void showHud();
    void setFill(float fraction);

    int mMaxHP = 0;
};

}  // namespace inkhold
