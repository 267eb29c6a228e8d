// Shaders by name, materials shared and per renderer, primitive models, particle effects and
// trails (no GL: what the renderer is given to draw).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/json/json.h"
#include "engine/render/materials.h"
#include "engine/render/model_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/rendering.h"
#include "engine/render/shader.h"
#include "engine/render/trail_effect.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/validate.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/resources.h"
#include "engine/scene/template_loader.h"
#include "engine/time/clock.h"
#include "support/engine_test.h"

namespace {

using engine::Color;
using engine::Object;
using engine::ParticleEffect;
using engine::TrailEffect;
using engine::Vec3;
using engine::World;
using testing::HasSubstr;

// Checks rendering as plain data, without drawing. Tests write asset files, JSON text or component
// fields, let the engine load or step them, then read back materials, model parts, particles and
// trail points. Objects live in the World and frames advance through Step and StepSeconds, at 60
// frames to a game second. An effect made here is already playing, so most particle tests stop it,
// set its fields, play it again and step before they look at Particles(). The classes derived from
// this fixture add a material table and a pair of renderers sharing one material.
class RenderTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        // Goes before the base set-up, so whatever that starts already finds the rendering module
        // installed.
        engine::Rendering::Install();
        EngineTest::SetUp();
    }

    // A template built from text, as the loader would; throws what the loader throws.
    static std::unique_ptr<Object> Build(const std::string& text) {
        // The name is just a label for error messages; no such file is written.
        // BadRenderFieldsNameTheJsonPath looks for it in the text of the error.
        engine::json::Document doc = engine::json::Document::Parse(text, "Model.json");
        return engine::BuildTemplate(doc.Root(), "Model.json");
    }

    // Builds `text` and returns the loader's error message ("" when it built).
    static std::string BuildError(const std::string& text) {
        // Only ContentError becomes a return value. Another exception type would escape and fail
        // the calling test, and an object that does build is dropped at once.
        try {
            Build(text);
        } catch (const engine::ContentError& e) {
            return e.what();
        }
        return "";
    }

    // The returned effect belongs to its object in the World, so the reference lasts as long as
    // that object does. It is already playing, because playOnAwake defaults to true; tests that
    // need exact particle counts call Stop() before changing fields.
    ParticleEffect& MakeEffect(const std::string& name, Object* parent = nullptr) {
        Object& object = World::Get().CreateObject(name);
        if (parent != nullptr) {
            // The parent is set before the component is added, so the effect already has its place
            // in the hierarchy when it wakes.
            object.SetParent(parent, engine::Placement::KeepLocal);
        }
        auto* effect = object.AddComponent<ParticleEffect>();
        return *effect;
    }
};

// [SECTION] Shaders and materials

TEST_F(RenderTest, BuiltInShadersAreFoundByNameAndUnknownNamesGiveNull) {
    for (const char* name : {"Standard", "Unlit/Color", "UI/Default", "UI/ImageGreyShader",
                             "Particles/Additive", "Trail/Default"}) {
        const engine::Shader* shader = engine::FindShader(name);
        // ASSERT rather than EXPECT, because the next lines dereference the pointer. The streamed
        // name tells which round of the loop failed.
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_EQ(shader->name, name);
        EXPECT_NE(shader->FindProperty("_Color"), nullptr) << name;
    }
    EXPECT_EQ(engine::FindShader("UI/ImageGreyShader")->FindProperty("_GreyAmount")->kind,
              engine::ShaderPropertyKind::Number);
    EXPECT_EQ(engine::FindShader("Particles/Additive")->blend, engine::ShaderBlend::Additive);
    EXPECT_EQ(engine::FindShader("Hidden/Nothing"), nullptr);
    EXPECT_EQ(engine::FindShader(""), nullptr);
    // Lookup is case-sensitive: "Standard" exists, "standard" does not.
    EXPECT_EQ(engine::FindShader("standard"), nullptr);
}

