// A battle for the benchmarks: Scene1 with the real content and the level Running, N units per
// side of every fighting type made through UnitManager::CreateUnit, on a walkable field that
// grows with N so that the crowd keeps the density of a real level (Scene1's own field holds a
// few hundred units; thousands on it would stand on top of each other). Hit points are a
// million, so that nobody falls and every frame sees the same crowd, while every blow still
// shows in them. Frame clock: 1/60 s frames. Main thread.
#pragma once

#include <cstdint>

namespace bench {

// How units find the nearest opposing unit; every way gives the same answers.
enum class Search {
    Indexed,    // the spatial index's tree (the game's own way)
    PlainWalk,  // every position of a plain array in turn (UnitSpatialIndex::SetPlainWalk)
    Reference,  // the registry walked through handles (UnitManager::SetReferenceSearch)
};
// "indexed", "plain" or "reference".
const char* SearchName(Search search);

struct BattleField {
    int perSide = 0;
    Search search = Search::Indexed;
};

// Boots a fresh run with the real content and loads Scene1 with its level counting down and the
// castle at `castleHitPoints`: no unit placed yet, no frame run.
void LoadBattleScene(float castleHitPoints);
// LoadBattleScene, then places both sides and runs one second of frames: the fronts have met.
void StartBattle(const BattleField& field);
// Runs one 1/60 s frame.
void RunBattleFrame();
// A hash of where every unit stands, which way it faces, its state and its hit points (the castle
// included): two runs of the same battle give the same digest exactly when they played the same,
// bit for bit. A single blow on any unit changes it.
uint64_t BattleDigest();
// Ends the run (everything made by StartBattle is gone).
void EndBattle();

}  // namespace bench
