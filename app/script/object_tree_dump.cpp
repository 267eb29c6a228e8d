#include "app/script/object_tree_dump.h"

#include "app/script/enum_text.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/battle/archer.h"
#include "game/battle/arrow.h"
#include "game/battle/base_unit.h"
#include "game/battle/fighting_unit.h"
#include "game/core/effect_pool.h"

namespace app {
namespace {

JsonOut vec2(engine::Vec2 v) {
    return JsonOut::Array().Add(JsonOut::Fixed(v.x)).Add(JsonOut::Fixed(v.y));
}
JsonOut vec3(engine::Vec3 v) {
    return JsonOut::Array()
        .Add(JsonOut::Fixed(v.x))
        .Add(JsonOut::Fixed(v.y))
        .Add(JsonOut::Fixed(v.z));
}
JsonOut color(engine::Color c) {
    return JsonOut::Array()
        .Add(JsonOut::Fixed(c.r))
        .Add(JsonOut::Fixed(c.g))
        .Add(JsonOut::Fixed(c.b))
        .Add(JsonOut::Fixed(c.a));
}

// The fields of the component types a script reads (a unit's target by its id); the rest are listed
// by type alone.
void addFields(JsonOut& out, const engine::Component& component) {
    if (auto* rect = dynamic_cast<const engine::RectTransform*>(&component)) {
        const engine::UiRect screen = rect->ScreenRect();
        out.Add("anchoredPosition", vec2(rect->anchoredPosition))
            .Add("sizeDelta", vec2(rect->sizeDelta))
            .Add("screenRect", JsonOut::Array().Add(vec2(screen.min)).Add(vec2(screen.max)));
    }
    if (auto* graphic = dynamic_cast<const engine::Graphic*>(&component)) {
        out.Add("color", color(graphic->color));
    }
    if (auto* text = dynamic_cast<const engine::Text*>(&component)) {
        out.Add("text", JsonOut::Text(text->text)).Add("fontSize", JsonOut::Fixed(text->fontSize));
    }
    if (auto* image = dynamic_cast<const engine::Image*>(&component)) {
        out.Add("sprite", JsonOut::Text(image->sprite))
            .Add("fillAmount", JsonOut::Fixed(image->fillAmount));
    }
    if (auto* button = dynamic_cast<const engine::Button*>(&component)) {
        out.Add("interactable", JsonOut::Bool(button->interactable));
    }
    if (auto* toggle = dynamic_cast<const engine::Toggle*>(&component)) {
        out.Add("interactable", JsonOut::Bool(toggle->interactable))
            .Add("isOn", JsonOut::Bool(toggle->IsOn()));
    }
    if (auto* slider = dynamic_cast<const engine::Slider*>(&component)) {
        out.Add("value", JsonOut::Fixed(slider->Value()));
    }
    if (auto* unit = dynamic_cast<const inkhold::BaseUnit*>(&component)) {
        out.Add("id", JsonOut::Int(unit->ID))
            .Add("side", JsonOut::Text(unit->IsEnemy ? "enemy" : "player"))
            .Add("type", JsonOut::Text(EnumText(unit->UType)))
            .Add("state", JsonOut::Text(EnumText(unit->CurState)))
            .Add("hp", JsonOut::Fixed(unit->HP))
            .Add("attack", JsonOut::Fixed(unit->Attack))
            .Add("facing", vec3(unit->Owner().GetTransform().Forward()));
    }
    if (auto* fighter = dynamic_cast<const inkhold::FightingUnit*>(&component)) {
        const inkhold::BaseUnit* target = fighter->CurTarget.get();
        out.Add("target", target ? JsonOut::Int(target->ID) : JsonOut::Null());
    }
    if (auto* arrow = dynamic_cast<const inkhold::Arrow*>(&component)) {
        const inkhold::Archer* archer = arrow->From.get();
        out.Add("damage", JsonOut::Fixed(arrow->Damage))
            .Add("archer", archer ? JsonOut::Int(archer->ID) : JsonOut::Null());
    }
    if (auto* effect = dynamic_cast<const inkhold::AutoHideEffect*>(&component)) {
        out.Add("effect", JsonOut::Text(EnumText(effect->Type)))
            .Add("hideTime", JsonOut::Fixed(effect->HideTime));
    }
    if (auto* source = dynamic_cast<const engine::AudioSource*>(&component)) {
        out.Add("clip", JsonOut::Text(source->clip))
            .Add("playing", JsonOut::Bool(source->IsPlaying()))
            .Add("loop", JsonOut::Bool(source->loop))
            .Add("volume", JsonOut::Fixed(source->volume));
    }
}

}  // namespace

JsonOut DumpObjectTree(const engine::Object& object, int depth) {
    const engine::Transform& t = object.GetTransform();
    JsonOut out = JsonOut::Object();
    out.Add("name", JsonOut::Text(object.Name()))
        .Add("active", JsonOut::Bool(object.ActiveSelf()))
        .Add("activeInHierarchy", JsonOut::Bool(object.ActiveInHierarchy()))
        .Add("position", vec3(t.Position()))
        .Add("localPosition", vec3(t.LocalPosition()))
        .Add("localEulerAngles", vec3(t.LocalEulerAngles()))
        .Add("localScale", vec3(t.LocalScale()));
    JsonOut components = JsonOut::Array();
    for (const engine::Component* component : object.GetComponents<engine::Component>()) {
        JsonOut entry = JsonOut::Object();
        entry.Add("type", JsonOut::Text(component->TypeName()));
        addFields(entry, *component);
        components.Add(std::move(entry));
    }
    out.Add("components", std::move(components));
    if (depth == 0) {
        return out.Add("childCount", JsonOut::Int(t.ChildCount()));
    }
    JsonOut children = JsonOut::Array();
    for (int i = 0; i < t.ChildCount(); ++i) {
        children.Add(DumpObjectTree(*t.Child(i), depth - 1));
    }
    return out.Add("children", std::move(children));
}

}  // namespace app