TEST_F(RenderTest, MaterialFileLoadsOnceAndIsShared) {
    WriteAsset("Resources/Materials/Ground.mat.json", R"({
      "shader": "Standard", "colors": {"_Color": "#FF000080"}, "floats": {"_Glossiness": 0.25},
      "textures": {"_MainTex": "Textures/Grass"}})");
    // The key is the path below Resources without the ".mat.json" ending, and it also becomes the
    // material's name.
    engine::MaterialPtr ground = engine::Materials::Load("Materials/Ground");
    ASSERT_NE(ground, nullptr);
    // Compares pointers, not contents: the second load must hand back the same object, otherwise
    // renderers could not share a material.
    EXPECT_EQ(ground, engine::Materials::Load("Materials/Ground"));
    EXPECT_EQ(ground->Name(), "Materials/Ground");
    EXPECT_EQ(&ground->GetShader(), engine::FindShader("Standard"));
    // The last two hex digits are alpha: 80 is 128, so alpha is 128/255, about 0.502. In the
    // file's "_Color", FF gives red 1 and the zeros give green and blue 0.
    EXPECT_EQ(ground->color(), Color(1, 0, 0, 128.0f / 255));
    EXPECT_FLOAT_EQ(ground->GetFloat("_Glossiness"), 0.25f);
    EXPECT_EQ(ground->GetTexture("_MainTex"), "Textures/Grass");
    // Unset properties do not fail. A texture reads as an empty string, and a number reads as the
    // fallback passed in, here 7.
    EXPECT_EQ(ground->GetTexture("_BumpMap"), "");
    EXPECT_FLOAT_EQ(ground->GetFloat("_Missing", 7), 7);

    // Load reports a missing file with a null pointer and one logged error. LoadOrThrow, used by
    // the damaged-file cases below, throws instead.
    EXPECT_EQ(engine::Materials::Load("Materials/Nope"), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Materials/Nope"), 1);
}

// One damaged material file: its text, the JSON path the error must point at, and a fragment of
// the expected message.
struct BadMaterial {
    const char* text;
    const char* where;
    const char* what;
};

class BadMaterialTest : public RenderTest, public testing::WithParamInterface<BadMaterial> {};

TEST_P(BadMaterialTest, ErrorNamesFileAndJsonPath) {
    WriteAsset("Resources/Materials/Bad.mat.json", GetParam().text);
    try {
        engine::Materials::LoadOrThrow("Materials/Bad");
        // Reached only when the load succeeded. FAIL returns from the test, so the checks in the
        // handler run just for a thrown ContentError; another exception type fails the test by
        // escaping.
        FAIL() << "loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Materials/Bad.mat.json"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().where));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().what));
    }
}

// A missing "shader" is still reported at /shader, although the file has no such key. "_Color"
// under "floats" is refused even though Standard has that property, because the kind must match as
// well as the name. The "colour" case shows that a misspelt top-level field is an error and is not
// skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMaterialTest,
    testing::Values(
        BadMaterial{R"({"shader": "Standart"})", "/shader", "unknown shader \"Standart\""},
        BadMaterial{R"({"colors": {}})", "/shader", "expected the name of a built-in shader"},
        BadMaterial{R"({"shader": "Unlit/Color", "colors": {"_Tint": [1, 0, 0]}})", "/colors/_Tint",
                    "has no colour property \"_Tint\""},
        BadMaterial{R"({"shader": "Standard", "floats": {"_Color": 1}})", "/floats/_Color",
                    "has no number property"},
        BadMaterial{R"({"shader": "Standard", "colors": {"_Color": "red"}})", "/colors/_Color",
                    "expected a colour"},
        BadMaterial{R"({"shader": "Standard", "colour": {}})", "/colour",
                    "unknown material field"}));

TEST_F(RenderTest, MaterialCheckReportsDamagedMaterialFiles) {
    // The control: without a valid file beside the damaged one, a check that reported every
    // material would pass too.
    WriteAsset("Resources/Materials/Good.mat.json", R"({"shader": "Unlit/Color"})");
    WriteAsset("Resources/Materials/Bad.mat.json", R"({"shader": "Nope"})");
    engine::Runtime::ValidationReport report =
        engine::Runtime::ValidateContent(engine::Resources::AssetsRoot());
    // Other modules' checks may speak of what this scratch folder lacks; only materials matter.
    EXPECT_THAT(report.errors,
                testing::Contains(HasSubstr("Bad.mat.json: /shader: unknown shader")));
    EXPECT_THAT(report.errors, testing::Not(testing::Contains(HasSubstr("Good.mat.json"))));
}

