// The crowd's grid of agents: the rows walked around a point hold every point closer than the cell
// size, each exactly once, in the order the separation depends on (row by row, cells left to
// right, each cell in index order), also when a straggler far away makes the cells grow.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/nav/agent_grid.h"

namespace {

struct Cloud {
    const char* name;
    std::vector<float> x;
    std::vector<float> z;
};

Cloud randomCloud(const char* name, int count, float side, bool straggler) {
    Cloud cloud{name, {}, {}};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-side / 2, side / 2);
    for (int i = 0; i < count; ++i) {
        cloud.x.push_back(place(random));
        cloud.z.push_back(place(random));
    }
    // A few on one point, which must all see each other.
    for (int i = 0; i < 4; ++i) {
        cloud.x.push_back(1.25f);
        cloud.z.push_back(-0.5f);
    }
    if (straggler) {
        cloud.x.push_back(5000.0f);
        cloud.z.push_back(-3000.0f);
    }
    return cloud;
}

TEST(NavAgentGrid, RowsAroundAPointHoldEveryNearPointOnceInCellOrder) {
    constexpr float kCellSize = 1.25f;
    const Cloud clouds[] = {randomCloud("dense", 600, 20.0f, false),
                            randomCloud("sparse", 200, 60.0f, false),
                            randomCloud("with a straggler", 400, 15.0f, true)};
    for (const Cloud& cloud : clouds) {
        SCOPED_TRACE(cloud.name);
        engine::AgentGrid grid;
        grid.Build(cloud.x, cloud.z, kCellSize);
        const size_t count = cloud.x.size();
        for (size_t i = 0; i < count; ++i) {
            std::vector<int> seen(count, 0);
            float previousRowTop = -std::numeric_limits<float>::infinity();
            grid.ForEachRowNear(
                cloud.x[i], cloud.z[i], [&](const uint32_t* first, const uint32_t* last) {
                    float rowBottom = std::numeric_limits<float>::infinity();
                    float rowTop = -std::numeric_limits<float>::infinity();
                    for (const uint32_t* k = first; k != last; ++k) {
                        ASSERT_LT(*k, count);
                        ++seen[*k];
                        rowBottom = std::min(rowBottom, cloud.z[*k]);
                        rowTop = std::max(rowTop, cloud.z[*k]);
                        // Indices only fall where the next cell to the right begins.
                        if (k != first && *k < k[-1]) {
                            EXPECT_GT(cloud.x[*k], cloud.x[k[-1]]) << "around point " << i;
                        }
                    }
                    if (first != last) {
                        EXPECT_GT(rowBottom, previousRowTop) << "rows out of order around " << i;
                        previousRowTop = rowTop;
                    }
                });
            for (size_t j = 0; j < count; ++j) {
                const float dx = cloud.x[j] - cloud.x[i];
                const float dz = cloud.z[j] - cloud.z[i];
                if (dx * dx + dz * dz < kCellSize * kCellSize) {
                    EXPECT_EQ(seen[j], 1) << "point " << j << " near point " << i;
                } else {
                    EXPECT_LE(seen[j], 1) << "point " << j << " seen twice from " << i;
                }
            }
            if (HasFailure()) {
                return;
            }
        }
    }
}

}  // namespace