// Two instances of one template whose renderers name the same material file, plus a handle to that
// material. The renderer pointers are borrowed from components owned by the instances; `shared` is
// the same object the renderers hold, because loading by name returns the existing material.
class MaterialCopyTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        WriteAsset("Resources/Materials/Unit.mat.json",
                   R"({"shader": "Standard", "colors": {"_Color": [0, 0, 1]}})");
        WriteAsset("Resources/Unit/Knight.json", R"({"name": "Knight", "components": [
          {"type": "ModelRenderer", "sharedMaterial": "Materials/Unit",
           "parts": [{"shape": "box"}]}]})");
        const Object* knight = engine::Resources::LoadTemplate("Unit/Knight");
        first = engine::Instantiate(*knight).GetComponent<engine::ModelRenderer>();
        second = engine::Instantiate(*knight).GetComponent<engine::ModelRenderer>();
        shared = engine::Materials::Load("Materials/Unit");
    }
    engine::ModelRenderer* first = nullptr;
    engine::ModelRenderer* second = nullptr;
    engine::MaterialPtr shared;
};

TEST_F(MaterialCopyTest, WritingOneRendererLeavesOthersAndTheSharedMaterialAlone) {
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(first->sharedMaterial, shared);
    EXPECT_EQ(&first->material(), shared.get());

    // The first call gives this renderer its own copy, and later calls return that copy. Until
    // then material() refers directly to the shared one, so writing must go through here to keep
    // the change from reaching other renderers.
    engine::Material& own = first->MaterialForWrite();
    own.SetColor(Color(1, 0, 0));
    EXPECT_EQ(&first->MaterialForWrite(), &own);  // made once
    EXPECT_EQ(first->material().color(), Color(1, 0, 0));
    EXPECT_EQ(second->material().color(), Color(0, 0, 1));
    EXPECT_EQ(shared->color(), Color(0, 0, 1));
    // Reading material() on the second renderer just above did not make a copy; only asking for
    // write access does.
    EXPECT_FALSE(second->HasOwnMaterial());

    // The copy owns its shader choice as well as its property values, so switching shader does not
    // reach the other renderer.
    own.SetShader(engine::FindShader("Unlit/Color"));
    EXPECT_EQ(first->material().GetShader().name, "Unlit/Color");
    EXPECT_EQ(second->material().GetShader().name, "Standard");
}

TEST_F(MaterialCopyTest, UnknownShaderNameIsLoggedAndTheShaderStays) {
    // FindShader gives null for the unknown name, and SetShader answers null by logging an error
    // and keeping the current shader.
    first->MaterialForWrite().SetShader(engine::FindShader("UI/Nope"));
    EXPECT_EQ(first->material().GetShader().name, "Standard");
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no such shader"), 1);
}

TEST_F(MaterialCopyTest, CopiesOfAnObjectStartFromTheSharedMaterial) {
    first->MaterialForWrite().SetColor(Color(1, 0, 0));
    // Instantiate carries over the reference to the shared material but not the private copy, so
    // the new object is back to blue although its source is red.
    auto* copy = engine::Instantiate(first->Owner()).GetComponent<engine::ModelRenderer>();
    EXPECT_EQ(copy->sharedMaterial, shared);
    EXPECT_FALSE(copy->HasOwnMaterial());

    // Setting the shared material also drops the private copy, even when the new value is null.
    // The red colour is lost and the renderer falls back to its default.
    first->SetSharedMaterial(nullptr);
    EXPECT_FALSE(first->HasOwnMaterial());
    EXPECT_EQ(first->material().GetShader().name, "Standard");  // the default of its kind
}

TEST_F(RenderTest, RenderersWithoutMaterialDrawWithTheDefaultOfTheirKind) {
    Object& object = World::Get().CreateObject("Effects");
    EXPECT_EQ(object.AddComponent<engine::ModelRenderer>()->material().GetShader().name,
              "Standard");
    EXPECT_EQ(object.AddComponent<ParticleEffect>()->material().GetShader().name,
              "Particles/Additive");
    auto* trail = object.AddComponent<TrailEffect>();
    EXPECT_EQ(trail->material().GetShader().name, "Trail/Default");
    // With no material assigned, the writable copy is made from the default. The last check needs
    // this: the default stays white, so other trails without a material do not turn green.
    trail->MaterialForWrite().SetColor(Color(0, 1, 0));
    EXPECT_EQ(trail->material().color(), Color(0, 1, 0));
    EXPECT_EQ(engine::Materials::DefaultFor("Trail/Default")->color(), Color::White());
}

TEST_F(RenderTest, ActiveRenderersFollowActivationAndDestruction) {
    Object& a = World::Get().CreateObject("A");
    Object& b = World::Get().CreateObject("B");
    auto* modelA = a.AddComponent<engine::ModelRenderer>();
    auto* modelB = b.AddComponent<engine::ModelRenderer>();
    using Refs = std::vector<engine::Ref<engine::Renderer>>;
    // The list keeps the order in which the renderers were added, and the comparisons here depend
    // on that order.
    EXPECT_EQ(engine::Rendering::ActiveRenderers(), (Refs{modelA, modelB}));
    a.SetActive(false);
    EXPECT_EQ(engine::Rendering::ActiveRenderers(), (Refs{modelB}));
    a.SetActive(true);
    b.Destroy();
    // The list is read again only after a full frame has let the destruction go through.
    // Deactivation above shows at once, without a step.
    Step();
    EXPECT_EQ(engine::Rendering::ActiveRenderers(), (Refs{modelA}));
    // Clears the active list even though A was never destroyed. The references to A and its
    // renderer are not used after this.
    engine::Runtime::ResetAll();
    EXPECT_TRUE(engine::Rendering::ActiveRenderers().empty());
}

// [SECTION] Models

TEST_F(RenderTest, ModelPartsReadFromTemplateAndComposeWithTheirParents) {
    std::unique_ptr<Object> model = Build(R"({"components": [{"type": "ModelRenderer",
      "castShadows": false,
      "parts": [
        {"shape": "capsule", "size": [0.6, 1.2, 0.6], "offset": [0, 1, 0], "rotation": [0, 90, 0],
         "color": "#336699", "role": "body"},
        {"shape": "cone", "offset": [1, 0, 0], "role": "weapon", "parent": 0},
        {"shape": "sphere", "role": "head"}]}]})");
    // Read straight from the built template, without instantiating it: the fields are filled in by
    // the loader.
    const auto* renderer = model->GetComponent<engine::ModelRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->castShadows);
    ASSERT_EQ(renderer->parts.size(), 3u);
    const engine::ModelPart& body = renderer->parts[0];
    EXPECT_EQ(body.shape, engine::PrimitiveShape::Capsule);
    EXPECT_EQ(body.size, Vec3(0.6f, 1.2f, 0.6f));
    // The blue byte is 0x99, or 153, and 153/255 is 0.6. The tolerance allows for float rounding.
    EXPECT_NEAR(body.color.b, 0x99 / 255.0f, 1e-6);
    EXPECT_EQ(renderer->parts[1].role, engine::PartRole::Weapon);
    EXPECT_EQ(renderer->parts[1].parent, 0);
    // -1 marks a part with no parent, placed directly in model space. It is the default when
    // "parent" is left out, as an omitted size is one on each axis.
    EXPECT_EQ(renderer->parts[2].parent, -1);
    EXPECT_EQ(renderer->parts[2].size, Vec3::One());

    // The weapon sits one unit along the body's turned x axis.
    Vec3 weapon = engine::PartToModel(renderer->parts, 1).TransformPoint(Vec3::Zero());
    // Worked by hand: the 90 degree turn about y takes (1, 0, 0) to one unit along z, and the
    // body's offset lifts it to y = 1. The body's size of 0.6 does not enter: a parent passes on
    // its offset and rotation, not its size.
    Vec3 expected = Vec3(0, 1, 0) + engine::Quat::Euler({0, 90, 0}) * Vec3(1, 0, 0);
    EXPECT_NEAR(weapon.x, expected.x, 1e-5);
    EXPECT_NEAR(weapon.y, expected.y, 1e-5);
    EXPECT_NEAR(weapon.z, expected.z, 1e-5);
    // The absolute value leaves the direction of the turn open. Without this check, a rotation
    // that did nothing on both sides would still let the comparison pass.
    EXPECT_NEAR(std::abs(expected.z), 1, 1e-5);  // the turn did move it off the x axis
}

TEST_F(RenderTest, BadRenderFieldsNameTheJsonPath) {
    struct Case {
        const char* component;
        const char* where;
        const char* what;
    };
    // Each string is the inside of one component object. In the second case part 1 names itself as
    // parent; a parent must have a lower index, which rules out cycles when transforms are
    // composed. The empty part before it is valid, so the error points at index 1.
    const Case cases[] = {
        {R"("type": "ModelRenderer", "parts": [{"shape": "pyramid"}])",
         "/components/0/parts/0/shape", "unknown enum name \"pyramid\""},
        {R"("type": "ModelRenderer", "parts": [{}, {"parent": 1}])", "/components/0/parts/1/parent",
         "not an earlier part"},
        {R"("type": "ModelRenderer", "parts": [{"colour": "#FFFFFF"}])",
         "/components/0/parts/0/colour", "unknown part field"},
        {R"("type": "ModelRenderer", "sharedMaterial": "Materials/Missing")",
         "/components/0/sharedMaterial", "material not found"},
        {R"("type": "ParticleEffect", "shape": {"kind": "cube"})", "/components/0/shape/kind",
         "unknown enum name \"cube\""},
        {R"("type": "ParticleEffect", "bursts": [{"time": 0, "amount": 3}])",
         "/components/0/bursts/0/amount", "unknown field"},
    };
    for (const Case& c : cases) {
        // Wraps the fragment as the sole component of a template, which is why the expected paths
        // begin with /components/0.
        std::string error = BuildError(std::string(R"({"components": [{)") + c.component + "}]}");
        EXPECT_THAT(error, HasSubstr("Model.json")) << c.component;
        EXPECT_THAT(error, HasSubstr(c.where)) << c.component;
        EXPECT_THAT(error, HasSubstr(c.what)) << c.component;
    }
}

// [SECTION] Particle effects

TEST_F(RenderTest, ParticleFieldsReadFromTemplate) {
    std::unique_ptr<Object> prototype = Build(R"({"components": [{"type": "ParticleEffect",
      "duration": 0.5, "looping": false, "playOnAwake": false, "startLifetime": 0.8,
      "startSpeed": 3, "startSize": 0.2, "startColor": "#FF8000", "emissionRate": 0,
      "bursts": [{"time": 0, "count": 12}, {"time": 0.25, "count": 4}], "maxParticles": 50,
      "shape": {"kind": "sphere", "radius": 0.3}, "gravityModifier": 1, "randomSeed": 9}]})");
    const auto* effect = prototype->GetComponent<ParticleEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(effect->duration, 0.5f);
    EXPECT_FALSE(effect->looping);
    ASSERT_EQ(effect->bursts.size(), 2u);
    EXPECT_EQ(effect->bursts[1].count, 4);
    EXPECT_EQ(effect->shape.kind, engine::ParticleShapeKind::Sphere);
    EXPECT_FLOAT_EQ(effect->shape.radius, 0.3f);
    EXPECT_FLOAT_EQ(effect->shape.angle, 25);  // unset fields keep their initialisers
    EXPECT_EQ(effect->randomSeed, 9);

    auto* copy = engine::Instantiate(*prototype).GetComponent<ParticleEffect>();
    EXPECT_FALSE(copy->IsPlaying());  // not on awake
    // The burst at time 0 comes out in the first step after Play, giving 12 particles. The burst
    // of 4 at 0.25 s is not due yet, and the emission rate of 0 adds nothing.
    copy->Play();
    Step();
    EXPECT_EQ(copy->Particles().size(), 12u);
    EXPECT_EQ(copy->Particles()[0].color, Color(1, 128.0f / 255, 0));
}

TEST_F(RenderTest, PlayStopAndClearReachChildrenWhenAsked) {
    ParticleEffect& root = MakeEffect("Hit");
    ParticleEffect& child = MakeEffect("Sparks", &root.Owner());
    ParticleEffect& grandchild = MakeEffect("Smoke", &child.Owner());
    for (ParticleEffect* e : {&root, &child, &grandchild}) {
        // Each effect is stopped by itself, so this set-up does not rely on the spreading to
        // children that the test is about.
        e->Stop(engine::ParticleEffect::Scope::OwnOnly);
        e->emissionRate = 60;
    }
    root.Play(engine::ParticleEffect::Scope::OwnOnly);
    EXPECT_TRUE(root.IsPlaying());
    EXPECT_FALSE(child.IsPlaying());
    // Without a scope argument the call covers the whole subtree, so it reaches the grandchild and
    // not just direct children. Stop and Clear below have the same default.
    root.Play();
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_TRUE(grandchild.IsPlaying());
    Step(10);
    EXPECT_FALSE(grandchild.Particles().empty());

    root.Stop();
    for (ParticleEffect* e : {&root, &child, &grandchild}) {
        EXPECT_FALSE(e->IsPlaying());
        EXPECT_FALSE(e->Particles().empty());  // stopping lets particles live out
    }
    EXPECT_TRUE(root.IsAlive());
    // Clearing the middle effect alone must leave the level below it untouched, which the
    // grandchild check then shows.
    child.Clear(engine::ParticleEffect::Scope::OwnOnly);
    EXPECT_TRUE(child.Particles().empty());
    EXPECT_FALSE(grandchild.Particles().empty());
    root.Clear();
    EXPECT_TRUE(grandchild.Particles().empty());
    // Not alive needs both conditions met: stopped earlier, and no particles left now.
    EXPECT_FALSE(root.IsAlive());
}

TEST_F(RenderTest, NonLoopingEffectDiesAfterItsDurationAndTheLastLifetime) {
    ParticleEffect& effect = MakeEffect("Die");
    // The effect began playing on creation with default fields; stopping it lets the run below
    // start from time zero with the new ones.
    effect.Stop();
    effect.looping = false;
    effect.duration = 1;
    effect.startLifetime = 0.5f;
    effect.emissionRate = 30;
    effect.Play();
    StepSeconds(0.9);
    EXPECT_TRUE(effect.IsPlaying());
    EXPECT_NEAR(static_cast<double>(effect.Particles().size()), 15, 1);  // 0.5 s × 30 live
    // Past its duration of 1 s the effect stops playing but stays alive while particles remain.
    // The last come out just before 1 s and live 0.5 s, so all are gone by about 1.5 s.
    StepSeconds(0.2);                                                    // 1.1 s
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(effect.IsAlive());
    StepSeconds(0.3);  // 1.4 s: the last particles came out just before 1 s
    EXPECT_TRUE(effect.IsAlive());
    StepSeconds(0.15);  // 1.55 s
    EXPECT_FALSE(effect.IsAlive());
    EXPECT_TRUE(effect.Particles().empty());
}

// The frame's step leaves idle effects alone; each way of waking one must bring it back.
TEST_F(RenderTest, IdleEffectsMoveAgainHoweverTheyAreWoken) {
    // A way to restart an effect that has gone idle. The lambdas capture nothing, so they convert
    // to plain function pointers.
    struct Case {
        const char* name;
        void (*wake)(ParticleEffect& effect);
    };
    const Case cases[] = {
        {"played again after dying", [](ParticleEffect& effect) { effect.Play(); }},
        {"played while inactive, then activated",
         [](ParticleEffect& effect) {
             effect.Owner().SetActive(false);
             effect.Play();
             effect.Owner().SetActive(true);
         }},
        {"played with its parent",
         [](ParticleEffect& effect) {
             effect.GetTransform().Parent()->GetComponent<ParticleEffect>()->Play();
         }},
        {"deactivated, then activated with playOnAwake",
         [](ParticleEffect& effect) {
             // Shows that playOnAwake acts on a later activation too, not just when the component
             // is first added.
             effect.playOnAwake = true;
             effect.Owner().SetActive(false);
             effect.Owner().SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleEffect& parent = MakeEffect("Parent");
        parent.Stop();
        // The parent has its steady emission turned off, since it is only there to pass Play down
        // in one of the cases.
        parent.emissionRate = 0;
        ParticleEffect& effect = MakeEffect("Spark", &parent.Owner());
        effect.Stop();
        effect.playOnAwake = false;
        effect.looping = false;
        effect.duration = 0.1f;
        effect.startLifetime = 0.2f;
        effect.emissionRate = 0;
        effect.bursts = {{0, 4}};
        effect.Play(engine::ParticleEffect::Scope::OwnOnly);
        // The effect needs at most 0.1 s of duration plus 0.2 s of lifetime, so 0.5 s leaves it
        // dead and idle. The assertion below is needed because waking an effect that is still
        // running would prove nothing.
        StepSeconds(0.5);
        ASSERT_FALSE(effect.IsAlive(engine::ParticleEffect::Scope::OwnOnly));

        c.wake(effect);
        Step(1);
        ASSERT_EQ(effect.Particles().size(), 4u);
        // Copied by value, because the particle it comes from changes in the following steps.
        const Vec3 emittedAt = effect.Particles()[0].position;
        Step(2);
        ASSERT_EQ(effect.Particles().size(), 4u);
        // The count alone could pass with frozen particles; a changed position shows that the
        // effect is being stepped again.
        EXPECT_NE(effect.Particles()[0].position, emittedAt);
        // With the three frames already run, the particles are now about 0.35 s old, past their
        // 0.2 s lifetime. They leave only if ageing has resumed as well.
        StepSeconds(0.3);
        EXPECT_TRUE(effect.Particles().empty());
        parent.Owner().Destroy();
        Step();
    }
}

TEST_F(RenderTest, EachParticleLeavesAtTheEndOfItsOwnLifetimeAndTheRestKeepTheirOrder) {
    ParticleEffect& effect = MakeEffect("Mixed");
    effect.Stop();
    effect.emissionRate = 0;
    effect.bursts = {{0, 3}};
    // Three bursts, the middle one short-lived: it leaves from between the others.
    for (float lifetime : {1.0f, 0.1f, 1.0f}) {
        effect.startLifetime = lifetime;
        // Stop then Play starts the burst schedule again without removing live particles, so the
        // three bursts pile up to nine. Each particle keeps the lifetime it was emitted with, so
        // changing startLifetime does not affect earlier ones.
        effect.Stop();
        effect.Play();
        Step(1);
    }
    ASSERT_EQ(effect.Particles().size(), 9u);
    // The middle burst is already one frame old, so it passes its 0.1 s while the others are far
    // from 1 s.
    StepSeconds(0.15);
    const std::vector<engine::Particle>& left = effect.Particles();
    ASSERT_EQ(left.size(), 6u);
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_EQ(left[i].lifetime, 1.0f) << i;
        // The first burst is two frames older than the last.
        EXPECT_NEAR(left[i].age - left[5].age, i < 3 ? 2 * kFrame : 0, 1e-5) << i;
    }
}

TEST_F(RenderTest, LoopingEffectBurstsEveryCycleAndStandsStillWithTime) {
    ParticleEffect& effect = MakeEffect("Aura");
    effect.Stop();
    effect.duration = 0.5f;
    effect.emissionRate = 0;
    effect.startLifetime = 10;
    effect.bursts = {{0, 5}, {0.25f, 1}};
    effect.Play();
    StepSeconds(1.2);  // cycles begin at 0, 0.5 and 1.0
    // Bursts of 5 come at 0, 0.5 and 1.0 s, and single particles at 0.25 and 0.75 s; the next
    // single is due at 1.25 s. That makes 15 + 2 = 17, and none expire because each lives 10 s.
    EXPECT_EQ(effect.Particles().size(), 3u * 5 + 2);
    EXPECT_TRUE(effect.IsPlaying());

    // Frames still run at scale 0 but no game time passes, so 30 steps must neither emit, age nor
    // move anything.
    engine::Time::SetTimeScale(0);
    std::vector<Vec3> before;
    for (const engine::Particle& p : effect.Particles()) {
        before.push_back(p.position);
    }
    Step(30);
    ASSERT_EQ(effect.Particles().size(), before.size());
    EXPECT_EQ(effect.Particles()[0].position, before[0]);
}

TEST_F(RenderTest, SimulationIsDeterministicAndFollowsShapeSpeedAndGravity) {
    // Each call makes a new effect with the same settings, so the seed is the only input that
    // differs between runs.
    auto run = [this](int seed) {
        ParticleEffect& effect = MakeEffect("Burst");
        effect.Stop();
        effect.GetTransform().SetPosition({2, 0, 0});
        effect.GetTransform().SetLocalEulerAngles({-90, 0, 0});  // the cone points up
        effect.emissionRate = 0;
        effect.bursts = {{0, 40}};
        effect.maxParticles = 25;
        // The values are kind, radius and angle. A radius of 0 puts each particle exactly at the
        // effect's position, which lets the test compare start positions without a tolerance.
        effect.shape = {engine::ParticleShapeKind::Cone, 0, 20};
        effect.startSpeed = 4;
        effect.gravityModifier = 1;
        effect.randomSeed = seed;
        effect.Play();
        Step(1);  // emitted where the effect is
        // A copy, since further stepping changes the effect's own list. A particle is not moved in
        // the frame that emits it, so these are the start values.
        std::vector<engine::Particle> emitted = effect.Particles();
        Step(30);  // 0.5 s
        return std::pair(emitted, effect.Particles());
    };
    auto [emitted, later] = run(7);
    auto [emittedAgain, laterAgain] = run(7);
    ASSERT_EQ(emitted.size(), 25u);  // capped by maxParticles
    ASSERT_EQ(later.size(), 25u);
    for (size_t i = 0; i < later.size(); ++i) {
        // Exact equality, not a tolerance: the same seed and the same steps must repeat the same
        // arithmetic.
        EXPECT_EQ(later[i].position, laterAgain[i].position) << i;
        EXPECT_EQ(emitted[i].position, Vec3(2, 0, 0)) << i;
        // Speed 4 within 20° of up, then gravity: 0.5 s of it takes 4.905 off the vertical speed.
        const Vec3 v0 = emitted[i].velocity;
        EXPECT_NEAR(engine::Length(v0), 4, 1e-4) << i;
        // The slowest allowed upward speed is at the edge of the cone: 4 × cos 20°, about 3.76.
        // The small margin covers rounding.
        EXPECT_GE(v0.y, 4 * std::cos(20 * engine::kDegToRad) - 1e-4) << i;
        EXPECT_NEAR(later[i].velocity.y, v0.y - 9.81f * 0.5f, 1e-3) << i;
        // Gravity has no sideways part, so x grows steadily from 2 by the starting speed times 0.5
        // s.
        EXPECT_NEAR(later[i].position.x, 2 + v0.x * 0.5f, 1e-3) << i;
    }
    auto [otherSeed, unused] = run(8);
    EXPECT_NE(otherSeed[0].velocity, emitted[0].velocity);
}

TEST_F(RenderTest, EffectPlaysOnAwakeAndDeactivationStopsAndClearsIt) {
    ParticleEffect& effect = MakeEffect("Flame");
    EXPECT_TRUE(effect.IsPlaying());  // playOnAwake is on by default
    Step(10);
    EXPECT_FALSE(effect.Particles().empty());
    // Takes effect at once, with no step in between. Unlike Stop, which lets particles live out,
    // deactivation removes them too.
    effect.Owner().SetActive(false);
    EXPECT_FALSE(effect.IsPlaying());
    EXPECT_TRUE(effect.Particles().empty());
    EXPECT_FALSE(effect.IsAlive());
    effect.Owner().SetActive(true);
    EXPECT_TRUE(effect.IsPlaying());
}

// [SECTION] Trails

TEST_F(RenderTest, TrailFollowsItsObjectAndPointsExpire) {
    Object& pen = World::Get().CreateObject("Pen");
    auto* trail = pen.AddComponent<TrailEffect>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    // Each move is 1 unit, well over the minimum of 0.1, so each frame adds a point. Ten frames
    // last about 0.17 s, less than the 0.5 s a point lives, so none has expired.
    for (int i = 0; i < 10; ++i) {
        pen.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        Step();
    }
    ASSERT_EQ(trail->Points().size(), 10u);
    EXPECT_EQ(trail->Points()[3].position, Vec3(3, 0, 0));
    EXPECT_LT(trail->Points()[3].timeAdded, trail->Points()[4].timeAdded);

    // Only 0.05 from the last point at x = 9, so no point is added.
    pen.GetTransform().SetPosition({9.05f, 0, 0});  // closer than minVertexDistance
    Step();
    EXPECT_EQ(trail->Points().size(), 10u);

    // Runs for a full second, twice a point's lifetime, so the earlier points are gone. At one
    // point a frame, 0.5 s holds about 30; the tolerance of 1 covers the point right at the limit.
    for (int i = 0; i < 60; ++i) {
        pen.GetTransform().SetPosition({0, 0, i * 0.5f});
        Step();
    }
    const double now = engine::Time::GameTime();
    EXPECT_NEAR(static_cast<double>(trail->Points().size()), 30, 1);
    EXPECT_LT(now - trail->Points().front().timeAdded, 0.5);
    EXPECT_EQ(trail->Points().back().position, Vec3(0, 0, 29.5f));

    StepSeconds(0.6);  // standing still: everything expires but where the pen is now
    ASSERT_EQ(trail->Points().size(), 1u);
    EXPECT_EQ(trail->Points()[0].position, Vec3(0, 0, 29.5f));
}

TEST_F(RenderTest, ClearedTrailStartsAgainWhereTheObjectIs) {
    Object& pen = World::Get().CreateObject("Pen");
    auto* trail = pen.AddComponent<TrailEffect>();
    for (int i = 0; i < 5; ++i) {
        pen.GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        Step();
    }
    trail->Clear();
    EXPECT_TRUE(trail->Points().empty());
    // The first point after Clear is laid where the pen is now, and nothing joins it to the places
    // visited before.
    pen.GetTransform().SetPosition({-5, 0, 0});
    Step();
    ASSERT_EQ(trail->Points().size(), 1u);
    EXPECT_EQ(trail->Points()[0].position, Vec3(-5, 0, 0));

    // With emitting off, even the single point that a resting trail keeps at the pen is not laid,
    // although the pen moves.
    trail->emitting = false;
    trail->Clear();
    pen.GetTransform().SetPosition({5, 0, 0});
    Step(3);
    EXPECT_TRUE(trail->Points().empty());
}

}  // namespace
